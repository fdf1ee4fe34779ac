/*
 * Settles the size of the back buffer and the part of it that is drawn to. ChooseDisplayMode works
 * on a copy of the request and hands it to one of two helpers: the windowed one looks only at the
 * desktop size, the full-screen one only at the listed modes. ChooseViewport is independent of
 * both and needs just the resulting size.
 */
#include "engine/graphics/video_mode.h"

#include "engine/foundation/config/property_value.h"

#include <algorithm>

// The map receives the addresses of the fields, so mode has to stay in place while the map may use
// them.
void BindVideoMode(cPropertyMap& properties, sVideoMode& mode)
{
    properties.BindProperty("video.x", &mode.x);
    properties.BindProperty("video.y", &mode.y);
    properties.BindProperty("video.height", &mode.height);
    properties.BindProperty("video.width", &mode.width);
    properties.BindProperty("video.bpp", &mode.bpp);
    properties.BindProperty("video.window", &mode.windowed);
}

namespace {

void ChooseWindowSize(sVideoMode& mode, int desktopWidth, int desktopHeight)
{
    // A headless display may report no size at all; the window then keeps the size asked for.
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        return;
    }
    if (mode.width >= desktopWidth) {
        mode.width = desktopWidth - 100;
        mode.height = mode.width * 3 / 4;
    }
    // This tests the height the step above may have just set. A 2560x1440 request on a 2560x1080
    // desktop first becomes 2460x1845, which is too tall, and then 1306x980.
    if (mode.height >= desktopHeight) {
        mode.height = desktopHeight - 100;
        mode.width = mode.height * 4 / 3;
    }
}

void ChooseFullScreenSize(sVideoMode& mode, const std::vector<platform::gpu::sDisplayMode>& modes)
{
    if (modes.empty()) {
        return;
    }
    std::vector<platform::gpu::sDisplayMode> kept;
    for (const auto& m : modes) {
        if (m.width == mode.width) {
            kept.push_back(m);
        }
    }
    // With 800x600, 1280x720 and 1280x1024 listed, a request for 1024x768 finds no such width and
    // keeps the two 1280 modes; neither is 768 high, so the taller, 1280x1024, is taken.
    if (kept.empty()) {
        int widest = std::max_element(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
                         return a.width < b.width;
                     })->width;
        for (const auto& m : modes) {
            if (m.width == widest) {
                kept.push_back(m);
            }
        }
    }
    std::vector<platform::gpu::sDisplayMode> sameHeight;
    for (const auto& m : kept) {
        if (m.height == mode.height) {
            sameHeight.push_back(m);
        }
    }
    if (sameHeight.empty()) {
        int tallest = std::max_element(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
                          return a.height < b.height;
                      })->height;
        for (const auto& m : kept) {
            if (m.height == tallest) {
                sameHeight.push_back(m);
            }
        }
    }
    // Whatever is left shares one width and one height, and the fallbacks leave at least one
    // entry, so the first will do.
    mode.width = sameHeight.front().width;
    mode.height = sameHeight.front().height;
}

} // namespace

sVideoMode ChooseDisplayMode(const sVideoMode& requested, int desktopWidth, int desktopHeight,
                             const std::vector<platform::gpu::sDisplayMode>& modes)
{
    sVideoMode mode = requested;
    if (mode.windowed) {
        ChooseWindowSize(mode, desktopWidth, desktopHeight);
    } else {
        ChooseFullScreenSize(mode, modes);
    }
    return mode;
}

platform::gpu::sViewport ChooseViewport(int backBufferWidth, int backBufferHeight, bool full, bool& pillarbox)
{
    platform::gpu::sViewport viewport{0, 0, backBufferWidth, backBufferHeight, 0.0F, 1.0F};
    pillarbox = false;
    // width / height >= 1.5, in integers.
    if (!full && backBufferHeight > 0 && 2LL * backBufferWidth >= 3LL * backBufferHeight) {
        pillarbox = true;
        // 1920x1080 passes with 3840 >= 3240 and gets width 1440 at x = 240; 1280x1024 fails with
        // 2560 < 3072 and keeps the whole buffer.
        viewport.width = backBufferHeight * 4 / 3;
        viewport.x = (backBufferWidth - viewport.width) / 2;
    }
    return viewport;
}
