#pragma once
// The program's one window and its event queue.
// The picture is a logical screen (the back buffer, sized by the display mode) scaled into the window with its
// aspect ratio kept.

#include <string>

namespace platform::window {

enum class eEventType
{
    Quit,         // the loop should end; code holds the exit code
    CloseRequest, // the close button (code 0), or SIGTERM/SIGINT (code kCloseBySignal)
    FocusGained,
    FocusLost,
    Restored,
    Minimized,
    Resized,
    MouseDown, // left button; x, y in logical pixels
    MouseMove,
    MouseUp,
    DoubleClick, // button 0 left, 1 middle, 2 right
    Other,
};

// The code of a close request that a signal made: the program ends cleanly, without asking the player.
constexpr int kCloseBySignal = 1;

struct sEvent
{
    eEventType type = eEventType::Other;
    int x = 0;
    int y = 0;
    int button = 0;
    int code = 0;
};

// Creates the window (hidden until the first SetDisplayMode) with a GL context when one can be made.
bool Create(const std::string& titleUtf8, std::string& error);
void Destroy();
bool Exists();
void SetTitle(const std::string& titleUtf8);
// The title shown; empty without a window.
std::string Title();
// Sizes the window for a mode; x, y place a windowed window, centred by the rule (screen - 2x - w) / 2.
void SetDisplayMode(int x, int y, int width, int height, bool fullscreen);
void ScreenSize(int& width, int& height);
bool IsMinimized();
bool HasGLContext();
void Raise();
// Hides the window or shows it again, as the game does around a video-mode switch in a window.
void SetVisible(bool visible);
// The system pointer over the window: the standard arrow's handle, and the pointer shown (null shows none,
// so that only what the game draws into the picture shows).
void* ArrowCursor();
void SetCursor(void* cursor);
void* CurrentCursor();

// Takes the next event, if any (injected ones first).
bool PollEvent(sEvent& event);
// Sleeps until an event is waiting (it stays queued).
void WaitEvent();
// Queues an event as if it came from the system (tests, and the quit that ends the loop).
void InjectEvent(const sEvent& event);
void PostQuit(int code);
// Drops queued injected events (tests).
void ClearInjectedEvents();

// Window pixels to logical (back-buffer) pixels, through the same letterbox the picture is presented with.
void WindowToLogical(int windowX, int windowY, int& logicalX, int& logicalY);

// For the GPU layer: makes the window's GL context current (false without one), shows the finished frame,
// and gives the drawable's size in pixels.
bool MakeGLCurrent();
void SwapGL();
void DrawableSize(int& width, int& height);

} // namespace platform::window
