#pragma once
// The video mode the game asks for, and the rules that turn it into a back-buffer size and a viewport.

#include "engine/platform/gpu/device.h"

#include <vector>

class cPropertyMap;

struct sVideoMode
{
    int x = 0; // window left
    int y = 0; // window top
    int height = 768;
    int width = 1024;
    int bpp = 32;
    bool windowed = false;
    bool operator==(const sVideoMode&) const = default;
};

// Binds the fields to video.x, video.y, video.width, video.height, video.bpp and video.window; a value the
// configuration holds already wins over the field's default.
void BindVideoMode(cPropertyMap& properties, sVideoMode& mode);

// The requested mode with the size the back buffer gets. A window that does not fit the desktop shrinks to
// 100 pixels less than it at 4:3; full screen takes the listed mode of the requested width (else the widest)
// and height (else the tallest at that width). Without a desktop size or a listed mode the size stays.
sVideoMode ChooseDisplayMode(const sVideoMode& requested, int desktopWidth, int desktopHeight,
                             const std::vector<platform::gpu::sDisplayMode>& modes);

// The viewport for a back buffer: the whole of it when full is set or the buffer is narrower than 3:2,
// otherwise a centred 4:3 pillarbox of the full height.
platform::gpu::sViewport ChooseViewport(int backBufferWidth, int backBufferHeight, bool full, bool& pillarbox);
