#include "game/shell/loading_window.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/platform/clock.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/profile/message_box.h"
#include "game/shell/logo_window.h"

#include <algorithm>
#include <cmath>

namespace {

// How long the finished thread waits between looks at the logos, so that it does not spin while they play.
constexpr unsigned kLogoPollMilliseconds = 10;

// Looked up without a "not found" line: the splash group is optional.
bool HasSplashTexture()
{
    cResourceManager& resources = cResourceManager::Instance();
    cLockGuard guard(resources.GetLock());
    return cResourceManager::GetRegistry<cTextureResource>().count("splash") != 0;
}

} // namespace

cLoadingThread::~cLoadingThread()
{
    Stop();
}

bool cLoadingThread::Run()
{
    if (!started.load()) {
        CreateMessageBoxes();
        started.store(true);
        return true;
    }
    if (!m_window.done.load()) {
        m_window.BuildStage();
    }
    if (!m_window.done.load()) {
        return true;
    }
    if (m_window.LogosGone()) {
        return false;
    }
    platform::SleepMilliseconds(kLogoPollMilliseconds);
    return true;
}

cLoadingWindow::cLoadingWindow() : cWindow("loading", nullptr, true), m_thread(std::make_unique<cLoadingThread>(*this))
{
    m_onComplete = &events["on_complete"];
    if (cResourcePtr<cSceneResource> description("game_loading"); description) {
        BuildFromDescription(description->GetRoot());
    }
    m_logos[0] = new cLogoWindow("pellwicks_logo", this, m_visibleLogos);
    cLogoWindow* first = nullptr;
    if (!HasSplashTexture()) {
        m_logos[1] = new cLogoWindow("vexmoor_logo", m_logos[0], m_visibleLogos);
        first = m_logos[1];
    } else {
        m_logos[1] = new cLogoWindow("vexmoor_logo_splash", m_logos[0], m_visibleLogos);
        m_logos[2] = new cLogoWindow("portal_logo", m_logos[1], m_visibleLogos);
        first = m_logos[2];
    }
    for (cLogoWindow* logo : m_logos) {
        if (logo != nullptr) {
            logo->SetEvent("on_delete", cObjectDelegateRef(MakeMemberDelegate(this, &cLoadingWindow::OnLogoDeleted)));
        }
    }
    first->Show();
}

cLoadingWindow::~cLoadingWindow()
{
    StopLoading();
    if (m_closeHandlerSet) {
        cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>());
    }
    for (cLogoWindow*& logo : m_logos) {
        if (logo == nullptr) {
            continue;
        }
        logo->SetEvent("on_delete", cObjectDelegateRef());
        if (logo->next == this) {
            logo->next = nullptr;
        }
        logo->RequestDelete();
        logo = nullptr;
    }
}

void cLoadingWindow::StopLoading()
{
    if (m_thread) {
        m_thread->Stop();
    }
}

bool cLoadingWindow::LogosGone() const
{
    return m_visibleLogos->load() <= 0;
}

void cLoadingWindow::OnLogoDeleted(cGameObject* deleted)
{
    for (cLogoWindow*& logo : m_logos) {
        if (logo == deleted) {
            logo = nullptr;
        } else if (logo != nullptr && logo->next == deleted) {
            logo->next = nullptr;
        }
    }
}

void cLoadingWindow::Show()
{
    cWin32Application::Instance().SetCloseHandler(
        cDelegateRef<bool>(MakeMemberDelegate(this, &cLoadingWindow::OnCloseDuringLoading)));
    m_closeHandlerSet = true;
    // Back to the beginning; the longest clip is measured while "loading" is still the current one.
    motion->Play("loading");
    motion->Stop();
    animation->Play("loading");
    animation->Stop();
    duration = std::max(animation->GetLength("loading"), motion->GetLength("loading"));
    cWindow::Show();
    if (progress.load() >= 1.0F) {
        // Loaded behind the logos: the screen is full from the start.
        shownTime = duration;
        motion->SetTimeIfCurrent("loading", duration);
        animation->SetTimeFractionIfCurrent("loading", 1.0F);
        // OnLoaded must still run, so the screen goes at once only when the done flag is set too; otherwise
        // the update hides it as soon as it is.
        if (done.load()) {
            Hide();
        }
    }
}

void cLoadingWindow::Update(float step)
{
    cWindow::Update(step);
    // The display follows the progress at real-time speed and never runs ahead of it.
    const float reached = std::max(0.0F, progress.load() * duration);
    shownTime = std::min(std::max(shownTime + step, 0.0F), reached);
    motion->SetTimeIfCurrent("loading", shownTime);
    if (duration > 0.0F) {
        animation->SetTimeFractionIfCurrent("loading", shownTime / duration);
    }
    if (!done.load()) {
        return;
    }
    if (!loadedHandled) {
        cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>());
        m_closeHandlerSet = false;
        loadedHandled = true;
        OnLoaded();
    }
    if (std::fabs(shownTime - duration) < 0.001F && state == kWorking) {
        Hide();
    }
}

void cLoadingWindow::SetState(int phase)
{
    cWindow::SetState(phase);
    if (phase == kDisappear && !m_completeFired) {
        // A second Hide re-enters disappear; the event is for the first time only.
        m_completeFired = true;
        const cObjectDelegateRef handler = *m_onComplete;
        InvokeDelegate<cGameObject*>(handler, this);
    } else if (phase == kClosed) {
        RequestDelete();
    }
}

void cLoadingWindow::OnCloseDuringLoading(bool /*quit*/)
{
    delete this;
    cWin32Application::Instance().RequestQuit();
}
