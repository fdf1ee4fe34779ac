#pragma once
// The panel's pixel tests: a scene drawn into a 1024 x 768 frame and read back, and the mouse placed over a
// point of the world on that frame.

#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/image.h"
#include "engine/scene/object_manager.h"
#include "platform/window_point.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace panel_test {

// The red of the test's items.
constexpr std::uint32_t kRuby = 0xFFE01020;

class cPanelFrame
{
public:
    // One frame drawn and read back, top row first; saved beside the build for a look.
    void Draw(const std::string& png)
    {
        cGraphics& graphics = cGraphics::Instance();
        graphics.BeginFrame();
        cObjectManager::Instance().Render();
        EXPECT_TRUE(platform::gpu::ReadPixels(m_image.pixels, m_image.width, m_image.height));
        graphics.EndFrame();
        ASSERT_GT(m_image.width, 0);
        std::vector<std::uint8_t> file;
        if (platform::image::WritePng(m_image, file)) {
            qd7test::WriteFile(std::string(QD7_BINARY_DIR) + "/" + png, std::string(file.begin(), file.end()));
        }
    }
    // Whether the pixel at a point of the world (y up) is the items' red.
    bool RedAt(float x, float y) const
    {
        const int px = static_cast<int>(x) * m_image.width / 1024;
        const int py = static_cast<int>(768.0F - y) * m_image.height / 768;
        const std::uint32_t p = m_image.pixels[static_cast<std::size_t>(py * m_image.width + px)];
        return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }

private:
    platform::image::sImage m_image;
};

// The mouse position (y up) of the panel fixture's MoveMouse over a point of the world. The back buffer may be
// smaller than the logical screen (a window that fits the display); the mouse counts its pixels, and the window's
// letterbox maps window positions to them.
inline void MouseFor(float x, float y, float& mouseX, float& mouseY)
{
    float wx = 0.0F;
    float wy = 0.0F;
    platform_test::WindowPointFor(x * static_cast<float>(g_viewport.width) / 1024.0F,
                                  (768.0F - y) * static_cast<float>(g_viewport.height) / 768.0F, wx, wy);
    mouseX = wx;
    mouseY = 768.0F - wy;
}

} // namespace panel_test
