/*
 * Owns the main window's life and drives the main loop. Run drains the pending window events
 * through HandleMessage, then either idles while inactive or measures a time step and calls the
 * listener's Update and Render. Focus events change the active state, which is passed on to the
 * registered delegates once the loop has started. CreateMainWindow belongs before Run, and the
 * loop ends on a quit event, on the quit flag or when the device does not come back. Two free
 * functions split a command line and choose the working folder.
 */
#include "engine/foundation/app/win32_application.h"

#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/core/thread.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/clock.h"
#include "engine/platform/fs.h"
#include "engine/platform/window.h"

#include <algorithm>

using platform::window::eEventType;

cWin32Application::cWin32Application()
    : m_instanceLock(std::make_unique<platform::fs::InstanceLock>()), m_frequency(platform::CounterFrequency())
{
    // The processor binding of the main thread is left out: on Linux every thread started later would
    // inherit it, the renderer's worker threads included.
}

cWin32Application::~cWin32Application()
{
    // The delegates are dropped before the window is destroyed, so none of them can be called from
    // here on.
    m_listeners.clear();
    m_closeHandler.Reset();
    platform::window::Destroy();
}

// Returns false both when another instance holds the lock and when the window cannot be created;
// just the second case is logged.
bool cWin32Application::CreateMainWindow(const sStartInfo& info, const std::string& className,
                                         const std::string& caption)
{
    platform::window::ScreenSize(m_screenWidth, m_screenHeight);
    m_startInfo = info;
    if (info.singleInstance) {
        std::string folder = cConfig::Instance().GetValue("engine_directory");
        platform::fs::CreateDirectories(folder);
        // The class name is part of the lock file's name, so programs with different class names
        // do not exclude each other. The lock object is a member and so outlives this call.
        auto result = m_instanceLock->Acquire(folder + "/" + className + "zd_tutamrc");
        // Other results of Acquire do not stop the start; only a lock held elsewhere does.
        if (result == platform::fs::InstanceLock::eResult::HeldElsewhere) {
            return false;
        }
    }
    std::string error;
    if (!platform::window::Create(caption, error)) {
        LOG_ERROR("Creation window failed. HR: %x (%s)", 0u, error.c_str());
        return false;
    }
    // A missing OpenGL context is reported but is not a failure: the function still returns true.
    if (!platform::window::HasGLContext()) {
        LOG_WARNING("No OpenGL context: %s", error.c_str());
    }
    platform::window::ScreenSize(m_screenWidth, m_screenHeight);
    return true;
}

bool cWin32Application::SetDisplayMode(int x, int y, int width, int height, bool fullscreen)
{
    platform::window::SetDisplayMode(x, y, width, height, fullscreen);
    m_fullscreen = fullscreen;
    // The client rectangle starts at 0, 0 whatever the window's place on the screen; x and y go to
    // the window alone.
    m_clientRect = sClientRect{0, 0, width, height};
    return true;
}

void cWin32Application::NotifyListeners(bool active)
{
    // A listener may add or remove listeners; walk a copy.
    std::vector<cDelegateRef<bool>> listeners = m_listeners;
    for (const auto& listener : listeners) {
        InvokeDelegate(listener, active);
    }
}

void cWin32Application::SetActive(bool active)
{
    // Losing focus and being minimized may both arrive for one user action; the second finds the
    // state unchanged and notifies nobody.
    if (active == m_active) {
        return;
    }
    m_active = active;
    // Before Run the state is recorded without telling the listeners.
    if (m_loopStarted) {
        NotifyListeners(active);
    }
}

void cWin32Application::HandleMessage(const platform::window::sEvent& event)
{
    switch (event.type) {
    case eEventType::FocusLost:
    case eEventType::Minimized:
        SetActive(false);
        break;
    case eEventType::FocusGained:
        SetActive(true);
        break;
    case eEventType::Restored:
        // Raising the window does not make the application active; that waits for FocusGained.
        platform::window::Raise();
        break;
    case eEventType::CloseRequest:
        // A signal is not answered by a question nobody may see: the game saves and ends.
        if (m_closeHandler && event.code != platform::window::kCloseBySignal) {
            m_closeHandler->Invoke(m_quit);
        } else {
            platform::window::PostQuit(0);
        }
        break;
    case eEventType::MouseDown:
    case eEventType::MouseMove:
    case eEventType::MouseUp: {
        // The handler gets a pointer to this local pair, x then y, which is valid just for the
        // duration of the call.
        int position[2] = {event.x, event.y};
        const cDelegateRef<int*>& handler = event.type == eEventType::MouseDown   ? m_mouseDown
                                            : event.type == eEventType::MouseMove ? m_mouseMove
                                                                                  : m_mouseUp;
        InvokeDelegate(handler, static_cast<int*>(position));
        break;
    }
    case eEventType::DoubleClick:
        if (event.button >= 0 && event.button < 3) {
            InvokeDelegate(m_doubleClick[event.button], event.button);
        }
        break;
    default:
        break;
    }
}

int cWin32Application::Run(cApplicationListener& listener)
{
    m_loopStarted = true;
    // Set directly and not through SetActive, so the listeners get no call for the initial state.
    m_active = true;
    const double frequency = static_cast<double>(m_frequency);
    double last = static_cast<double>(platform::Counter()) / frequency;
    long double carry = 0;
    int attempts = 0;
    bool wasInactive = false;
    int exitCode = 0;

    while (!m_quit) {
        platform::window::sEvent event;
        if (platform::window::PollEvent(event)) {
            if (event.type == eEventType::Quit) {
                exitCode = event.code;
                break;
            }
            HandleMessage(event);
            // Goes back for the next event, so a frame runs only when the queue is empty.
            continue;
        }
        if (!m_active) {
            attempts = 0;
            wasInactive = true;
            listener.IdleUpdate();
            if (listener.IsDeviceReady()) {
                listener.Render();
            }
            // Blocks until there is an event, so an inactive application idles and draws once per
            // wake-up and does not spin.
            platform::window::WaitEvent();
            continue;
        }
        if (wasInactive) {
            // After a return from the inactive state the device may not be ready yet. The
            // listeners are told again on the first three failed checks, with events handled in
            // between; the fourth ends the loop with exit code 0.
            if (!listener.IsDeviceReady()) {
                ++attempts;
                if (attempts > 3) {
                    break;
                }
                NotifyListeners(true);
                continue;
            }
        }
        wasInactive = false;
        const double now = static_cast<double>(platform::Counter()) / frequency;
        // The carry is what the previous conversion to float rounded away. An interval of 0.016
        // becomes about 0.01600000076, and the difference of about -7.6e-10 goes into the next
        // interval, so the steps do not drift from the clock.
        const long double interval = static_cast<long double>(now - last) + carry;
        float step = static_cast<float>(interval);
        // Long gaps are cut and the excess is dropped: after 30 seconds inactive the first step is
        // 0.1, and the time restarts from now.
        if (step >= 0.1F) {
            step = 0.1F;
            carry = 0;
            last = now;
        } else if (step < 0.0F) {
            // If the counter seems to run backwards, `last` and the carry stay as they are, so no
            // time is counted until it has caught up.
            step = 0.0F;
        } else {
            carry = interval - static_cast<long double>(step);
            last = now;
        }
        if (!listener.Update(step)) {
            // The flag is tested at the top of the loop, so the frame that asked to end is still
            // rendered.
            m_quit = true;
        }
        listener.Render();
    }

    m_listeners.clear();
    StopAllThreads();
    return exitCode;
}

// Takes effect when Run next tests the flag; the pass under way is not cut short, and the exit
// code stays 0.
bool cWin32Application::RequestQuit()
{
    m_quit = true;
    return true;
}

void cWin32Application::SetCloseHandler(const cDelegateRef<bool>& handler)
{
    m_closeHandler = handler;
}

void cWin32Application::AddListener(const cDelegateRef<bool>& listener)
{
    // An equal delegate is kept once, so a single RemoveListener is enough to take it out.
    for (const auto& existing : m_listeners) {
        if (DelegatesEqual(existing, listener)) {
            return;
        }
    }
    m_listeners.push_back(listener);
}

void cWin32Application::RemoveListener(const cDelegateRef<bool>& listener)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [&](const cDelegateRef<bool>& existing) { return DelegatesEqual(existing, listener); });
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

void cWin32Application::SetTitle(const std::string& title)
{
    platform::window::SetTitle(title);
}

void cWin32Application::ShowMainWindow(bool visible)
{
    platform::window::SetVisible(visible);
}

void cWin32Application::SetTitleW(const std::u16string& title)
{
    platform::window::SetTitle(WideToUtf8String(title));
}

// Returns the cursor set before, so that the caller can put it back.
void* cWin32Application::SetCursor(void* cursor)
{
    void* previous = m_cursor;
    m_cursor = cursor;
    platform::window::SetCursor(cursor);
    return previous;
}

// Seconds on the same counter that Run uses, but without its limit of 0.1 per step.
long double cWin32Application::GetTime() const
{
    return static_cast<long double>(platform::Counter()) / static_cast<long double>(m_frequency);
}

bool cWin32Application::IsForeground() const
{
    return m_active && platform::window::Exists() && !platform::window::IsMinimized();
}

void cWin32Application::SetDoubleClickHandler(int button, const cDelegateRef<int>& handler)
{
    if (button >= 0 && button < 3) {
        m_doubleClick[button] = handler;
    }
}

// Appends to `words` without clearing it. A quote counts only at the start of a word: -w "my dir"
// gives -w and my dir, while a"b c" gives a"b and c".
void SplitCommandLine(std::vector<std::string>& words, const std::string& text)
{
    auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (isSeparator(text[pos])) {
            ++pos;
            continue;
        }
        std::string word;
        if (text[pos] == '"') {
            std::size_t close = text.find('"', pos + 1);
            // An unclosed quote takes the rest of the text as one word, blanks included.
            if (close == std::string::npos) {
                word = text.substr(pos + 1);
                pos = text.size();
            } else {
                word = text.substr(pos + 1, close - pos - 1);
                pos = close + 1;
            }
        } else {
            std::size_t end = pos;
            while (end < text.size() && !isSeparator(text[end])) {
                ++end;
            }
            word = text.substr(pos, end - pos);
            pos = end;
        }
        // An empty pair of quotes adds no word.
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
    }
}

void ApplyWorkingDirectoryRule()
{
    // Finding either name in the current folder is enough to stay there. If the executable's
    // folder is unknown, the working folder is left as it is.
    if (!platform::fs::Exists("data") && !platform::fs::Exists("resources.dat")) {
        std::string folder = platform::fs::ExecutableFolder();
        if (!folder.empty()) {
            platform::fs::ChangeDirectory(folder);
        }
    }
}
