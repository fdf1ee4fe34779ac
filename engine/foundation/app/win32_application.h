#pragma once
// The program's one window and the main loop that drives the game frame by frame.

#include "engine/foundation/core/delegate.h"
#include "engine/foundation/core/singleton.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fs {
class InstanceLock;
}
namespace platform::window {
struct sEvent;
}

// What the entry point hands to the game's main routine.
struct sStartInfo
{
    void* instance = nullptr;
    int showCommand = 0;
    void* parentWindow = nullptr;
    std::string commandLine; // the text after the program name
    bool singleInstance = true;
};

class cApplicationListener
{
public:
    virtual bool IsDeviceReady() = 0;
    virtual ~cApplicationListener() = default;
    // Advances the game by one frame; false ends the main loop.
    virtual bool Update(float step) = 0;
    virtual void IdleUpdate() {}
    virtual void Render() = 0;
};

struct sClientRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

class cWin32Application : public Singletone<cWin32Application>
{
public:
    cWin32Application();
    ~cWin32Application() override;

    // Creates and shows the window; false when another instance runs or creation fails.
    bool CreateMainWindow(const sStartInfo& info, const std::string& className, const std::string& caption);
    bool SetDisplayMode(int x, int y, int width, int height, bool fullscreen);
    // The main loop; returns the code of the quit that ended it (0 when none was retrieved).
    int Run(cApplicationListener& listener);
    bool RequestQuit();
    void SetCloseHandler(const cDelegateRef<bool>& handler);
    void AddListener(const cDelegateRef<bool>& listener);
    void RemoveListener(const cDelegateRef<bool>& listener);
    void SetTitle(const std::string& title);
    void SetTitleW(const std::u16string& title);
    // Hides the main window or shows it again.
    void ShowMainWindow(bool visible);
    // Shows the cursor and remembers it; returns the previous one.
    void* SetCursor(void* cursor);
    // Seconds of the monotonic counter.
    long double GetTime() const;
    bool IsForeground() const;

    bool IsActive() const { return m_active.load(); }
    bool IsQuitRequested() const { return m_quit; }
    const sClientRect& ClientRect() const { return m_clientRect; }
    bool IsFullscreen() const { return m_fullscreen; }
    const sStartInfo& StartInfo() const { return m_startInfo; }

    void SetMouseDownHandler(const cDelegateRef<int*>& handler) { m_mouseDown = handler; }
    void SetMouseMoveHandler(const cDelegateRef<int*>& handler) { m_mouseMove = handler; }
    void SetMouseUpHandler(const cDelegateRef<int*>& handler) { m_mouseUp = handler; }
    // button: 0 left, 1 middle, 2 right.
    void SetDoubleClickHandler(int button, const cDelegateRef<int>& handler);

    // Handles one window event (the loop calls it for every event it takes).
    void HandleMessage(const platform::window::sEvent& event);

private:
    void NotifyListeners(bool active);
    void SetActive(bool active);

    bool m_quit = false;
    bool m_loopStarted = false;
    // Read by loading threads that start sounds.
    std::atomic<bool> m_active{false};
    sStartInfo m_startInfo;
    std::unique_ptr<platform::fs::InstanceLock> m_instanceLock;
    void* m_cursor = nullptr;
    sClientRect m_clientRect;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_fullscreen = false;
    std::int64_t m_frequency = 1;
    std::vector<cDelegateRef<bool>> m_listeners;
    cDelegateRef<bool> m_closeHandler;
    cDelegateRef<int*> m_mouseDown;
    cDelegateRef<int*> m_mouseMove;
    cDelegateRef<int*> m_mouseUp;
    cDelegateRef<int> m_doubleClick[3];
};

// Appends the words of a command line: blanks, tabs, CR and LF separate words; a word that starts with a
// double quote runs to the next one, blanks included; empty words are dropped.
void SplitCommandLine(std::vector<std::string>& words, const std::string& text);

// When neither "data" nor "resources.dat" is in the working directory, changes to the program's folder.
void ApplyWorkingDirectoryRule();
