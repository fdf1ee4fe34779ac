/*
 * Implements the commands that steer play: clips, waits, events, changes of location, mini-games,
 * sub-locations and states. The reading methods store names and do the setup that must exist
 * before play, such as registering events and obtaining windows. Start then triggers the effect,
 * and Update reports whether the scenario is held. Animation and delay commands work together
 * through the window's fade list: PlayOnWindow enters a clip there, and a delay of 0 waits until
 * the list is no longer busy. The PlanHints methods add hint candidates and pass the walk on to
 * the child commands.
 */
#include "game/scenario/commands/flow_commands.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game.h"
#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/scenario/commands/command_services.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"

#include <algorithm>

namespace {

int ModeOf(const std::string& text)
{
    if (text == "start") {
        return cAnimationCmd::MODE_START;
    }
    if (text == "resume") {
        return cAnimationCmd::MODE_RESUME;
    }
    if (text == "backward") {
        return cAnimationCmd::MODE_BACKWARD;
    }
    if (text == "finish") {
        return cAnimationCmd::MODE_FINISH;
    }
    // Any other text, an empty one included, means MODE_STOP.
    return cAnimationCmd::MODE_STOP;
}

} // namespace

// Attributes are read by position: the values "start" and "door" give MODE_START for the clip
// "door" on the command's own window, and a third value would send the entry to that location's
// saved record instead. A mode standing alone still makes an entry, whose empty clip name has its
// own meaning in PlayOnWindow.
void cAnimationCmd::LoadItem(const cXmlNode& item)
{
    const cXmlNode* attribute = item.GetFirstAttribute();
    if (attribute == nullptr) {
        return;
    }
    sEntry entry;
    entry.mode = ModeOf(attribute->GetValue());
    if ((attribute = attribute->GetNext()) != nullptr) {
        entry.animation = attribute->GetValue();
        if ((attribute = attribute->GetNext()) != nullptr) {
            entry.location = attribute->GetValue();
        }
    }
    entries.push_back(std::move(entry));
}

void cAnimationCmd::Start()
{
    for (const sEntry& entry : entries) {
        if (entry.location.empty()) {
            PlayOnWindow(entry);
            continue;
        }
        // Another location: only its saved record changes, and the clip plays when the player gets there.
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->SetAnimationPlaying(entry.location, entry.animation, entry.mode != MODE_STOP,
                                         entry.mode == MODE_START);
            profile->SetAnimationBackward(entry.location, entry.animation, entry.mode != MODE_BACKWARD);
        }
    }
}

void cAnimationCmd::PlayOnWindow(const sEntry& entry)
{
    cGameObject* window = owner;
    if (window == nullptr) {
        return;
    }
    cFadeList* fades = CommandFades(*this);
    if (fades != nullptr) {
        fades->ClearWait();
    }
    cObjectAnimation& animation = *window->animation;
    cObjectMotion& motion = *window->motion;
    // The motion is set forward before the mode is looked at, so a reversal left by an earlier
    // command does not carry over; only MODE_BACKWARD turns it round again.
    motion.SetDirection(true);
    const std::string& name = entry.animation;
    switch (entry.mode) {
    case MODE_START:
        animation.Play(name);
        motion.Play(name);
        break;
    case MODE_BACKWARD:
    case MODE_RESUME:
        if (entry.mode == MODE_BACKWARD) {
            motion.SetDirection(false);
        }
        // An empty name acts on whatever is current. A given name goes through the IfCurrent
        // calls, so that a different clip is not resumed by mistake.
        if (name.empty()) {
            animation.Resume();
            motion.Resume();
        } else {
            animation.ResumeIfCurrent(name);
            motion.ResumeIfCurrent(name);
        }
        break;
    case MODE_FINISH:
        // With looping off the clip becomes one that ends by itself, so the test after the switch
        // can enter it in the wait list.
        animation.SetLoop(name, false);
        motion.SetLoop(name, false);
        break;
    default:
        if (name.empty()) {
            animation.Stop();
            motion.Stop();
        } else {
            animation.StopIfCurrent(name);
            motion.StopIfCurrent(name);
        }
        // Leaves before the wait list is touched, since a stopped clip gives nothing to wait for.
        return;
    }
    // A clip that ends by itself is waited for by a following "delay 0"; a looping one never ends.
    if (fades != nullptr && !animation.IsLoopingPlaying(name) && !motion.IsLoopingCurrent(name) &&
        std::find(fades->waitedNames.begin(), fades->waitedNames.end(), name) == fades->waitedNames.end()) {
        fades->WaitForClip(name);
    }
}

// The first item sets the idle period and later ones add clips: an item named "60", then one named
// "blink" with arg "3", give a period of 60 and the clip "blink" with weight 3. Missing values
// become 180 and 1. All of it goes into the logic at reading time, which is why Start has nothing
// to do.
void cAnimationRndCmd::LoadItem(const cXmlNode& item)
{
    cGameLogic* gameLogic = GetLogic();
    if (gameLogic == nullptr) {
        return;
    }
    const cXmlNode* name = item.FindAttribute("name");
    if (!firstItemRead) {
        gameLogic->idlePeriod = name != nullptr ? StringToFloat(name->GetValue()) : 180.0F;
        firstItemRead = true;
        return;
    }
    const cXmlNode* weight = item.FindAttribute("arg");
    gameLogic->AddRandomAnimation(name != nullptr ? name->GetValue() : std::string(),
                                  weight != nullptr ? StringToFloat(weight->GetValue()) : 1.0F);
}

void cDelayCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = ItemName(item);
    if (name == "click") {
        waitForClick = true;
        return;
    }
    // A later item with a time overrides an earlier "click".
    waitForClick = false;
    // A negative time would never be reached by the clock test below; it waits like 0, for the location.
    time = std::max(StringToFloat(name), 0.0F);
}

void cDelayCmd::Start()
{
    startTime = cWin32Application::Instance().GetTime();
}

// The three waits are tested in this order: a left click, a positive time, the fade list. With
// time 2.5 and a start at 10.0 the answer is RUN_WAIT until the clock shows 12.5 or more. Time 0
// skips the clock, and without a fade list it is done at once.
int cDelayCmd::Update()
{
    if (waitForClick) {
        return cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT) ? RUN_DONE : RUN_WAIT;
    }
    if (time > 0.0F) {
        return cWin32Application::Instance().GetTime() - startTime >= time ? RUN_DONE : RUN_WAIT;
    }
    cFadeList* fades = CommandFades(*this);
    if (fades == nullptr) {
        return RUN_DONE;
    }
    if (fades->IsBusy()) {
        return RUN_WAIT;
    }
    fades->ClearWait();
    return RUN_DONE;
}

// The logic was given the addresses of eventName and fired, so the command has to leave its list
// before those members vanish. The logic must still exist at this point.
cEventCmd::~cEventCmd()
{
    if (m_registeredWith != nullptr) {
        m_registeredWith->RemoveEventCommand(this);
    }
}

void cEventCmd::ReadElement(const cXmlNode& element)
{
    eventName = AttributeText(element, "name");
    // Registration happens once. Reading the element again changes only the text of eventName,
    // whose address stays the same.
    if (m_registeredWith == nullptr && GetLogic() != nullptr) {
        m_registeredWith = GetLogic();
        m_registeredWith->AddEventCommand(this, &eventName, &fired);
    }
}

// Until the flag is set the answer is RUN_GO_ON, not RUN_WAIT. A raised event is used up here, by
// resetting it in the logic and clearing the flag, so a later call needs a new raising to give
// RUN_DONE.
int cEventCmd::Update()
{
    if (fired == 0) {
        return RUN_GO_ON;
    }
    if (GetLogic() != nullptr) {
        GetLogic()->ResetEvent(eventName);
    }
    fired = 0;
    return RUN_DONE;
}

void cLocationCmd::LoadItem(const cXmlNode& item)
{
    locationName = ItemName(item);
}

// Only notes the name as pending; Update then answers RUN_STOP.
void cLocationCmd::Start()
{
    SetPendingLocation(locationName);
}

void cLocationCmd::PlanHints(cHintWalk& walk)
{
    walk.List().push_back(MakeHintCandidate(HINT_EXIT));
    walk.Children(*this);
}

void cGameCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = AttributeText(item, "name");
    dialogName = AttributeText(item, "arg");
    miniGame = nullptr;
    // Every game command of a location that names one mini-game shares its window.
    miniGame = LocationMiniGame(*this, name);
}

void cGameCmd::Start()
{
    if (miniGame == nullptr) {
        return;
    }
    ClearTooltipText();
    cMatrix placed;
    placed.MakeTranslation(0.0F, 0.0F, -500.0F);
    miniGame->transform.SetWorldMatrix(placed);
    miniGame->Start();
    if (!dialogName.empty()) {
        miniGame->StartDialog(CommandWindowName(*this), dialogName);
    }
    if (miniGame->border != nullptr) {
        // A sub-location is drawn as the mini-game; the main location stays under its own window.
        if (owner != nullptr) {
            owner->coveringWindow = owner == GetCurrentLocation() ? nullptr : miniGame;
        }
    }
}

int cGameCmd::Update()
{
    // A command without a mini-game counts as won, so the scenario does not get stuck on it.
    if (miniGame == nullptr) {
        outcome = "win";
        return RUN_DONE;
    }
    const int phase = miniGame->state;
    // Appearing and working both hold the scenario. In any other state the covering window is
    // taken off the owner, the game's result becomes the outcome and the logic's clicked object is
    // cleared.
    if (phase == cWindow::kAppear || phase == cWindow::kWorking) {
        return RUN_WAIT;
    }
    if (owner != nullptr) {
        owner->coveringWindow = nullptr;
    }
    outcome = miniGame->result;
    if (GetLogic() != nullptr) {
        GetLogic()->clickedObject = nullptr;
    }
    return RUN_DONE;
}

void cGameCmd::PlanHints(cHintWalk& walk)
{
    walk.List().push_back(MakeHintCandidate(HINT_MINI_GAME));
    walk.Children(*this);
}

void cSublocationCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = ItemName(item);
    if (name == "instant_close") {
        instantClose = true;
    } else if (!name.empty()) {
        // Set even if the lookup below gives null, so that Start can tell a refused name from no
        // name at all.
        namesSublocation = true;
        // Built with the location, so that opening it later costs nothing.
        if (owner != nullptr && owner->node != nullptr) {
            sublocation = owner->node->GetOrCreateSublocation(name);
        }
    }
}

// A named sub-location is opened. Without a name, the one the node has open is closed first; the
// owner itself hides only when none is open and it is not the current location, so the main window
// is not closed this way.
void cSublocationCmd::Start()
{
    if (owner == nullptr || owner->node == nullptr) {
        return;
    }
    cLocationNode& node = *owner->node;
    if (sublocation != nullptr) {
        // A sub-location whose scene did not load has nothing to show.
        if (!sublocation->Children().empty()) {
            node.OpenSublocation(sublocation);
        }
    } else if (namesSublocation) {
        // The named sub-location was refused when the scenario was read: nothing opens, and nothing closes.
    } else if (node.open != nullptr) {
        node.open->Hide();
        node.open = nullptr;
    } else if (owner != GetCurrentLocation()) {
        // Inside a sub-location's own scenario: that sub-location closes.
        owner->Hide();
    }
}

int cSublocationCmd::Update()
{
    // The closing form has no sublocation and is done at once. So is a command with
    // "instant_close", even while the sub-location it opened is still visible.
    if (instantClose || sublocation == nullptr) {
        return RUN_DONE;
    }
    return sublocation->bag.visible ? RUN_WAIT : RUN_DONE;
}

void cSublocationCmd::PlanHints(cHintWalk& walk)
{
    if (sublocation != nullptr) {
        // The sub-location's own candidates are gathered apart; they decide the one kind reported here.
        walk.BeginOwnList();
        cGameLogic* inner = sublocation->logic.get();
        if (!walk.CursorMode() && inner != nullptr) {
            walk.Visit(inner->GetResumeCommand());
        }
        // Put in Then so that the separate list is ended after the inner visit has filled it. The
        // lambda holds this command and the walk by address, so both must outlive it.
        walk.Then([this, &walk] {
            const std::vector<sHintCandidate> own = walk.EndOwnList();
            const auto holds = [&](int kind) {
                return std::any_of(own.begin(), own.end(), [kind](const sHintCandidate& c) { return c.kind == kind; });
            };
            if (walk.CursorMode() || !own.empty()) {
                // The first match wins: own candidates of the kinds HINT_USE_ITEM and HINT_POINT
                // give HINT_SUB_POINT. In cursor mode the inner scenario is not visited and the
                // kind is HINT_SUB_OTHER. Outside it, an empty list adds no candidate at all.
                const int kind = walk.CursorMode()      ? HINT_SUB_OTHER
                                 : holds(HINT_TAKE)     ? HINT_SUB_TAKE
                                 : holds(HINT_POINT)    ? HINT_SUB_POINT
                                 : holds(HINT_USE_ITEM) ? HINT_SUB_USE_ITEM
                                                        : HINT_SUB_OTHER;
                sHintCandidate candidate = MakeHintCandidate(kind);
                candidate.object = sublocation->name;
                candidate.item.clear();
                walk.List().push_back(candidate);
            }
        });
    }
    walk.Children(*this);
}

void cStateCmd::ReadElement(const cXmlNode& element)
{
    stateName = AttributeText(element, "name");
}

void cStateCmd::Start()
{
    if (GetLogic() != nullptr) {
        GetLogic()->SelectState(stateName);
    }
}

void cStateCmd::PlanHints(cHintWalk& walk)
{
    sHintCandidate candidate = MakeHintCandidate(HINT_STATE);
    // This candidate stands for the change of state alone, so it names no object and no item.
    candidate.object.clear();
    candidate.item.clear();
    walk.List().push_back(candidate);
    walk.Children(*this);
    cGameLogic* gameLogic = GetLogic();
    if (gameLogic == nullptr) {
        return;
    }
    walk.Then([this, gameLogic, &walk] {
        hintWalk = true;
        // The state this command leads to counts for the place where it stands; a chain that comes back to a
        // state being walked stops there.
        cCommand* target = gameLogic->GetState(stateName);
        if (target != nullptr && target != gameLogic->GetState("") && !target->hintWalk) {
            walk.Visit(target);
        }
        // Clearing the mark is a further Then step, placed after the visit, so the mark stands
        // while the target is walked and is gone for the next walk.
        walk.Then([this] { hintWalk = false; });
    });
}
