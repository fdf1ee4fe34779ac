/*
 * Runs one location window, from building its scene to its last save, both for a main location and
 * for the sub-locations opened inside it. The constructor builds the parts, the first Show
 * restores or starts the scenario, Update drives it, and Hide and the destructor save the
 * progress. Moving to another location goes through the shared globals: a pending name is picked
 * up by ChangeLocation, which starts the next location, and that one's constructor asks the
 * previous window to be deleted. Sub-locations fade in and out through a render target that
 * belongs to their parent.
 */
#include "game/scenario/location_form.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/platform/input.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/render_target_object.h"
#include "engine/scene/scene_resource.h"
#include "engine/sound/sound_player.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/help_manager.h"
#include "game/panel/hint_finder.h"
#include "game/profile/game_profile.h"
#include "game/scenario/ambient_sound.h"
#include "game/scenario/background_close.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/light_object.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_progress.h"
#include "game/scenario/location_shared.h"
#include "game/scenario/location_starter.h"

namespace {

constexpr float kSubFadeTime = 0.2F;
constexpr float kCurrentDisappearTime = 1.0F;
// The cheat-mode keys that move to the previous and the next location.
constexpr int kKeyF6 = platform::input::SC_F1 + 5;
constexpr int kKeyF7 = platform::input::SC_F1 + 6;

bool HelpActive()
{
    const cHelpManager* help = cHelpManager::Get();
    return help != nullptr && help->helpActive;
}

bool IsCurrentOwner(cGameObject* owner)
{
    return owner != nullptr && owner == GetCurrentLocation();
}

// Hidden at once, without a disappear phase.
void HideNow(cWindow* window)
{
    if (window != nullptr) {
        window->Hide();
        window->SetState(cWindow::kIdle);
    }
}

// Hidden until the sub-location first opens; it has no model, so it draws its texture over the screen.
cRenderTargetObject* MakeRenderTarget(cGameObject* parent)
{
    auto* target = new cRenderTargetObject("rt", parent);
    target->SetModel("");
    target->SetVisible(false);
    return target;
}

} // namespace

// Another thread may be drawing while this runs, so shared objects and globals are changed under
// the object lock, taken in short stretches rather than for the whole build. Without a scene the
// helper parts are left null, which is why the other methods test them before use.
cLocationForm::cLocationForm(const std::string& windowName, cLocationForm* parent)
    : cWindow(windowName, parent, false), parentLocation(parent)
{
    sLocationGlobals& globals = LocationGlobals();
    cObjectManager& objects = cObjectManager::Instance();
    cGamePanel* panel = cGamePanel::Get();
    if (IsMainLocation()) {
        cLockGuard lock(objects.GetLock());
        globals.lastBuilt = this;
        if (cDialogManager* dialogs = cDialogManager::Get(); dialogs != nullptr && dialogs->bag.visible) {
            HideNow(dialogs);
        }
    }
    if (panel != nullptr && panel->loadPending) {
        cLockGuard lock(objects.GetLock());
        panel->LoadPending();
        panel->loadPending = false;
    }
    cResourcePtr<cSceneResource> scene(windowName);
    if (IsMainLocation() && panel != nullptr) {
        // The main thread draws the cursor's objects meanwhile.
        cLockGuard lock(objects.GetLock());
        panel->tooltip.ClearCursor();
    }
    if (scene) {
        if (IsMainLocation()) {
            cLockGuard lock(objects.GetLock());
            // The current location is set before the children and the logic are built, so code
            // that asks for it during the build already gets this window.
            globals.current = this;
        }
        node = std::make_unique<cLocationNode>(this);
        BuildFromDescription(scene->GetRoot());
        closer = std::make_unique<cBackgroundClose>(this);
        fades = std::make_unique<cFadeList>(this);
        ambient = std::make_unique<cAmbientSound>(this, &IsCurrentOwner);
        hintFinder = std::make_unique<cHintFinder>(this);
        if (IsMainLocation()) {
            shared = std::make_unique<cLocationShared>(this);
            progress = std::make_unique<cLocationProgress>(this);
            if (panel != nullptr) {
                cLockGuard lock(objects.GetLock());
                panel->ispy.Reset();
            }
        }
        logic = std::make_unique<cGameLogic>(this, this, this);
        AddParentItem("");
        logic->LoadStates();
        if (IsMainLocation()) {
            cLockGuard lock(objects.GetLock());
            if (panel != nullptr) {
                panel->inventory.Clear();
            }
            // Restoring or starting runs the scenario, which belongs to the main thread: it waits for the first show.
            m_playPending = true;
            globals.skipDisappear = false;
        }
    }
    if (!IsMainLocation()) {
        // The target is a child of the parent location, not of this window, because the window
        // itself is moved under the target while it fades.
        renderTarget = MakeRenderTarget(parentLocation);
    }
    if (IsMainLocation()) {
        cLockGuard lock(objects.GetLock());
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->SetLocation(windowName);
        }
        globals.pendingName.clear();
        // The old location is asked to go only here, after the new one has been built.
        if (globals.previous != nullptr && globals.previous != this) {
            globals.previous->RequestDelete();
        }
    }
    closeButton = hierarchy->FindByPath("border/close");
    if (closeButton != nullptr) {
        closeButton->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cLocationForm::OnCloseButton)));
    }
}

cLocationForm::~cLocationForm()
{
    sLocationGlobals& globals = LocationGlobals();
    if (globals.lastBuilt == this) {
        if (cGamePanel* panel = cGamePanel::Get()) {
            HideNow(panel);
        }
        HideNow(cDialogManager::Get());
        globals.lastBuilt = nullptr;
    }
    // Closing sub-forms are flushed before the progress is saved, and both happen while the logic
    // and the other parts still exist.
    if (globals.current == this || globals.previous == this) {
        if (node) {
            node->FlushClosingSubforms();
        }
        globals.previous = nullptr;
        if (progress) {
            progress->Save();
        }
        if (globals.current == this) {
            cLockGuard lock(cObjectManager::Instance().GetLock());
            globals.current = nullptr;
        }
    }
    // The explicit resets fix the order in which the parts go, whatever the order of their
    // declarations: the progress, the hint finder and the closer go before the logic, and the
    // fades last.
    progress.reset();
    hintFinder.reset();
    closer.reset();
    logic.reset();
    node.reset();
    ambient.reset();
    shared.reset();
    fades.reset();
}

// Does its work once, on the first show of a main location that has a scene; the constructor sets
// the flag after creating the logic, so the logic is present here. A failed restore falls back to
// a fresh start.
void cLocationForm::BeginPlay()
{
    if (!m_playPending) {
        return;
    }
    m_playPending = false;
    cLockGuard lock(cObjectManager::Instance().GetLock());
    if (progress == nullptr || !progress->Restore()) {
        logic->Start();
    }
}

void cLocationForm::OnCloseButton(cGameObject* /*button*/)
{
    // While a sub-location is open the button does nothing, so the inner window has to be closed
    // first.
    if (!HasOpenSubLocation()) {
        Hide();
    }
}

bool cLocationForm::HasOpenSubLocation() const
{
    return node != nullptr && node->open != nullptr;
}

bool cLocationForm::DebugKeys()
{
    const sInputState& keys = cInputManager::Instance().Keyboard();
    // If both keys go down in the same frame, F6 wins. The target is read from the profile before
    // the profile is reset below.
    const char* variable = keys.WasPressed(kKeyF6) ? "prev_loc" : (keys.WasPressed(kKeyF7) ? "next_loc" : nullptr);
    if (variable == nullptr) {
        return false;
    }
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        SetPendingLocation(profile->GetVariable(variable));
        profile->Reset();
    }
    return true;
}

// Returns true only when the closer or the logic has moved this window out of the working state;
// otherwise the input stays available to others.
bool cLocationForm::HandleInput()
{
    if (state != kWorking) {
        return false;
    }
    // Over the close button the scene gets no hover or click, so one press cannot both close the
    // window and act on an object behind the button.
    if (closeButton != nullptr && closeButton->HitTest()) {
        return false;
    }
    inputReached = true;
    if (cProfileManager::Instance().cheatMode && DebugKeys()) {
        return false;
    }
    if (logic) {
        logic->newClick = false;
    }
    // The lights of this pass decide anew which one glows.
    if (!HelpActive() && GetCurrentLight() != nullptr) {
        SwitchLight(nullptr);
    }
    if (IsDialogActive() || IsInGameOptionsVisible()) {
        return false;
    }
    if (closer && closer->CheckJustClose()) {
        return state != kWorking;
    }
    if (logic) {
        logic->HandleInput();
    }
    return state != kWorking;
}

void cLocationForm::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    // A covering window is drawn in place of this location and its children, not on top of them.
    if (coveringWindow != nullptr) {
        coveringWindow->CollectRenderables(list, camera);
        return;
    }
    cGameObject::CollectRenderables(list, camera);
}

void cLocationForm::Update(float dt)
{
    // The first update runs with its real dt and sets skipStep, the second runs with dt 0, and
    // from the third on time passes normally.
    if (skipStep) {
        dt = 0.0F;
        skipStep = false;
    }
    if (!started) {
        started = true;
        skipStep = true;
    }
    sLocationGlobals& globals = LocationGlobals();
    if (state != kDisappear && state != kClosed) {
        if (ambient) {
            ambient->Update(dt);
        }
        if (fades) {
            fades->Update(dt);
        }
        // The scenario stands still as soon as a move is pending, so no command runs between the
        // request and the change.
        if (logic && globals.current != nullptr && globals.pendingName.empty()) {
            logic->Update(dt);
        }
        if (closer) {
            // Show disarms the closer and the first update after it only arms it, so the click
            // that opened the window is not also taken as a click outside it.
            if (closer->armed) {
                closer->CheckClickOutside();
            } else {
                closer->armed = true;
            }
        }
        // A sub-location that is no longer visible is forgotten here, which makes the close button
        // and the scene respond again.
        if (node && node->open != nullptr && !node->open->bag.visible) {
            node->open = nullptr;
        }
        // The logic has read it in this frame.
        if (cHelpManager* help = cHelpManager::Get(); help != nullptr && IsCurrentLocation()) {
            help->helpClosed = false;
        }
    }
    cWindow::Update(dt);
    ChangeLocation();
    if (logic) {
        logic->newClick = false;
    }
}

void cLocationForm::ChangeLocation()
{
    sLocationGlobals& globals = LocationGlobals();
    cGamePanel* panel = cGamePanel::Get();
    if (globals.current != this || globals.pendingName.empty() || IsLocationLoading()) {
        return;
    }
    // The pending name is kept while the panel moves or an item flies, so the move is tried again
    // on the next update.
    if (panel != nullptr && (panel->mover.IsBusy() || panel->inventory.IsFlying())) {
        return;
    }
    // A move to a location without a scene would show nothing and leave the saved game pointing there: the player
    // stays where they are.
    std::string wanted;
    {
        cLockGuard lock(cObjectManager::Instance().GetLock());
        wanted = globals.pendingName;
    }
    if (!SceneExists(wanted)) {
        LOG_ERROR("Location '%s': there is no location '%s' to move to; the player stays here.\n", name.c_str(),
                  wanted.c_str());
        cLockGuard lock(cObjectManager::Instance().GetLock());
        // The lock was released during the scene check, so the name is cleared only if it is still
        // the one that was checked; a newer request survives.
        if (globals.pendingName == wanted) {
            globals.pendingName.clear();
        }
        return;
    }
    std::string destination;
    {
        cLockGuard lock(cObjectManager::Instance().GetLock());
        globals.previous = this;
        globals.skipDisappear = true;
        destination = globals.pendingName;
    }
    if (state == kWorking) {
        // When diaryNext is set, skipDisappear becomes false and Hide plays the disappear phase.
        // Otherwise it stays true and Hide takes the plain window path.
        globals.skipDisappear = !globals.diaryNext;
        Hide();
    }
    if (cDialogManager* dialogs = cDialogManager::Get()) {
        dialogs->HideSpeakers();
    }
    if (cHelpManager* help = cHelpManager::Get()) {
        help->helpClosed = false;
        help->Hide();
    }
    {
        cLockGuard lock(cObjectManager::Instance().GetLock());
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->SetLocation(destination);
        }
    }
    // Once the scenario has switched the diary on, every later move uses it.
    StartLocation(destination, globals.diaryNext);
}

void cLocationForm::Show()
{
    // The scenario is restored or started before the panel, the help and the logic's OnShow, so
    // they work with the state the player left.
    BeginPlay();
    animation->Play("start");
    motion->Play("start");
    cGamePanel* panel = cGamePanel::Get();
    if (panel != nullptr) {
        panel->ispy.BindLocation(this);
    }
    if (IsCurrentLocation() || Parent() == nullptr) {
        if (panel != nullptr) {
            panel->bag.SetEnabled(true);
            panel->hint.enabled = true;
        }
        if (cWindow* effect = FindEffectWindow()) {
            effect->transform.SetWorldMatrix(cMatrix());
            effect->Show();
        }
        // The strip and the tabs are rebuilt before the panel shows them.
        if (panel != nullptr) {
            panel->ResetForLocation();
        }
        sLocationState record;
        cGameProfile* profile = GetCurrentGameProfile();
        // The panel comes back only if this location's record says it was shown. Otherwise a panel
        // left visible by the previous location is hidden and that is stored.
        if (profile != nullptr && profile->CopyLocationRecord(name, record) && record.panelShown) {
            ShowGamePanel(true);
        } else if (panel != nullptr && panel->bag.visible && panel->state != kDisappear) {
            panel->Hide();
            StorePanelShown(false);
        }
        if (cDialogManager* dialogs = cDialogManager::Get()) {
            ShowInFront(dialogs, -1050.0F);
        }
        if (cHelpManager* help = cHelpManager::Get()) {
            help->MoveToFront(false);
            help->Show();
        }
    }
    if (logic) {
        logic->OnShow();
    }
    if (ambient) {
        ambient->Start();
    }
    if (closer) {
        closer->armed = false;
    }
    coveringWindow = nullptr;
    cWindow::Show();
    if (IsCurrentLocation() && progress) {
        progress->Save();
    }
    // Only the innermost window keeps a working close button; Hide enables the parent's again.
    if (parentLocation != nullptr && parentLocation->closeButton != nullptr) {
        parentLocation->closeButton->bag.SetEnabled(false);
    }
    if (closeButton != nullptr) {
        closeButton->bag.SetEnabled(true);
    }
}

void cLocationForm::Hide()
{
    sLocationGlobals& globals = LocationGlobals();
    if (IsCurrentLocation()) {
        if (cGamePanel* panel = cGamePanel::Get()) {
            panel->bag.SetEnabled(false);
            panel->hint.HideHint();
        }
        cSoundPlayer::Instance().Clear();
        // This is how the constructor of the next location finds the window it has to delete.
        globals.previous = this;
        if (!globals.skipDisappear) {
            if (cWindow* effect = FindEffectWindow()) {
                effect->Hide();
            }
            SetStateValue(kDisappear);
        } else {
            cWindow::Hide();
        }
    } else {
        cWindow::Hide();
    }
    if (fades) {
        fades->Clear();
    }
    if (progress) {
        progress->Save();
    }
    if (parentLocation != nullptr) {
        if (cGamePanel* panel = cGamePanel::Get()) {
            // The panel was bound to this sub-location by Show, so it is handed back to the
            // enclosing one.
            panel->ispy.BindLocation(parentLocation);
        }
        if (closeChain) {
            CloseEnclosing();
        }
        if (parentLocation->closeButton != nullptr) {
            parentLocation->closeButton->bag.SetEnabled(true);
        }
    }
}

// Walks outward from this window. Where a level has another sub-location open, that one is hidden
// and the level's open slot is cleared; otherwise the level itself is hidden, unless it is the
// current location, which stays.
void cLocationForm::CloseEnclosing()
{
    for (cLocationForm* up = parentLocation; up != nullptr; up = up->parentLocation) {
        if (up->node != nullptr && up->node->open != nullptr && up->node->open != this) {
            cLocationForm* open = up->node->open;
            const bool chain = open->closeChain;
            // With the flag off, this Hide does not start a walk of its own; the old value is put
            // back afterwards.
            open->closeChain = false;
            open->Hide();
            open->closeChain = chain;
            up->node->open = nullptr;
        } else if (!up->IsCurrentLocation()) {
            up->Hide();
        }
    }
}

void cLocationForm::EnterRenderTarget(float alpha)
{
    hierarchy->SetParent(renderTarget, false);
    // Forced, it draws the window into its texture even without an animation of its own.
    renderTarget->bag.SetProperty("force", "1");
    renderTarget->SetVisible(true);
    renderTarget->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, alpha});
    renderTarget->ApplyColor();
}

void cLocationForm::LeaveRenderTarget()
{
    // The parent check makes a second call harmless, as when the window leaves the target on
    // kWorking and later reaches kClosed.
    if (renderTarget != nullptr && parentLocation != nullptr && Parent() != parentLocation) {
        hierarchy->SetParent(parentLocation, false);
    }
}

void cLocationForm::SetState(int value)
{
    // Setting the same state again is ignored, so a running fade is not restarted.
    if (value == state) {
        return;
    }
    cWindow::SetState(value);
    const bool fading = !IsCurrentLocation() && bag.GetProperty("skip_fade") != "true";
    switch (value) {
    case kAppear:
        if (renderTarget != nullptr) {
            fadeTime = fading ? kSubFadeTime : 0.0F;
            // A fade starts transparent at alpha 0. Without one, for a window whose skip_fade is
            // "true", the texture is opaque from the first frame.
            EnterRenderTarget(fadeTime > 0.0F ? 0.0F : 1.0F);
        }
        break;
    case kDisappear:
        if (renderTarget != nullptr) {
            fadeTime = fading ? kSubFadeTime : 0.0F;
            EnterRenderTarget(1.0F);
        }
        if (IsCurrentLocation()) {
            fadeTime = kCurrentDisappearTime;
        }
        break;
    case kWorking:
        LeaveRenderTarget();
        motion->Play("main");
        animation->Play("main");
        phaseStarted = false;
        if (cWindow* effect = FindEffectWindow()) {
            effect->phaseStarted = false;
        }
        break;
    case kClosed:
        LeaveRenderTarget();
        break;
    default:
        break;
    }
}

bool cLocationForm::IsAppearDone(float dt)
{
    // With 0.2 seconds to fade and a step of 0.05, 0.15 is left and alpha is 1 - 0.75 = 0.25. Once
    // the time is used up, the base window decides when the phase ends.
    if (renderTarget != nullptr && fadeTime > 0.0F) {
        fadeTime -= dt;
        renderTarget->transform.SetLocalColor(
            sColor{1.0F, 1.0F, 1.0F, 1.0F - Clamp(fadeTime / kSubFadeTime, 0.0F, 1.0F)});
        if (fadeTime >= 0.0F) {
            return false;
        }
    }
    return cWindow::IsAppearDone(dt);
}

bool cLocationForm::IsDisappearDone(float dt)
{
    if (renderTarget != nullptr && !IsCurrentLocation()) {
        // The reverse of the appear fade: with 0.15 of 0.2 seconds left, alpha is 0.75. The phase
        // ends only when the time is below zero and the base window agrees.
        fadeTime -= dt;
        renderTarget->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, Clamp(fadeTime / kSubFadeTime, 0.0F, 1.0F)});
        return fadeTime < 0.0F && cWindow::IsDisappearDone(dt);
    }
    if (cWindow* effect = FindEffectWindow(); effect != nullptr && effect->animation->IsPlaying("disappear")) {
        // The effect's own animation replaces the fixed wait: with the time set to 0, the phase
        // ends as soon as that animation stops. Without it the current location waits out its full
        // second.
        fadeTime = 0.0F;
        return false;
    }
    if (fadeTime > 0.0F) {
        fadeTime -= dt;
        return false;
    }
    return true;
}
