#pragma once
// The logic of one location window: the scenario's states, the clickable objects, hover and click from the
// mouse ray, the cursor chosen from the hint candidates, the frame's command walk, the wrong-item reaction,
// idle animations, and the progress kept in the saved game.

#include "game/scenario/command.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class cGameObject;
class cGameProfile;
class cLocationForm;
class cLogicHost;
class cXmlNode;

// The cursor shape for a list of hint candidates; lens tells whether the "lens" was chosen.
std::string ChooseHintCursor(const std::vector<sHintCandidate>& candidates, bool& lens);

class cGameLogic
{
public:
    // The owner is the location window the commands belong to, the host what the logic asks of that window and
    // the panels, and the window the scene object whose children the logic sorts.
    cGameLogic(cLocationForm* owner, cLogicHost* host, cGameObject* window);
    ~cGameLogic();
    cGameLogic(const cGameLogic&) = delete;
    cGameLogic& operator=(const cGameLogic&) = delete;

    // Reads the scenario named like the window. The window adds its own children first (CollectObjects).
    void LoadStates();
    // Reads the states of an already parsed scenario document's root.
    void LoadStatesFrom(const cXmlNode& root);
    void CollectObjects(cGameObject* object);
    void Start();
    // "" gives the current state root; a name that is not a state is logged and gives null.
    cCommand* GetState(const std::string& name);
    void SelectState(const std::string& name);
    void OnShow();
    // Never consumes the input.
    bool HandleInput();
    void Update(float dt);
    void RaiseEvent(const std::string& name);
    void ResetEvent(const std::string& name);
    void AddRandomAnimation(const std::string& name, float weight);
    void WrongClick();
    // Progress in the saved game's record of this location, and in those of its sub-locations.
    void SaveStates(cGameProfile& profile);
    // True when the saved state and tree were read back (the sub-locations' logic is then restored too). A
    // saved tree that does not match the scenario drops this location's record, with a log line. Either way a
    // logic left without a resume command starts afresh (Start).
    bool RestoreStates(cGameProfile& profile);
    bool IsCursorOverPanelArea();

    cCommand* GetResumeCommand() const { return m_resume; }
    void SetResumeCommand(cCommand* command) { m_resume = command; }
    const std::string& GetStateName() const { return m_stateName; }
    cLocationForm* GetOwner() const { return m_owner; }
    cLogicHost* GetHost() const { return m_host; }
    cGameObject* GetWindow() const { return m_window; }
    const std::vector<cGameObject*>& ClickableObjects() const { return m_clickable; }
    const std::vector<cGameObject*>& AllObjects() const { return m_all; }
    cGameObject* GetSparkle() const { return m_sparkle; }

    // An event command: its name, and whether it was raised and not yet taken.
    struct sEventRecord
    {
        cCommand* command = nullptr;
        const std::string* name = nullptr;
        std::uint8_t* fired = nullptr;
    };
    // Event commands enter when they read their element and leave when they are deleted, each in constant
    // time, so deleting a logic of many events stays linear. The list's order is not kept. Records without a
    // command all leave together, through RemoveEventCommand(nullptr).
    void AddEventCommand(cCommand* command, const std::string* name, std::uint8_t* fired);
    void RemoveEventCommand(cCommand* command);
    std::vector<sEventRecord> eventCommands;

    struct sIdleEntry
    {
        std::string name;
        float weight = 0.0F;
    };
    float idlePeriod = 180.0F;
    float idleTimer = 0.0F;
    float idleWeightTotal = 0.0F;
    std::vector<sIdleEntry> idleList;

    // Click and cursor state, read and written by the commands.
    cGameObject* clickedObject = nullptr;
    std::string clickedName;
    std::string hoveredName;
    std::string lastClickedName;
    std::string previousHoveredName;
    std::string cursorName;
    std::string previousCursorItem;
    bool clickTaken = false;
    bool newClick = false;
    bool lens = false;
    float cursorDelay = 0.0F;

private:
    // False when there is no saved tree of this location or it does not fit the scenario.
    bool RestoreSavedTree(cGameProfile& profile);
    void ChooseCursor();
    void RunTree();
    void DebugKeys();
    void PlayIdleAnimation(float dt);

    cLocationForm* m_owner;
    cLogicHost* m_host;
    cGameObject* m_window;
    cGameObject* m_sparkle = nullptr;
    std::vector<cGameObject*> m_all;
    std::vector<cGameObject*> m_clickable;
    std::map<std::string, cStateDeclaration*> m_states;
    // Where each event command's record is in eventCommands.
    std::unordered_map<const cCommand*, std::size_t> m_eventSlots;
    cCommand* m_stateRoot = nullptr;
    cCommand* m_resume = nullptr;
    std::string m_stateName;
};
