#pragma once
// Where to put the mouse in the window for a point of the back buffer, through the window's letterbox.

#include "engine/platform/window.h"

namespace platform_test {

// The window position that the window's letterbox maps to the back-buffer point (x, y), y down.
inline void WindowPointFor(float x, float y, float& windowX, float& windowY)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    platform::window::WindowToLogical(0, 0, x0, y0);
    platform::window::WindowToLogical(1000, 1000, x1, y1);
    windowX = x1 == x0 ? x : (x - static_cast<float>(x0)) * 1000.0F / static_cast<float>(x1 - x0);
    windowY = y1 == y0 ? y : (y - static_cast<float>(y0)) * 1000.0F / static_cast<float>(y1 - y0);
}

} // namespace platform_test
