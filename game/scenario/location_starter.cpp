/*
 * Runs a location change across two threads. The constructor raises the loading flag, shows a
 * loading screen and starts the worker; Run waits for that screen, builds the window, waits for
 * the screen to finish hiding and passes the window on. The atomic flags at the top are what both
 * threads share, and each way out of Run, the deferred attach included, has to end with the
 * loading flag cleared.
 */
#include "game/scenario/location_starter.h"

#include "engine/graphics/cursor_manager.h"
#include "engine/platform/clock.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/panel/diary.h"
#include "game/profile/message_box.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_loader.h"

#include <atomic>

namespace {

std::atomic<bool> g_loading{false};
std::atomic<bool> g_built{false};
std::atomic<bool> g_hoursRequested{false};
// The pause between two checks of a wait.
constexpr int kWaitPauseMs = 2;

// The descendant "rt/target" of the "effect" window once something was drawn through it, else the camera.
cGameObject* AttachParent()
{
    cObjectManager& objects = cObjectManager::Instance();
    if (cWindow* effect = FindEffectWindow()) {
        cGameObject* target = effect->hierarchy->FindByPath("rt/target");
        if (target != nullptr && !target->Children().empty()) {
            return target;
        }
    }
    return objects.camera;
}

} // namespace

bool IsLocationLoading()
{
    return g_loading.load();
}

bool IsLocationBuilt()
{
    return g_built.load();
}

void ApplyRequestedCursor()
{
    // The exchange reads and clears the request in one step, so each request sets the cursor once
    // and one raised at the same moment by the worker is not lost.
    if (g_hoursRequested.exchange(false)) {
        cCursorManager::Instance().SetCursor("hours");
    }
}

void StartLocation(const std::string& name, bool useDiary)
{
    new cLocationStarter(name, useDiary);
}

cLocationStarter::cLocationStarter(const std::string& name, bool useDiary) : m_name(name)
{
    g_loading.store(true);
    if (cDiary* diary = useDiary ? cDiary::Get() : nullptr) {
        diary->Show();
        diary->motion->Play("start_loading");
        diary->animation->Play("start_loading");
    } else if (cLocationLoader* loader = cLocationLoader::Get()) {
        loader->Show();
    }
    g_built.store(false);
    // Resume comes last because Run looks at the loader at once: a thread let go earlier could
    // find the loader still hidden and skip its first wait.
    Resume();
}

cLocationStarter::~cLocationStarter()
{
    Stop();
}

template <class tCondition>
bool cLocationStarter::WaitFor(tCondition condition)
{
    while (!IsStopRequested()) {
        {
            // The inner block releases the lock before the sleep, so other threads can take it and
            // change the state being waited for.
            cLockGuard lock(cObjectManager::Instance().GetLock());
            if (condition()) {
                return true;
            }
        }
        platform::SleepMilliseconds(kWaitPauseMs);
    }
    return false;
}

bool cLocationStarter::Run()
{
    cLocationLoader* loader = cLocationLoader::Get();
    // Without a loader, or with a hidden one as when the diary serves as the loading screen, the
    // first check already succeeds. Otherwise the heavy building starts only once the loader is
    // fully in its working state.
    const bool working =
        WaitFor([loader] { return loader == nullptr || !loader->bag.visible || loader->state == cWindow::kWorking; });
    if (!working) {
        g_loading.store(false); // quitting: nothing loads any more
        return false;
    }
    g_hoursRequested.store(true);
    // Built with no parent and without holding the lock, so the scene can go on updating and
    // drawing during the long construction.
    auto* window = new cLocationForm(m_name, nullptr);
    g_built.store(true);
    if (!WaitFor([loader] { return loader == nullptr || loader->IsHideFinished(); })) {
        // Quitting: the detached window was never shown; it goes here, while the main loop has stopped.
        delete window;
        g_loading.store(false);
        return false;
    }
    cLockGuard lock(cObjectManager::Instance().GetLock());
    cGameObject* parent = AttachParent();
    cDiary* diary = cDiary::Get();
    // From here on OnExit leaves the loading flag alone: either the diary branch below clears it,
    // or OnAttached does after the window is shown.
    m_handedOver = true;
    if (diary != nullptr && diary->IsWaiting()) {
        diary->Park(window, parent);
        g_loading.store(false);
    } else {
        cObjectManager::Instance().PostAttach(window, parent,
                                              cObjectDelegateRef(MakeFunctionDelegate(&cLocationStarter::OnAttached)));
    }
    return false;
}

void cLocationStarter::OnExit()
{
    // Covers a thread that ended before Run got as far as the hand-over, including one where Run
    // never started.
    if (!m_handedOver) {
        g_loading.store(false);
    }
    delete this;
}

void cLocationStarter::OnAttached(cGameObject* window)
{
    // Message boxes are hidden before the location shows, and the flag drops last, so loading
    // still counts as running while Show does its work.
    HideMessageBoxes();
    if (auto* location = dynamic_cast<cLocationForm*>(window)) {
        location->Show();
    }
    g_loading.store(false);
}
