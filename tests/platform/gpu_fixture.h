#pragma once
// A device over a hidden window, with helpers that draw screen-space quads and read pixels back.

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gpu_test {

namespace gpu = platform::gpu;

struct sVertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t diffuse;
    float u, v;
};

inline std::uint32_t VertexFlags()
{
    return gpu::kVertexPosition | gpu::kVertexNormal | gpu::kVertexDiffuse | gpu::VertexTexCoords(1);
}

// Maps screen pixels (x right, y down, texel centres on integers) to clip space, as screen drawing does.
inline gpu::sMatrix PixelProjection(int width, int height)
{
    gpu::sMatrix m;
    m.At(0, 0) = 2.0F / static_cast<float>(width);
    m.At(1, 1) = -2.0F / static_cast<float>(height);
    m.At(3, 0) = -1.0F;
    m.At(3, 1) = 1.0F;
    return m;
}

class GpuTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    // One window for the suite: making a GL context is the slow part.
    static void SetUpTestSuite()
    {
        std::string error;
        platform::window::Create("gpu test", error);
    }

    // The window stays until the process ends: closing it unloads the GL driver, whose leftover blocks
    // could then no longer be told apart from ours by the leak checker.

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(platform::window::HasGLContext());
        ASSERT_TRUE(gpu::Create(kWidth, kHeight, error)) << error;
        gpu::SetFramePacing(false);
        gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
        s.lighting = false;
        // Stage 0 as the engine sets it up: texture times vertex colour, alpha too.
        s.stages[0].colorArg2 = gpu::eStageArg::Diffuse;
        s.stages[0].alphaOp = gpu::eStageOp::Modulate;
        s.stages[0].alphaArg2 = gpu::eStageArg::Diffuse;
        s.projection = PixelProjection(kWidth, kHeight);
        m_vertices = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(VertexFlags()));
    }

    void TearDown() override
    {
        m_vertices.reset();
        gpu::Destroy();
    }

    // A clockwise screen quad covering pixels x0..x1-1, y0..y1-1, texture coordinates 0..1.
    void DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t diffuse = 0xFFFFFFFF, float z = 0.5F)
    {
        float l = x0 - 0.5F;
        float t = y0 - 0.5F;
        float r = x1 - 0.5F;
        float b = y1 - 0.5F;
        sVertex quad[6] = {
            {l, t, z, 0, 0, -1, diffuse, 0, 0}, {r, t, z, 0, 0, -1, diffuse, 1, 0}, {r, b, z, 0, 0, -1, diffuse, 1, 1},
            {l, t, z, 0, 0, -1, diffuse, 0, 0}, {r, b, z, 0, 0, -1, diffuse, 1, 1}, {l, b, z, 0, 0, -1, diffuse, 0, 1},
        };
        m_vertices->SetData(quad, 6);
        gpu::SetVertexBuffer(m_vertices);
        gpu::DrawTriangles(0, 2);
    }

    std::vector<std::uint32_t> Read(int& width, int& height)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(gpu::ReadPixels(pixels, width, height));
        return pixels;
    }

    std::uint32_t Pixel(int x, int y)
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels = Read(width, height);
        return pixels.at(static_cast<std::size_t>(y * width + x));
    }

    std::shared_ptr<gpu::cGpuTexture> SolidTexture(std::uint32_t argb, gpu::eFormat format = gpu::eFormat::A8R8G8B8)
    {
        auto texture = gpu::cGpuTexture::Create(4, 4, format);
        texture->Fill(argb);
        return texture;
    }

    std::shared_ptr<gpu::cGpuVertexBuffer> m_vertices;
};

// Channel-wise comparison with a tolerance, for results that pass through float maths.
inline ::testing::AssertionResult NearColor(std::uint32_t actual, std::uint32_t expected, int tolerance = 1)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "got %08X, expected %08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace gpu_test
