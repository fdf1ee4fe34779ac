#pragma once
// The commands that shape the course of play: playing animations and motions, idle animations, waiting,
// named events, moving to another location, mini-games, sub-locations and switching the current state.

#include "game/scenario/command.h"

#include <cstdint>
#include <string>
#include <vector>

class cMiniGame;

class cAnimationCmd : public cCommand
{
public:
    enum eMode
    {
        MODE_START = 0,
        MODE_RESUME = 1,
        MODE_BACKWARD = 2,
        MODE_FINISH = 3,
        MODE_STOP = 4,
    };
    struct sEntry
    {
        int mode = MODE_STOP;
        std::string animation;
        std::string location;
    };

    using cCommand::cCommand;
    // The first three attribute values, whatever their names: mode, clip, location.
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "animation"; }

    std::vector<sEntry> entries;

private:
    void PlayOnWindow(const sEntry& entry);
};

// Sets up the location's random idle animations while the scenario is read: the idle period, then weighted clips.
class cAnimationRndCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override {}
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "animation_rnd"; }

    bool firstItemRead = false;
};

// Waits for a new left click, a time, or (time 0) until the location is no longer busy.
class cDelayCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override;
    std::string GetKeyword() const override { return "delay"; }

    bool waitForClick = false;
    float time = 0.0F;
    long double startTime = 0.0L;
};

// Fires once after its event was raised.
class cEventCmd : public cCommand
{
public:
    explicit cEventCmd(cLocationForm* commandOwner) : cCommand(commandOwner) {}
    ~cEventCmd() override;
    void ReadElement(const cXmlNode& element) override;
    void Start() override {}
    int Update() override;
    std::string GetKeyword() const override { return "event"; }

    std::string eventName;
    std::uint8_t fired = 0;

private:
    // The logic the command entered its event list of, so the destructor leaves the same one.
    cGameLogic* m_registeredWith = nullptr;
};

class cLocationCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override { return RUN_STOP; }
    std::string GetKeyword() const override { return "location"; }
    void PlanHints(cHintWalk& walk) override;

    std::string locationName;
};

// Runs a mini-game (one window per keyword and location) and gives "win" or "" as the outcome.
class cGameCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override;
    std::string GetKeyword() const override { return "game"; }
    void PlanHints(cHintWalk& walk) override;

    cMiniGame* miniGame = nullptr;
    std::string dialogName;
};

// Opens a sub-location and waits until it is closed again; without a name it closes one.
class cSublocationCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override;
    std::string GetKeyword() const override { return "sublocation"; }
    void PlanHints(cHintWalk& walk) override;

    cLocationForm* sublocation = nullptr;
    bool namesSublocation = false;
    bool instantClose = false;
};

class cStateCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void ReadElement(const cXmlNode& element) override;
    void Start() override;
    int Update() override { return RUN_STOP; }
    std::string GetKeyword() const override { return "state"; }
    void PlanHints(cHintWalk& walk) override;

    std::string stateName;
};
