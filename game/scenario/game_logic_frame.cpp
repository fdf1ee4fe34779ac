// The frame of a location's logic: hover and click, the cursor, the command walk, debug keys, idle
// animations, and the progress kept in the saved game.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/random.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/profile/game_profile.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/logic_host.h"

#include <mutex>

namespace in = platform::input;

namespace {

constexpr int kKeyF4 = in::SC_F1 + 3;
constexpr int kKeyF5 = in::SC_F1 + 4;

bool MouseWentDown()
{
    return cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT);
}

bool KeyWentDown(int scanCode)
{
    return cInputManager::Instance().Keyboard().WasPressed(scanCode);
}

} // namespace

// RunTree reads the clickedName set here and clears it after its walk. clickedObject and
// lastClickedName are not cleared here, so they keep the last object clicked.
bool cGameLogic::HandleInput()
{
    clickedName.clear();
    if (m_host == nullptr || m_host->IsSubLocationOpen()) {
        return false;
    }
    hoveredName.clear();
    const bool wentDown = MouseWentDown();
    if (wentDown) {
        newClick = true;
    }

    // The nearest hit wins; at equal depth the earlier object keeps it.
    cGameObject* best = nullptr;
    float bestDepth = 0.0F;
    for (cGameObject* object : m_clickable) {
        if (!object->bag.enabled || !object->bag.effectiveVisible || m_host->IsFading(object)) {
            continue;
        }
        const float depth = object->transform.worldMatrix.GetTranslation().z;
        // The depth is compared before the ray test, so that test runs just for objects that could
        // still win. With hits at depths 5, 3 and 3, the second replaces the first and the third
        // is skipped, since 3 < 3 is false.
        if (best != nullptr && !(depth < bestDepth)) {
            continue;
        }
        if (object->ControllerHitTest(object->GetPickRay())) {
            best = object;
            bestDepth = depth;
        }
    }

    // The panel is asked with null when nothing is hit, and whether or not the button went down.
    // When it takes the offer, neither hoveredName nor clickedName is set.
    const bool ispyTook = m_host->OfferClickToIspyPanel(best);
    if (m_sparkle != nullptr) {
        if (best == nullptr) {
            m_sparkle->animation->SetLoop("arise", false);
        } else {
            if (!m_sparkle->animation->IsAnyPlaying()) {
                m_sparkle->animation->Play("arise");
            }
            m_sparkle->animation->SetLoop("arise", true);
        }
    }
    if (ispyTook) {
        if (m_sparkle != nullptr) {
            m_sparkle->animation->SetLoop("arise", false);
        }
    } else if (best == nullptr) {
        if (!m_host->PanelShowsTooltip()) {
            m_host->ClearTooltipText();
        }
    } else {
        if (!m_host->PanelShowsTooltip()) {
            m_host->SetTooltipText(IsCursorOverPanelArea() ? std::u16string() : m_host->ItemDescription(best));
        }
        hoveredName = best->name;
        if (wentDown && !m_host->IsMouseOverPanel()) {
            clickedName = best->name;
            lastClickedName = best->name;
            clickedObject = best;
        }
    }
    if (m_sparkle != nullptr && m_sparkle->bag.visible) {
        cMatrix at;
        at.MakeTranslation(MouseWorldPoint());
        m_sparkle->transform.SetWorldMatrix(at);
    }
    return false;
}

void cGameLogic::Update(float dt)
{
    // The delay runs down even without a host. The cursor is chosen again only once it is below
    // zero, so a delay of exactly 0 still waits.
    cursorDelay -= dt;
    if (m_host == nullptr) {
        return;
    }
    if (m_host->GotInputThisFrame() && m_host->IsWorking() && !m_host->IsSubLocationOpen() &&
        !m_host->IsLocationChangePending() && !m_host->IsDialogActive() && cursorDelay < 0.0F) {
        ChooseCursor();
    }
    if (m_host->IsInGameOptionsVisible()) {
        return;
    }
    RunTree();
    DebugKeys();
    PlayIdleAnimation(dt);
}

void cGameLogic::ChooseCursor()
{
    std::string working = "cursor";
    const std::string item = m_host->CursorItem();
    // A changed item forgets the last choice, which lets the code below ask for candidates again
    // even with nothing hovered.
    if (item != previousCursorItem) {
        cursorName.clear();
    }
    // With nothing hovered after an earlier choice the plain cursor is shown, but cursorName keeps
    // that choice until the next hover or a change of item.
    if ((hoveredName.empty() && !cursorName.empty()) || !m_host->IsInputAllowed()) {
        lens = false;
    } else if (m_host->IsMouseOverPanel()) {
        // Over the panel the cursor stays the plain one.
    } else {
        std::vector<sHintCandidate> candidates;
        m_host->CollectHintCandidates(candidates, hoveredName);
        cursorName = ChooseHintCursor(candidates, lens);
        working = cursorName.empty() ? std::string("cursor") : cursorName;
    }
    previousCursorItem = item;
    previousHoveredName = hoveredName;
    cCursorManager::Instance().SetCursor(working);
}

void cGameLogic::RunTree()
{
    if (m_host->IsLogicBlocked() || m_resume == nullptr) {
        return;
    }
    clickTaken = false;
    // The walk returns the command to continue from, so a scenario that is waiting goes on from
    // there in the next frame. After a null nothing runs until a resume command is set again.
    m_resume = RunCommandTree(m_resume);
    // When the help was closed in this frame and the walk came back to the state's root, the tree
    // is walked once more at once.
    if (m_host->WasHelpClosedThisFrame() && m_resume != nullptr && m_resume == m_stateRoot) {
        m_resume = RunCommandTree(m_resume);
    }
    // A wrong use needs three things: something clicked, an item on the cursor, and no command
    // that set clickTaken during the walk.
    if (!clickTaken && !clickedName.empty() && !m_host->CursorItem().empty()) {
        WrongClick();
    }
    clickedName.clear();
}

void cGameLogic::DebugKeys()
{
    if (!m_host->IsCheatMode()) {
        return;
    }
    cGameProfile* profile = m_host->GameProfile();
    if (KeyWentDown(kKeyF4)) {
        if (profile != nullptr) {
            profile->hintCharge = 1.0F;
        }
        m_host->GlowGamePanel();
    }
    if (KeyWentDown(kKeyF5)) {
        m_host->ClearInventoryPanel();
        if (profile != nullptr) {
            profile->inventory.clear();
        }
        Start();
    }
}

void cGameLogic::PlayIdleAnimation(float dt)
{
    idleTimer -= dt;
    if (idleTimer >= 0.0F || idleList.empty()) {
        return;
    }
    // With the default period of 180 the next animation comes after 144 to 216 seconds.
    idleTimer = RandomRange(0.8F * idlePeriod, 1.2F * idlePeriod);
    // The threshold is a random share of the total divided by the number of entries, so heavier
    // entries pass it more often. With weights 1 and 3, a total of 4 and a draw of 0.5 it is 0.5 *
    // 4 / 2 = 1: the first entry fails, as 1 > 1 is false, and the second is played.
    const float threshold = RandomUnit() * idleWeightTotal / static_cast<float>(idleList.size());
    std::vector<const sIdleEntry*> candidates;
    for (const sIdleEntry& entry : idleList) {
        if (entry.weight > threshold) {
            candidates.push_back(&entry);
        }
    }
    // When no weight exceeds the threshold, as with weights that are all zero, the choice is made
    // among all entries.
    const sIdleEntry& chosen = candidates.empty() ? idleList[static_cast<std::size_t>(Random()) % idleList.size()]
                                                  : *candidates[static_cast<std::size_t>(Random()) % candidates.size()];
    const std::string name = chosen.name;
    m_window->animation->Play(name);
    m_window->motion->Play(name);
}

void cGameLogic::SaveStates(cGameProfile& profile)
{
    {
        std::lock_guard<std::recursive_mutex> lock(profile.RecordLock());
        sLocationState& record = profile.locations[m_window->name];
        record.logicState = m_stateName;
        if (m_stateRoot != nullptr) {
            record.logic = cMemoryStream();
            m_stateRoot->SaveState(record.logic);
        }
    }
    if (m_host != nullptr) {
        // The lock on this record is released by now; each sub-location's logic takes it again for
        // its own.
        for (cGameLogic* sub : m_host->SubLocationLogics()) {
            sub->SaveStates(profile);
        }
    }
}

bool cGameLogic::RestoreStates(cGameProfile& profile)
{
    const bool restored = RestoreSavedTree(profile);
    // A location that has no saved tree, or one that does not fit, starts afresh.
    if (m_resume == nullptr) {
        Start();
    }
    return restored;
}

bool cGameLogic::RestoreSavedTree(cGameProfile& profile)
{
    std::string stateName;
    cMemoryStream logic;
    {
        // The state name and the tree are copied under the lock, so the load below works on its
        // own copy without holding it.
        std::lock_guard<std::recursive_mutex> lock(profile.RecordLock());
        auto found = profile.locations.find(m_window->name);
        if (found == profile.locations.end() || found->second.logicState.empty()) {
            return false;
        }
        stateName = found->second.logicState;
        logic = found->second.logic;
    }
    SelectState(stateName);
    if (m_stateRoot == nullptr) {
        return false;
    }
    logic.Seek(0, cStream::kSeekBegin);
    if (m_stateRoot->LoadState(logic)) {
        if (m_host != nullptr) {
            m_host->RestoreChildStates();
        }
        return true;
    }
    // A saved tree that no longer matches the scenario (or a damaged one) costs only this location's record:
    // the player's progress everywhere else is kept.
    LOG_WARNING("Location '%s': the saved progress does not match its scenario; the location starts afresh.\n",
                m_window->name.c_str());
    {
        std::lock_guard<std::recursive_mutex> lock(profile.RecordLock());
        profile.locations.erase(m_window->name);
    }
    // The null resume command is what makes RestoreStates call Start after this failure.
    m_resume = nullptr;
    m_stateRoot = nullptr;
    m_stateName.clear();
    for (auto& [name, root] : m_states) {
        ResetCommandTree(root);
    }
    return false;
}
