#pragma once
// The commands that act on single objects of the location and test them: the click trigger, showing, hiding,
// enabling and disabling objects (hiding and showing optionally with a fade), and the two object conditions.
// A path that matches no object of the window names "location.object" in the saved game instead.

#include "game/scenario/commands/command_services.h"

#include <string>
#include <vector>

class cGameObject;

// Fires in a frame in which the left button went down on an object with the needed item on the cursor (any
// item under the lens cursor); its outcome is the clicked object's name.
class cClickCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void Start() override { outcome.clear(); }
    int Update() override;
    void BeforeChild() override;
    std::string GetKeyword() const override { return "click"; }
    void ReadElement(const cXmlNode& element) override;
    void PlanHints(cHintWalk& walk) override;

    std::string neededItem;
    // A leading "*" on the item: this click offers no use-the-item hint of its own.
    bool noHint = false;
};

// The base of the commands whose items are object paths, one per item.
class cObjectPathsCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override { paths.push_back(ItemName(item)); }
    int Update() override { return RUN_DONE; }

    std::vector<std::string> paths;

protected:
    // Writes the enabled or visible flag of each path's objects, or of the stored object when none match.
    void SetStoredFlag(const std::string& path, bool enabledFlag, bool on) const;
    void SetEnabledFlags(bool on) const;
};

class cDisable : public cObjectPathsCmd
{
public:
    using cObjectPathsCmd::cObjectPathsCmd;
    void Start() override { SetEnabledFlags(false); }
    std::string GetKeyword() const override { return "disable"; }
};

class cEnable : public cObjectPathsCmd
{
public:
    using cObjectPathsCmd::cObjectPathsCmd;
    void Start() override { SetEnabledFlags(true); }
    std::string GetKeyword() const override { return "enable"; }
};

// Hide and show: an optional first item "fade" (with the fade time in "arg") turns the change into a fade.
class cVisibilityCmd : public cObjectPathsCmd
{
public:
    enum eFadeMode
    {
        FADE_UNSET = 0,
        FADE_NONE = 1,
        FADE_DEFAULT = 2,
        FADE_TIMED = 3,
    };
    using cObjectPathsCmd::cObjectPathsCmd;
    void LoadItem(const cXmlNode& item) override;

    int fadeMode = FADE_UNSET;
    float fadeTime = 0.0F;

protected:
    bool Fades() const { return fadeMode == FADE_DEFAULT || fadeMode == FADE_TIMED; }
    // The time handed to the fade list: -1 asks for its default length.
    float FadeArgument() const { return fadeMode == FADE_TIMED ? fadeTime : -1.0F; }
};

class cHide : public cVisibilityCmd
{
public:
    using cVisibilityCmd::cVisibilityCmd;
    void Start() override;
    std::string GetKeyword() const override { return "hide"; }
};

class cShow : public cVisibilityCmd
{
public:
    using cVisibilityCmd::cVisibilityCmd;
    void Start() override;
    std::string GetKeyword() const override { return "show"; }
};

// The base of the conditions: the outcome is "true" or "false", and the hint walk follows that branch only.

class cConditionCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void Start() override { outcome = Test() ? "true" : "false"; }
    int Update() override { return RUN_DONE; }
    void PlanHints(cHintWalk& walk) override;
    virtual bool Test() = 0;
};

// True while every path's first object has its own flag set (stored flags stand in for missing objects).
class cObjectFlagCondition : public cConditionCmd
{
public:
    cObjectFlagCondition(cLocationForm* commandOwner, bool testsEnabled)
        : cConditionCmd(commandOwner), m_testsEnabled(testsEnabled)
    {}
    void LoadItem(const cXmlNode& item) override { paths.push_back(ItemName(item)); }
    bool Test() override;

    std::vector<std::string> paths;

private:
    bool m_testsEnabled;
};

class cIsEnabled : public cObjectFlagCondition
{
public:
    explicit cIsEnabled(cLocationForm* commandOwner) : cObjectFlagCondition(commandOwner, true) {}
    std::string GetKeyword() const override { return "isenabled"; }
};

class cIsVisible : public cObjectFlagCondition
{
public:
    explicit cIsVisible(cLocationForm* commandOwner) : cObjectFlagCondition(commandOwner, false) {}
    std::string GetKeyword() const override { return "isvisible"; }
};
