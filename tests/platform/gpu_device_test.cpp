// Device-level behaviour: presenting, display modes, clip-space planes, objects made on other threads.

#include "gpu_fixture.h"

#include <thread>

namespace gpu_test {
namespace {

TEST(GpuFitTest, PictureKeepsItsAspectRatioWithBlackMargins)
{
    struct sCase
    {
        int contentWidth, contentHeight, windowWidth, windowHeight;
        gpu::sViewport expected;
    };
    const sCase cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768, 0, 1}},
        {1024, 768, 1280, 720, {160, 0, 960, 720, 0, 1}},
        {1024, 768, 1024, 1024, {0, 128, 1024, 768, 0, 1}},
        {64, 64, 1024, 768, {128, 0, 768, 768, 0, 1}},
        {1024, 768, 0, 0, {0, 0, 0, 0, 0, 1}},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(gpu::FitRect(c.contentWidth, c.contentHeight, c.windowWidth, c.windowHeight), c.expected)
            << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(GpuPacingTest, PresentsKeepOneRefreshPerFrameWhereTheSwapDoesNotWait)
{
    namespace internal = platform::gpu::internal;
    using ms = std::chrono::milliseconds;
    const std::chrono::nanoseconds period = ms(16);
    const internal::Clock::time_point t0 = internal::Clock::time_point{} + std::chrono::seconds(100);
    struct sCase
    {
        const char* name;
        bool pacing;
        ms due;       // when the present was due, from t0
        ms swapStart; // from t0
        ms now;       // the swap returned, from t0
        int sleepTo;  // ms from t0, or -1 for no sleep
        ms nextDue;
    };
    const sCase cases[] = {
        {"pacing off", false, ms(16), ms(0), ms(1), -1, ms(17)},
        {"an immediate swap, early", true, ms(16), ms(0), ms(1), 16, ms(32)},
        {"the swap waited", true, ms(16), ms(0), ms(10), -1, ms(26)},
        {"a little early is left alone", true, ms(16), ms(13), ms(13), -1, ms(32)},
        {"late by less than a refresh keeps the cadence", true, ms(16), ms(20), ms(20), -1, ms(32)},
        {"late by a refresh starts again", true, ms(16), ms(33), ms(33), -1, ms(49)},
    };
    for (const sCase& c : cases) {
        internal::sPacing last;
        last.nextPresent = t0 + c.due;
        internal::sPacing next = internal::Pace(last, c.pacing, period, t0 + c.swapStart, t0 + c.now);
        EXPECT_EQ(next.sleepUntil.has_value(), c.sleepTo >= 0) << c.name;
        if (c.sleepTo >= 0 && next.sleepUntil) {
            EXPECT_EQ(*next.sleepUntil, t0 + ms(c.sleepTo)) << c.name;
        }
        EXPECT_EQ(next.nextPresent, t0 + c.nextDue) << c.name;
    }
    // The first present has nothing to wait for.
    EXPECT_FALSE(internal::Pace({}, true, period, t0, t0).sleepUntil.has_value());

    // Sixty frames of 5 ms work and swaps that return at once take sixty refreshes, not sixty times 5 ms.
    internal::sPacing pacing;
    internal::Clock::time_point now = t0;
    for (int frame = 0; frame < 60; ++frame) {
        now += ms(5);
        pacing = internal::Pace(pacing, true, period, now, now);
        if (pacing.sleepUntil) {
            now = *pacing.sleepUntil;
        }
    }
    EXPECT_GE(now - t0, 59 * period);
    EXPECT_LE(now - t0, 61 * period);
}

TEST_F(GpuTest, DisplayModesAreDistinctAndPresentingWorks)
{
    std::vector<gpu::sDisplayMode> modes = gpu::DisplayModes();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_GT(modes[i].width, 0);
        for (std::size_t j = i + 1; j < modes.size(); ++j) {
            EXPECT_FALSE(modes[i] == modes[j]);
        }
    }
    gpu::BeginFrame();
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF00FF00);
    gpu::Present();
    // Presenting leaves the back buffer's content and the drawing state usable.
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00U);
    DrawQuad(0, 0, 4, 4, 0xFFFF0000);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000U);
}

TEST_F(GpuTest, BackBufferClearsKeepTheirOrderWithTargetsSharingItsDepth)
{
    // The back buffer's clears wait for the next use of what they clear. A target without a depth surface of its
    // own draws with the back buffer's: its clear comes after the back buffer's, whatever the target's size.
    for (int side : {64, 32}) {
        auto target = gpu::cGpuTexture::Create(side, side, gpu::eFormat::A8R8G8B8, true);
        target->Fill(0xFF0000FF);
        gpu::SetViewport({0, 0, kWidth, kHeight, 0, 1});
        gpu::Clear(gpu::kClearColor | gpu::kClearDepth | gpu::kClearStencil, 0xFFFF0000, 1.0F);
        gpu::SetRenderTarget(target);
        gpu::EditState(gpu::kStateAll).projection = PixelProjection(side, side);
        gpu::Clear(gpu::kClearDepth, 0, 0.0F); // nothing passes a less-or-equal test now
        DrawQuad(0, 0, 16, 16, 0xFF00FF00);
        EXPECT_EQ(Pixel(4, 4), 0xFF0000FFU) << side;
        gpu::SetRenderTarget(nullptr);
        EXPECT_EQ(Pixel(4, 4), 0xFFFF0000U) << side; // the back buffer's waiting colour clear was carried out
        gpu::EditState(gpu::kStateAll).projection = PixelProjection(kWidth, kHeight);
        DrawQuad(0, 0, 16, 16, 0xFF00FF00);
        DrawQuad(40, 40, 48, 48, 0xFF00FF00);
        EXPECT_EQ(Pixel(4, 4), 0xFFFF0000U) << side;                              // depth 0 from the target's clear
        EXPECT_EQ(Pixel(44, 44), side == 64 ? 0xFFFF0000U : 0xFF00FF00U) << side; // beyond it, the back buffer's 1
        // A clear covered by the next one is dropped; a partial one is kept under it.
        gpu::Clear(gpu::kClearColor, 0xFF00FF00);
        gpu::SetViewport({0, 0, 8, 8, 0, 1});
        gpu::Clear(gpu::kClearColor, 0xFF0000FF);
        gpu::SetViewport({0, 0, kWidth, kHeight, 0, 1});
        EXPECT_EQ(Pixel(2, 2), 0xFF0000FFU);
        EXPECT_EQ(Pixel(9, 9), 0xFF00FF00U);
    }
}

TEST_F(GpuTest, ClipSpacePlanesServeEffects)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    s.clipPlanes[0] = {1, 0, 0, 0}; // clip x >= 0: the right half of the viewport
    s.clipPlaneMask = 1;
    s.clipPlanesInClipSpace = true;
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 64, 64);
    EXPECT_EQ(Pixel(31, 10), 0xFF000000U);
    EXPECT_EQ(Pixel(33, 10), 0xFFFFFFFFU);
}

TEST_F(GpuTest, ObjectsMadeAndFilledOnAnotherThreadDrawOnTheMainThread)
{
    std::shared_ptr<gpu::cGpuTexture> texture;
    std::shared_ptr<gpu::cGpuVertexBuffer> vertices;
    std::thread loader([&] {
        texture = gpu::cGpuTexture::Create(4, 4, gpu::eFormat::A8R8G8B8);
        texture->Fill(0xFF0000FF);
        vertices = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(VertexFlags()));
        const sVertex tri[3] = {{-0.5F, -0.5F, 0.5F, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                {31.5F, -0.5F, 0.5F, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                {-0.5F, 31.5F, 0.5F, 0, 0, -1, 0xFFFFFFFF, 0, 1}};
        vertices->SetData(tri, 3);
    });
    loader.join();
    gpu::BeginFrame();
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::SetTexture(0, texture);
    gpu::SetVertexBuffer(vertices);
    gpu::DrawTriangles(0, 1);
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFU);

    // A refill from another thread shows at the next draw; the last reference dropped there queues the
    // GL object's deletion for the main thread.
    std::thread refill([&] { texture->Fill(0xFFFFFF00); });
    refill.join();
    gpu::DrawTriangles(0, 1);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFF00U);
    gpu::SetTexture(0, nullptr);
    std::thread drop([t = std::move(texture)]() mutable { t.reset(); });
    drop.join();
    gpu::BeginFrame();
    gpu::SetTexture(0, SolidTexture(0xFF00FF00));
    gpu::DrawTriangles(0, 1);
    EXPECT_EQ(Pixel(2, 2), 0xFF00FF00U);
}

TEST_F(GpuTest, LockedTextureKeepsDrawingItsLastContents)
{
    auto texture = SolidTexture(0xFF112233);
    gpu::SetTexture(0, texture);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 8, 8);
    std::uint8_t* bytes = texture->Lock();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(texture->Lock(), nullptr); // one lock at a time
    std::memset(bytes, 0xFF, texture->Bytes());
    DrawQuad(0, 0, 8, 8);
    EXPECT_EQ(Pixel(1, 1), 0xFF112233U);
    texture->Unlock();
    DrawQuad(0, 0, 8, 8);
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFU);
}

} // namespace
} // namespace gpu_test
