#pragma once
// The graphics device over a hidden window, with a screen-space quad drawer and pixel reads.

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace graphics_test {

namespace gpu = platform::gpu;

struct sScreenVertex
{
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t kScreenFormat = kFvfPosition | kFvfDiffuse | FvfTexCoords(1);

// Screen pixels (x right, y down, texel centres on integers) to clip space.
inline cMatrix PixelProjection(int width, int height)
{
    cMatrix m;
    m._11 = 2.0F / static_cast<float>(width);
    m._22 = -2.0F / static_cast<float>(height);
    m._41 = -1.0F;
    m._42 = 1.0F;
    return m;
}

inline sVideoMode WindowMode(int width, int height)
{
    sVideoMode mode;
    mode.width = width;
    mode.height = height;
    mode.windowed = true;
    return mode;
}

// Releases the program-wide device while the GPU layer is still there (before static destructors run).
class cReleaseDevice : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (cGraphics* graphics = cGraphics::Existing()) {
            graphics->ReleaseDevice();
        }
    }
};

// The program-wide device over a hidden window, made once.
inline void CreateTestDevice(int width, int height)
{
    // The services the device leans on exist before it, so they are destroyed after it. No application
    // object: it would close the window at exit, unloading the GL driver before the leak check.
    cConfig::Instance();
    cResourceManager::Instance();
    if (!platform::window::Exists()) {
        std::string error;
        platform::window::Create("graphics test", error);
    }
    cGraphics& graphics = cGraphics::Instance();
    if (!graphics.IsDeviceCreated() && platform::window::HasGLContext()) {
        graphics.CreateDevice(WindowMode(width, height));
    }
    platform::gpu::SetFramePacing(false); // tests present many frames and must not wait for a display
}

class GraphicsTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 64;

    static void SetUpTestSuite() { CreateTestDevice(kSize, kSize); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::window::HasGLContext());
        cGraphics& graphics = Graphics();
        ASSERT_TRUE(graphics.IsDeviceCreated());
        if (graphics.BackBufferWidth() != kSize || graphics.BackBufferHeight() != kSize || graphics.IsDeviceLost()) {
            ASSERT_TRUE(graphics.Reset(WindowMode(kSize, kSize)));
        }
        graphics.SetFullViewport(false);
        UsePixelProjection(kSize, kSize);
    }

    void TearDown() override
    {
        if (Graphics().RenderTargetTop() != -1) {
            Graphics().EndFrame();
        }
    }

    static cGraphics& Graphics() { return cGraphics::Instance(); }

    static void UsePixelProjection(int width, int height)
    {
        // The view too: a camera applied by an earlier test leaves its own.
        g_transforms.view = cMatrix();
        g_transforms.projection = PixelProjection(width, height);
        g_transforms.viewProjection = g_transforms.projection;
        gpu::sRenderState& state = gpu::EditState(gpu::kStateTransforms);
        state.view = ToGpuMatrix(g_transforms.view);
        state.projection = ToGpuMatrix(g_transforms.projection);
        Graphics().SetWorldMatrix(cMatrix());
    }

    // A screen quad over pixels x0..x1-1, y0..y1-1 with texture coordinates 0..1, drawn through the quad
    // index buffer.
    void DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse = 0xFFFFFFFF)
    {
        float l = x0 - 0.5F;
        float t = y0 - 0.5F;
        float r = x1 - 0.5F;
        float b = y1 - 0.5F;
        const sScreenVertex quad[4] = {{l, t, 0.5F, diffuse, 0, 0},
                                       {r, t, 0.5F, diffuse, 1, 0},
                                       {r, b, 0.5F, diffuse, 1, 1},
                                       {l, b, 0.5F, diffuse, 0, 1}};
        m_quad.SetData(quad, 4);
        m_quad.Bind();
        Graphics().GetQuadIndexBuffer().Bind();
        Graphics().DrawIndexedTriangles(4, 2);
    }

    static std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(gpu::ReadPixels(pixels, width, height));
        return pixels.at(static_cast<std::size_t>(y * width + x));
    }

    cVertexBuffer m_quad{kScreenFormat, nullptr, 0};
};

} // namespace graphics_test
