#include "engine/platform/window.h"

#include "engine/platform/gpu/device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace platform::window {
namespace {
SDL_Window* g_window = nullptr;
void* g_cursor = nullptr;
SDL_GLContext g_context = nullptr;
bool g_shown = false;
int g_logicalWidth = 1024;
int g_logicalHeight = 768;
std::mutex g_queueMutex;
std::deque<sEvent> g_injected;

bool TakeInjected(sEvent& event)
{
    std::lock_guard lock(g_queueMutex);
    if (g_injected.empty()) {
        return false;
    }
    event = g_injected.front();
    g_injected.pop_front();
    return true;
}

bool HasInjected()
{
    std::lock_guard lock(g_queueMutex);
    return !g_injected.empty();
}

// Converts one SDL event; false for events the window does not report.
bool Convert(const SDL_Event& in, sEvent& out)
{
    out = sEvent{};
    switch (in.type) {
    case SDL_QUIT:
        // Only SIGTERM, SIGINT or the session's end: the last window closing sends no quit (the hint above).
        out.type = eEventType::CloseRequest;
        out.code = kCloseBySignal;
        return true;
    case SDL_WINDOWEVENT:
        switch (in.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.type = eEventType::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = eEventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = eEventType::FocusLost;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = eEventType::Restored;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = eEventType::Minimized;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = eEventType::Resized;
            out.x = in.window.data1;
            out.y = in.window.data2;
            return true;
        default:
            out.type = eEventType::Other;
            return true;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = in.button.button == SDL_BUTTON_LEFT     ? 0
                     : in.button.button == SDL_BUTTON_MIDDLE ? 1
                     : in.button.button == SDL_BUTTON_RIGHT  ? 2
                                                             : -1;
        WindowToLogical(in.button.x, in.button.y, out.x, out.y);
        if (in.type == SDL_MOUSEBUTTONDOWN && in.button.clicks == 2 && button >= 0) {
            out.type = eEventType::DoubleClick;
            out.button = button;
            return true;
        }
        if (button != 0) {
            out.type = eEventType::Other;
            return true;
        }
        out.type = in.type == SDL_MOUSEBUTTONDOWN ? eEventType::MouseDown : eEventType::MouseUp;
        return true;
    }
    case SDL_MOUSEMOTION:
        out.type = eEventType::MouseMove;
        WindowToLogical(in.motion.x, in.motion.y, out.x, out.y);
        return true;
    default:
        out.type = eEventType::Other;
        return true;
    }
}
} // namespace

bool Create(const std::string& titleUtf8, std::string& error)
{
    if (g_window != nullptr) {
        return true;
    }
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    g_window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g_logicalWidth,
                                g_logicalHeight, flags);
    if (g_window == nullptr) {
        // Some drivers offer no GL at all; a window without drawing still runs the game's logic.
        g_window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g_logicalWidth,
                                    g_logicalHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    }
    if (g_window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if ((SDL_GetWindowFlags(g_window) & SDL_WINDOW_OPENGL) != 0) {
        g_context = SDL_GL_CreateContext(g_window);
        if (g_context != nullptr) {
            // One more hold on the GL library, never given back: closing the window would otherwise unload
            // the driver before exit, leaving the blocks its shader compiler keeps unreachable to the leak
            // checker.
            static const bool s_driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
            (void)s_driverHeld;
            SDL_GL_SetSwapInterval(1);
        } else {
            error = SDL_GetError();
        }
    }
    g_shown = false;
    return true;
}

void Destroy()
{
    if (g_context != nullptr) {
        SDL_GL_DeleteContext(g_context);
        g_context = nullptr;
    }
    if (g_window != nullptr) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    g_shown = false;
}

bool Exists()
{
    return g_window != nullptr;
}

void SetTitle(const std::string& titleUtf8)
{
    if (g_window != nullptr) {
        SDL_SetWindowTitle(g_window, titleUtf8.c_str());
    }
}

std::string Title()
{
    return g_window != nullptr ? std::string(SDL_GetWindowTitle(g_window)) : std::string();
}

void SetDisplayMode(int x, int y, int width, int height, bool fullscreen)
{
    g_logicalWidth = std::max(1, width);
    g_logicalHeight = std::max(1, height);
    if (g_window == nullptr) {
        return;
    }
    if (fullscreen) {
        // The full-screen state is a request to the window manager; where none honours it (a bare X server)
        // the window would keep its windowed place and size while SDL reports the desktop's, and the picture
        // would be drawn beside the mouse. Covering the desktop first makes both agree either way.
        int screenWidth = 0;
        int screenHeight = 0;
        ScreenSize(screenWidth, screenHeight);
        SDL_SetWindowPosition(g_window, 0, 0);
        SDL_SetWindowSize(g_window, std::max(1, screenWidth), std::max(1, screenHeight));
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(g_window, 0);
        int screenWidth = 0;
        int screenHeight = 0;
        ScreenSize(screenWidth, screenHeight);
        SDL_SetWindowSize(g_window, g_logicalWidth, g_logicalHeight);
        int left = (screenWidth - x - (x + g_logicalWidth)) / 2;
        int top = (screenHeight - y - (y + g_logicalHeight)) / 2;
        SDL_SetWindowPosition(g_window, std::max(0, left), std::max(0, top));
    }
    if (!g_shown) {
        SDL_ShowWindow(g_window);
        g_shown = true;
    }
}

void ScreenSize(int& width, int& height)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = g_logicalWidth;
        height = g_logicalHeight;
    }
}

bool IsMinimized()
{
    return g_window != nullptr && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool HasGLContext()
{
    return g_context != nullptr;
}

void Raise()
{
    if (g_window != nullptr) {
        SDL_RaiseWindow(g_window);
    }
}

void SetVisible(bool visible)
{
    if (g_window == nullptr) {
        return;
    }
    if (visible) {
        SDL_ShowWindow(g_window);
    } else {
        SDL_HideWindow(g_window);
    }
}

void* ArrowCursor()
{
    // SDL's default pointer is the arrow; the handle only has to differ from none.
    static char arrow = 0;
    return &arrow;
}

void SetCursor(void* cursor)
{
    g_cursor = cursor;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(cursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    }
}

void* CurrentCursor()
{
    return g_cursor;
}

bool PollEvent(sEvent& event)
{
    if (TakeInjected(event)) {
        return true;
    }
    if (g_window == nullptr) {
        return false;
    }
    SDL_Event raw;
    while (SDL_PollEvent(&raw) != 0) {
        if (Convert(raw, event)) {
            return true;
        }
    }
    return false;
}

void WaitEvent()
{
    if (HasInjected() || g_window == nullptr) {
        return;
    }
    // Waiting in short slices lets events injected from other threads end the wait too.
    while (!HasInjected()) {
        if (SDL_WaitEventTimeout(nullptr, 50) != 0) {
            return;
        }
    }
}

void InjectEvent(const sEvent& event)
{
    std::lock_guard lock(g_queueMutex);
    g_injected.push_back(event);
}

void PostQuit(int code)
{
    sEvent event;
    event.type = eEventType::Quit;
    event.code = code;
    InjectEvent(event);
}

void ClearInjectedEvents()
{
    std::lock_guard lock(g_queueMutex);
    g_injected.clear();
}

void WindowToLogical(int windowX, int windowY, int& logicalX, int& logicalY)
{
    // One rule for every layer: a logical pixel is a back-buffer pixel. Presenting scales the back buffer into
    // the drawable by gpu::FitRect, and the mouse goes back through that same rectangle, so the position the
    // input manager reports is the back-buffer pixel under the mouse. The cursor camera spans the back
    // buffer and picks through the viewport it draws with, so whatever is drawn at the picked point (the
    // cursor, or anything picked through the root camera) lands under the mouse, pillarbox or not.
    int pictureWidth = g_logicalWidth;
    int pictureHeight = g_logicalHeight;
    if (gpu::IsCreated() && gpu::BackBufferWidth() > 0 && gpu::BackBufferHeight() > 0) {
        pictureWidth = gpu::BackBufferWidth();
        pictureHeight = gpu::BackBufferHeight();
    }
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (g_window != nullptr) {
        SDL_GetWindowSize(g_window, &width, &height);
        DrawableSize(drawableWidth, drawableHeight);
    }
    if (width <= 0 || height <= 0) {
        logicalX = windowX;
        logicalY = windowY;
        return;
    }
    // Mouse positions come in window units, which high-density displays scale against drawable pixels.
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        drawableWidth = width;
        drawableHeight = height;
    }
    gpu::sViewport picture = gpu::FitRect(pictureWidth, pictureHeight, drawableWidth, drawableHeight);
    // The back-buffer pixel that shows at the centre of the window pixel under the mouse.
    double drawableX = (windowX + 0.5) * drawableWidth / width;
    double drawableY = (windowY + 0.5) * drawableHeight / height;
    logicalX = static_cast<int>(std::floor((drawableX - picture.x) * pictureWidth / std::max(1, picture.width)));
    logicalY = static_cast<int>(std::floor((drawableY - picture.y) * pictureHeight / std::max(1, picture.height)));
}

bool MakeGLCurrent()
{
    return g_window != nullptr && g_context != nullptr && SDL_GL_MakeCurrent(g_window, g_context) == 0;
}

void SwapGL()
{
    if (g_window != nullptr && g_context != nullptr) {
        SDL_GL_SwapWindow(g_window);
    }
}

void DrawableSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (g_window != nullptr) {
        SDL_GL_GetDrawableSize(g_window, &width, &height);
    }
}

} // namespace platform::window
