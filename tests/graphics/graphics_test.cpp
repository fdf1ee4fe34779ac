// The graphics device on the headless driver: frames, the quad index buffer, render targets, resets,
// clip planes and counters.

#include "graphics_fixture.h"

#include "engine/graphics/stencil_buffer.h"
#include "engine/graphics/texture.h"

#include <cmath>

namespace graphics_test {
namespace {

// The variable exists only for its initialiser, which registers the environment before main runs.
// GoogleTest takes ownership of the object and calls its TearDown once, after the last test, so
// the device is released while the GPU layer still stands.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

// Checks that each sampled quad owns six indices, two triangles in the order 0, 1, 2 and 2, 3, 0,
// counted from four times the quad's number. The indices are 16 bits wide, so that base starts
// over at 0 once the quads have used up 65536 vertices.
TEST_F(GraphicsTest, QuadIndexBufferWrapsAtQuad16384)
{
    cIndexBuffer& quads = Graphics().GetQuadIndexBuffer();
    ASSERT_EQ(quads.GetCount(), kQuadIndexCount);
    struct sCase
    {
        std::uint32_t quad;
        std::uint16_t base;
    };
    // Quad 16383 starts at 4 * 16383 = 65532 and ends on 65535, the largest 16-bit index. Quad
    // 16384 would start at 65536, which wraps to 0. Quad 29999 is 13615 quads past the wrap, so
    // its base is 4 * 13615 = 54460.
    const sCase cases[] = {{0, 0}, {1, 4}, {16383, 65532}, {16384, 0}, {29999, static_cast<std::uint16_t>(4 * 13615)}};
    for (const sCase& c : cases) {
        std::uint16_t* at = quads.Lock(c.quad * 6, 6);
        ASSERT_NE(at, nullptr);
        const std::uint16_t b = c.base;
        const std::vector<std::uint16_t> expected = {b,
                                                     static_cast<std::uint16_t>(b + 1),
                                                     static_cast<std::uint16_t>(b + 2),
                                                     static_cast<std::uint16_t>(b + 2),
                                                     static_cast<std::uint16_t>(b + 3),
                                                     b};
        EXPECT_EQ(std::vector<std::uint16_t>(at, at + 6), expected) << "quad " << c.quad;
        quads.Unlock();
    }
}

TEST_F(GraphicsTest, FrameClearsToOpaqueBlackAndDrawsTexturedBlendedQuads)
{
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    EXPECT_EQ(Pixel(3, 3), 0xFF000000U);
    graphics.ClearScreen(0xFF204060);
    cTexture texture(2, 2, kTextureFormatA8R8G8B8, kPoolManaged, false);
    const std::uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    std::uint8_t* bytes = texture.GetTexture()->Lock();
    ASSERT_NE(bytes, nullptr);
    // Each row is two texels of four bytes. The rows are copied one by one because the pitch of
    // the locked texture may be more than 8 bytes.
    std::memcpy(bytes, texels, 8);
    std::memcpy(bytes + texture.GetTexture()->Pitch(), texels + 2, 8);
    texture.GetTexture()->Unlock();
    // Without filtering each texel fills exactly one pixel of the 2 x 2 quad, so exact colours can
    // be compared. The filter stays set on the shared device, which is why linear is put back at
    // the end.
    graphics.SetTextureFilter(kTextureFilterNone);
    texture.Bind(0);
    DrawQuad(8, 8, 10, 10);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000U);
    EXPECT_EQ(Pixel(9, 8), 0xFF00FF00U);
    EXPECT_EQ(Pixel(8, 9), 0xFF0000FFU);
    // Half-transparent white over the clear colour.
    std::uint32_t blended = Pixel(9, 9);
    // Red is 0x20 = 32 under 255 at alpha 0x80, about half, which gives 143; blue is 0x60 = 96 and
    // gives 175. The tolerance of 2 covers rounding, and 0x80 being slightly more than half of
    // 255.
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), (0x20 + 0xFF) / 2, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), (0x60 + 0xFF) / 2, 2);
    EXPECT_EQ(Pixel(12, 12), 0xFF204060U);
    // The clears and the pixel reads add nothing to the counters; only the one quad with its two
    // triangles does.
    EXPECT_EQ(g_drawCallCount, 1);
    EXPECT_EQ(g_triangleCount, 2);
    graphics.EndFrame();
    graphics.SetTextureFilter(kTextureFilterLinear);
}

TEST_F(GraphicsTest, CountersCountPlainDrawsButNotColouredOnes)
{
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    m_quad.Bind();
    // A draw of no triangles still counts as a draw call, so the two counters can be checked apart
    // from each other.
    graphics.DrawTriangles(0, 0);
    EXPECT_EQ(g_drawCallCount, 1);
    EXPECT_EQ(g_triangleCount, 0);
    sColor red{1, 0, 0, 1};
    graphics.DrawColoredTriangles(0, 0, red);
    EXPECT_EQ(g_drawCallCount, 1);
    // The colour reaches the pipeline as the texture factor, packed with alpha in the top byte:
    // opaque red is 0xFFFF0000.
    EXPECT_EQ(gpu::State().textureFactor, 0xFFFF0000U);
    graphics.EndFrame();
    graphics.BeginFrame();
    EXPECT_EQ(g_drawCallCount, 0);
    graphics.EndFrame();
}

// Each depth of the stack keeps its own texture across frames. Two targets are filled with
// different colours in one frame, then pushed again in the next to show that the same textures
// come back with their pixels.
TEST_F(GraphicsTest, RenderTargetStackReusesItsTexturesAndFillsNewOnes)
{
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.PushRenderTarget();
    graphics.ClearScreen(0xFFFF0000);
    graphics.PushRenderTarget();
    graphics.ClearScreen(0xFF00FF00);
    // Targets come off in reverse order, so the green one is returned first. Popping an empty
    // stack gives null, and a null render target means the back buffer.
    cTexture* second = graphics.PopRenderTarget();
    cTexture* first = graphics.PopRenderTarget();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(graphics.PopRenderTarget(), nullptr);
    EXPECT_EQ(gpu::RenderTarget(), nullptr);
    graphics.EndFrame();

    graphics.BeginFrame();
    graphics.PushRenderTarget();
    EXPECT_EQ(gpu::RenderTarget(), first->GetTexture());
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000U); // kept its content
    graphics.PushRenderTarget();
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00U);
    graphics.PushRenderTarget();
    // The device is shared by all tests of the program, so the exact count holds only while
    // nothing run earlier has left a deeper stack behind.
    EXPECT_EQ(graphics.RenderTargetCount(), 3U);
    EXPECT_EQ(Pixel(5, 5), 0x00303030U); // the one new texture
    EXPECT_EQ(graphics.PopRenderTarget()->GetDesc().width, kSize);
    EXPECT_EQ(gpu::RenderTarget(), second->GetTexture());
    // Two still pushed: the frame's end returns drawing to the back buffer.
    graphics.EndFrame();
    EXPECT_EQ(graphics.RenderTargetTop(), -1);
    EXPECT_EQ(gpu::RenderTarget(), nullptr);
}

// A device object that counts its notifications, so tests can see whether a reset reached the
// device's list and in which order the two calls came.
class cCountingObject : public cDirectXGraphicsObject
{
public:
    cCountingObject() { DeviceObjectListAdd(this); }
    void OnDeviceLost() override { ++lost; }
    void OnDeviceReset() override
    {
        ++reset;
        // Compared after the increment: a loss followed by a reset gives 1 == 1, while a reset
        // with no loss before it gives 0 == 1 and leaves the flag false.
        resetAfterLost = lost == reset;
    }
    int lost = 0;
    int reset = 0;
    bool resetAfterLost = false;
};

// A reset treats resources differently: a dynamic vertex buffer keeps its count and gets a buffer
// but loses its contents, a fixed one keeps its data, and a stencil buffer gets a surface again at
// its old size.
TEST_F(GraphicsTest, ResetInTheMiddleOfARunTellsEveryDeviceObjectAndDrawingGoesOn)
{
    cGraphics& graphics = Graphics();
    cCountingObject counter;
    cVertexBuffer dynamic(kScreenFormat, nullptr, 0);
    dynamic.SetDynamic(true);
    const sScreenVertex v[3] = {};
    dynamic.SetData(v, 3);
    cVertexBuffer fixed(kFvfPosition, nullptr, 0);
    const float position[3] = {1, 2, 3};
    fixed.SetData(position, 1);
    cStencilBuffer stencil;
    graphics.BeginFrame();
    // Pushing once makes sure the stack holds a texture before the reset, even when this test runs
    // alone, so there is one to make again at the new size.
    graphics.PushRenderTarget();
    graphics.PopRenderTarget();
    graphics.EndFrame();
    ASSERT_TRUE(stencil.HasSurface());

    // The device is left at 96 x 80 when the test ends; the fixture's SetUp brings it back to 64 x
    // 64 for the next one.
    ASSERT_TRUE(graphics.Reset(WindowMode(96, 80)));
    EXPECT_EQ(counter.lost, 1);
    EXPECT_EQ(counter.reset, 1);
    EXPECT_TRUE(counter.resetAfterLost);
    EXPECT_TRUE(dynamic.IsContentsLost());
    EXPECT_EQ(dynamic.GetCount(), 3U);
    EXPECT_NE(dynamic.GetBuffer(), nullptr);
    EXPECT_FALSE(fixed.IsContentsLost());
    auto* kept = reinterpret_cast<float*>(fixed.Lock(0, 0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept[2], 3.0F);
    fixed.Unlock();
    EXPECT_TRUE(stencil.HasSurface());
    EXPECT_EQ(stencil.GetWidth(), kSize); // the size it was built with
    EXPECT_EQ(graphics.BackBufferWidth(), 96);
    EXPECT_EQ(gpu::BackBufferHeight(), 80);

    // The render-target stack was made again at the new size, and drawing works.
    UsePixelProjection(96, 80);
    graphics.BeginFrame();
    graphics.PushRenderTarget();
    EXPECT_EQ(gpu::RenderTarget()->Width(), 96);
    stencil.Bind();
    graphics.ClearScreen(0xFF000000);
    cStencilBuffer::RestoreDeviceSurface();
    graphics.PopRenderTarget();
    graphics.EnableLighting(false);
    // The quad covers columns 90 to 93 and rows 70 to 75, outside the former 64 x 64 buffer. Under
    // SetUp's projection column 91 would map to 2 * 91 / 64 - 1 = 1.84 in clip space and be cut
    // away.
    DrawQuad(90, 70, 94, 76, 0xFF00FF00);
    EXPECT_EQ(Pixel(91, 72), 0xFF00FF00U);
    EXPECT_EQ(Pixel(80, 72), 0xFF000000U);
    graphics.EndFrame();
}

// A failed reset sends the loss but not the reset, and empties the render-target stack even though
// a target was pushed. Device objects hear of the reset only when a later one succeeds.
TEST_F(GraphicsTest, ARefusedResetLeavesTheDeviceLostUntilAGoodOne)
{
    cGraphics& graphics = Graphics();
    cCountingObject counter;
    graphics.BeginFrame();
    graphics.PushRenderTarget();
    sVideoMode huge;
    huge.width = 60000;
    huge.height = 60000;
    huge.windowed = false; // no listed mode changes the size on a headless display
    EXPECT_FALSE(graphics.Reset(huge));
    EXPECT_EQ(graphics.RenderTargetTop(), -1);
    EXPECT_TRUE(graphics.IsDeviceLost());
    EXPECT_EQ(counter.lost, 1);
    EXPECT_EQ(counter.reset, 0);
    graphics.OnDeviceCheck(true); // retries the same mode, which fails again
    EXPECT_TRUE(graphics.IsDeviceLost());
    EXPECT_TRUE(graphics.Reset(WindowMode(kSize, kSize)));
    EXPECT_FALSE(graphics.IsDeviceLost());
    EXPECT_EQ(counter.reset, 1);
    EXPECT_TRUE(gpu::State().depthTest);
}

TEST_F(GraphicsTest, WideBackBufferIsPillarboxedAfterReset)
{
    cGraphics& graphics = Graphics();
    sVideoMode wide;
    wide.width = 1280;
    wide.height = 720;
    wide.windowed = false;
    if (!gpu::DisplayModes().empty()) {
        GTEST_SKIP() << "the display lists modes; the size would follow them";
    }
    // A 4:3 picture 720 high is 960 wide, which leaves (1280 - 960) / 2 = 160 columns on each
    // side; its right edge is at 160 + 960 = 1120.
    ASSERT_TRUE(graphics.Reset(wide));
    EXPECT_TRUE(graphics.IsPillarbox());
    EXPECT_EQ(g_viewport.x, 160);
    EXPECT_EQ(g_viewport.width, 960);
    graphics.BeginFrame();
    cAxisAlignedBox box = graphics.GetViewportBox();
    EXPECT_EQ(box.min.x, 160.0F);
    EXPECT_EQ(box.max.x, 1120.0F);
    EXPECT_EQ(box.max.y, 720.0F);
    // A target's picture is drawn over the whole target; what comes after goes back to the letterbox.
    graphics.PushRenderTarget();
    graphics.PopRenderTarget();
    EXPECT_EQ(gpu::Viewport().width, 1280);
    graphics.RestoreScreenViewport();
    EXPECT_EQ(gpu::Viewport().x, 160);
    EXPECT_EQ(gpu::Viewport().width, 960);
    graphics.EndFrame();
    // The switch takes effect at once, without another reset.
    graphics.SetFullViewport(true);
    EXPECT_FALSE(graphics.IsPillarbox());
    EXPECT_EQ(g_viewport.width, 1280);
    graphics.SetFullViewport(false);
}

// A box with no depth is the hard case: a side plane built from its corners alone could get a
// zero-length normal, and normalising that gives values that are not finite.
TEST_F(GraphicsTest, ClipPlanesOfAFlatBoxAreFiniteAndCutAtItsSides)
{
    cAxisAlignedBox flat = cAxisAlignedBox::FromPoints(cVector3d(16, 20, 0), cVector3d(40, 44, 0));
    auto planes = BoxClipPlanes(flat);
    for (const auto& p : planes) {
        EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d));
        EXPECT_FLOAT_EQ(std::hypot(p.a, p.b, p.c), 1.0F);
    }
    // Inside: every plane keeps the centre; each side's plane drops a point just beyond it.
    auto keeps = [](const gpu::sPlane& p, float x, float y) { return p.a * x + p.b * y + p.d >= 0; };
    for (const auto& p : planes) {
        EXPECT_TRUE(keeps(p, 28, 32));
    }
    // The planes come in the order top, right, bottom, left. Each point lies one unit outside one
    // side of the box, which spans 16 to 40 across and 20 to 44 down.
    EXPECT_FALSE(keeps(planes[0], 28, 19));
    EXPECT_FALSE(keeps(planes[1], 41, 32));
    EXPECT_FALSE(keeps(planes[2], 28, 45));
    EXPECT_FALSE(keeps(planes[3], 15, 32));

    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.EnableLighting(false);
    graphics.SetClipRect(true, flat);
    EXPECT_TRUE(graphics.IsClipEnabled());
    EXPECT_EQ(gpu::State().clipPlaneMask, 15U);
    DrawQuad(0, 0, kSize, kSize, 0xFFFFFFFF);
    // Pixel centres are on integers, so this pixel lies exactly on the top and left planes, at
    // distance 0, and is kept. The dropped pixels are tested about two away from the edges.
    EXPECT_EQ(Pixel(16, 20), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(39, 43), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(14, 30), 0xFF000000U);
    EXPECT_EQ(Pixel(42, 30), 0xFF000000U);
    EXPECT_EQ(Pixel(30, 18), 0xFF000000U);
    EXPECT_EQ(Pixel(30, 46), 0xFF000000U);
    graphics.EnableClipPlanes(false, false);
    EXPECT_EQ(gpu::State().clipPlaneMask, 0U);
    graphics.SetClipRect(false, flat);
    graphics.EndFrame();
}

TEST_F(GraphicsTest, ClipSpacePlanesKeepWhatTheWorldPlanesKeep)
{
    cMatrix viewProjection = PixelProjection(kSize, kSize);
    cAxisAlignedBox box = cAxisAlignedBox::FromPoints(cVector3d(10, 10, 0), cVector3d(20, 30, 0));
    for (const auto& world : BoxClipPlanes(box)) {
        gpu::sPlane clip = TransformPlane(world, viewProjection);
        // One point is inside, one is left of the box, and one is beyond its right and bottom
        // sides. None lies on a plane, so rounding cannot flip a sign.
        for (cVector3d p : {cVector3d(15, 20, 0), cVector3d(5, 20, 0), cVector3d(25, 35, 0)}) {
            cVector3d q = TransformPoint(p, viewProjection);
            float inWorld = world.a * p.x + world.b * p.y + world.c * p.z + world.d;
            float inClip = clip.a * q.x + clip.b * q.y + clip.c * q.z + clip.d;
            // Only the signs are compared, since they alone decide which side is kept.
            EXPECT_EQ(inWorld >= 0, inClip >= 0);
        }
    }
}

// Channels are scaled by 255 and cut, not rounded: 0.1 gives 25.5 and so 25 = 0x19, 0.5 gives 127
// = 0x7F, and 0.999 gives 254 = 0xFE. The first argument lands in the top byte.
TEST_F(GraphicsTest, PackColorTruncatesEachChannel)
{
    EXPECT_EQ(PackColor(1, 1, 1, 1), 0xFFFFFFFFU);
    EXPECT_EQ(PackColor(0.1F, 0.1F, 0.1F, 0.1F), 0x19191919U);
    EXPECT_EQ(PackColor(0.5F, 1, 0, 0.999F), 0x7FFF00FEU);
}

} // namespace
} // namespace graphics_test
