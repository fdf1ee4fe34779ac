#pragma once
// The location's sound from the scenario: music switches the music track, sound plays, loops and stops
// sounds, and sound_effects sets up the weighted random sounds of the location.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "game/scenario/command.h"

#include <string>
#include <vector>

class cMusicCmd : public cCommand
{
public:
    using cCommand::cCommand;
    // The last item counts; its track stays loaded for the rest of the run.
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "music"; }

    cResourcePtr<cSoundResource> music;
};

class cSoundCmd : public cCommand
{
public:
    enum eMode
    {
        MODE_PLAY = 0,
        MODE_LOOP = 1,
        MODE_STOP = 2,
    };
    struct sEntry
    {
        int mode = MODE_STOP;
        cResourcePtr<cSoundResource> sound;
    };

    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    // A played sound becomes what a following delay of 0 waits for; looping sounds are remembered in the
    // saved game, so that they play again when the location shows.
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "sound"; }

    std::vector<sEntry> entries;
};

// Read once, when the location is built: the first item is the base period, each later one a sound and its
// weight.
class cSoundEffectsCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override {}
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "sound_effects"; }

    bool firstItemRead = false;
};
