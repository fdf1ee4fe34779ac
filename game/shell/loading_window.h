#pragma once
// The loading screen of the start and the worker thread behind it. The logos play first; meanwhile the thread
// builds the message boxes and then, one stage per call, whatever a derived window builds. The screen shows the
// progress, runs OnLoaded once on the main thread when the stages are done, disappears once its display has caught
// up and fires on_complete as it starts to disappear.

#include "engine/foundation/core/thread.h"
#include "engine/scene/window.h"

#include <atomic>
#include <memory>

class cLoadingWindow;
class cLogoWindow;

class cLoadingThread : public cThread
{
public:
    explicit cLoadingThread(cLoadingWindow& window) : m_window(window) {}
    ~cLoadingThread() override;
    // First call: the message boxes. Later calls: one build stage while not done; false once done and no logo
    // is visible any more.
    bool Run() override;

    // Its first call of Run has been made.
    std::atomic<bool> started{false};

private:
    cLoadingWindow& m_window;
};

class cLoadingWindow : public cWindow
{
public:
    // Named "loading", under the camera object, built from "game_loading"; the logo chain is built and its
    // first logo shown. The owner resumes the thread once everything the stages need exists.
    cLoadingWindow();
    // Stops the thread, marks the logos for deletion and lets go of the close button.
    ~cLoadingWindow() override;

    void Update(float step) override;
    void SetState(int phase) override;
    // Called by the last logo as it starts to disappear.
    void Show() override;

    // Deletes what the stages built; nothing here.
    virtual void DeleteBuilt() {}
    // On the loading thread: builds one part, may raise the progress, sets the done flag after the last part.
    virtual void BuildStage() = 0;
    // On the main thread, once, after the done flag is seen. It is also the scene object's after-building hook,
    // which the window's own construction calls before a derived part exists, so here it does nothing.
    void OnLoaded() override {}

    // The main window's close handler while the loading screen shows: deletes this window, then quits.
    void OnCloseDuringLoading(bool quit);

    cLoadingThread& GetThread() { return *m_thread; }
    cLogoWindow* GetLogo(int index) const { return index >= 0 && index < 3 ? m_logos[index] : nullptr; }
    // How many logos are visible now; it outlives this window, so a window shown behind the last logo can wait
    // for it to end.
    std::shared_ptr<const std::atomic<int>> VisibleLogos() const { return m_visibleLogos; }

    // Written whole by the loading thread, read by the main thread each frame.
    std::atomic<float> progress{0.0F};
    std::atomic<bool> done{false};
    // The longer of the "loading" animation and motion clip, taken when shown.
    float duration = 0.0F;
    float shownTime = 0.0F;
    bool loadedHandled = false;

protected:
    // A derived window's destructor calls it first: the thread runs the derived stages.
    void StopLoading();

private:
    friend class cLoadingThread;
    bool LogosGone() const;
    void OnLogoDeleted(cGameObject* logo);

    std::unique_ptr<cLoadingThread> m_thread;
    cObjectDelegateRef* m_onComplete = nullptr;
    cLogoWindow* m_logos[3] = {};
    // Logos visible now, counted by the logos on the main thread, read by the loading thread.
    std::shared_ptr<std::atomic<int>> m_visibleLogos = std::make_shared<std::atomic<int>>(0);
    bool m_completeFired = false;
    bool m_closeHandlerSet = false;
};
