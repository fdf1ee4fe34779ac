/*
 * Runs a window through its phases as a small state machine. Show and Hide set the state, SetState
 * starts the clips of that phase, and Update asks the matching done test whether to go on to the
 * next one. The phaseStarted flag links the two sides: it records whether the phase has a running
 * clip to wait for. Hidden states also take controls inside the window off the modal stack.
 */
#include "engine/scene/window.h"

#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"

namespace {

cGameObject* WindowParent(cGameObject* parent, bool underCamera)
{
    if (parent == nullptr && underCamera) {
        return cObjectManager::Instance().camera;
    }
    return parent;
}

void PlayOnce(const cResourcePtr<cSoundResource>& sound)
{
    if (sound) {
        cSoundPlayer::Instance().Play(sound, false, false);
    }
}

// A control inside a hidden window (a slider holding its drag) must not keep the modal stack: nothing in
// the hidden subtree gets input any more to let it go.
void ReleaseModalsBelow(cGameObject* window)
{
    cObjectManager* manager = cObjectManager::Alive();
    while (manager != nullptr) {
        cGameObject* top = manager->GetTopModal();
        // The search starts at the parent, so the window does not count as being below itself:
        // with the window on top, the loop ends and its own entry stays.
        cGameObject* up = top != nullptr ? top->Parent() : nullptr;
        while (up != nullptr && up != window) {
            up = up->Parent();
        }
        if (up == nullptr) {
            return;
        }
        // Taking the top off brings up the next entry to examine; the loop relies on this to make
        // progress.
        manager->SetModal(top, false);
    }
}

} // namespace

cWindow::cWindow(const std::string& windowName, cGameObject* parent, bool underCamera)
    : cGameObject(windowName, WindowParent(parent, underCamera))
{
    bag.visible = false;
    bag.effectiveVisible = false;
    bag.justShown = false;
}

cWindow::~cWindow()
{
    music.Reset();
    disappearSound.Reset();
    appearSound.Reset();
}

bool cWindow::PhaseClipPlaying(const char* clip) const
{
    // The two may differ in length; the phase lasts until the longer one has finished.
    return animation->IsPlaying(clip) || motion->IsPlaying(clip);
}

void cWindow::StartPhase(const char* clip, bool wait)
{
    SetVisible(true);
    animation->Play(clip);
    motion->Play(clip);
    // Asked after Play, so a subtree without such a clip gives false. Appear and disappear then
    // end at the next update, while working stays until something else changes the state.
    phaseStarted = wait && PhaseClipPlaying(clip);
}

void cWindow::SetState(int value)
{
    // Runs before the switch, so an override sees the new state before any clip starts or the
    // window is hidden.
    SetStateValue(value);
    switch (value) {
    case kIdle:
        bag.justShown = false;
        bag.visible = false;
        ReleaseModalsBelow(this);
        break;
    case kAppear:
        StartPhase("appear", true);
        break;
    case kWorking:
        // With holdWorking set, phaseStarted stays false and the working phase does not end by
        // itself, even when its clip finishes.
        StartPhase("working", !holdWorking);
        break;
    case kDisappear:
        StartPhase("disappear", true);
        break;
    case kClosed:
        bag.justShown = false;
        bag.visible = false;
        ReleaseModalsBelow(this);
        // Called last, when the window is already hidden and the modal entries below it are
        // released.
        OnClosed();
        break;
    default:
        break;
    }
}

void cWindow::Update(float dt)
{
    cGameObject::Update(dt);
    // The chain moves at most one state per update. A closed window therefore stays in kClosed
    // until the following update makes it idle.
    switch (state) {
    case kAppear:
        if (IsAppearDone(dt)) {
            SetState(kWorking);
        }
        break;
    case kWorking:
        if (IsWorkingDone(dt)) {
            SetState(kDisappear);
        }
        break;
    case kDisappear:
        if (IsDisappearDone(dt)) {
            SetState(kClosed);
        }
        break;
    case kClosed:
        SetState(kIdle);
        break;
    default:
        break;
    }
}

bool cWindow::IsAppearDone(float /*dt*/)
{
    return !phaseStarted || !PhaseClipPlaying("appear");
}

bool cWindow::IsWorkingDone(float /*dt*/)
{
    // Any playing clip holds the phase, not just "working", so an animation started meanwhile on
    // the window delays its end.
    return phaseStarted && !animation->IsAnyPlaying() && !motion->IsAnyPlaying();
}

bool cWindow::IsDisappearDone(float /*dt*/)
{
    return !phaseStarted || !PhaseClipPlaying("disappear");
}

void cWindow::Show()
{
    PlayOnce(appearSound);
    // A window without music leaves the music that is playing alone.
    if (music) {
        cSoundManager::Instance().PlayMusic(music);
    }
    SetState(kAppear);
}

void cWindow::Hide()
{
    PlayOnce(disappearSound);
    SetState(kDisappear);
}

void cWindow::SetAppearSound(const std::string& resource)
{
    appearSound.Assign(resource);
}

void cWindow::SetDisappearSound(const std::string& resource)
{
    disappearSound.Assign(resource);
}

void cWindow::SetMusic(const std::string& resource)
{
    music.Assign(resource);
}

void cWindow::SetChildEvent(const std::string& path, const std::string& event, const cObjectDelegateRef& handler)
{
    if (cGameObject* child = hierarchy->FindByPath(path)) {
        child->SetEvent(event, handler);
    }
}

void cModalWindow::Show()
{
    cWindow::Show();
    // Comes after the base call, which has already set kAppear, one of the two states in which
    // SetStateValue leaves the modal entry in place.
    SetModal(true);
}

void cModalWindow::Hide()
{
    cWindow::Hide();
    SetModal(false);
}

void cModalWindow::SetStateValue(int value)
{
    cWindow::SetStateValue(value);
    if (value != kAppear && value != kWorking) {
        SetModal(false);
    }
}
