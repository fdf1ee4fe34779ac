// A hint on the sample quay, drawn and read back from a 1024 x 768 frame: the glow of "hint_fx" lights the target
// at the candidate's position, and once its clip has ended nothing of it is drawn there.

#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/image.h"
#include "engine/sound/sound_player.h"
#include "graphics/graphics_fixture.h"
#include "scenario/sample_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

class HintDraw : public location_test::SampleTest
{
protected:
    static void SetUpTestSuite() { graphics_test::CreateTestDevice(1024, 768); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::window::HasGLContext());
        ASSERT_TRUE(cGraphics::Instance().Reset(graphics_test::WindowMode(1024, 768)));
    }
    void Run(float seconds)
    {
        for (float t = 0.0F; t < seconds - 1e-4F; t += 0.05F) {
            GameFrame(0.05F);
            cSoundPlayer::Instance().Clear();
        }
    }
    // The pixel at a point of the world (y up) of one frame drawn; the frame is saved beside the build for a look.
    std::uint32_t PixelAt(float x, float y, const std::string& png)
    {
        cGraphics& graphics = cGraphics::Instance();
        graphics.BeginFrame();
        manager.Render();
        platform::image::sImage image;
        EXPECT_TRUE(platform::gpu::ReadPixels(image.pixels, image.width, image.height));
        graphics.EndFrame();
        if (image.width == 0) {
            return 0;
        }
        std::vector<std::uint8_t> file;
        if (platform::image::WritePng(image, file)) {
            qd7test::WriteFile(std::string(QD7_BINARY_DIR) + "/" + png, std::string(file.begin(), file.end()));
        }
        const int px = static_cast<int>(x) * image.width / 1024;
        const int py = static_cast<int>(768.0F - y) * image.height / 768;
        return image.pixels[static_cast<std::size_t>(py * image.width + px)];
    }
    static int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
};

TEST_F(HintDraw, AHintOnTheQuayLightsItsTargetUntilItsGlowEnds)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    Run(1.0F);
    PassQuayOpening(quay);
    ASSERT_EQ(quay->state, cWindow::kWorking);
    // The hook and the rope at hand, nothing else to take: the next step is the hook on the water.
    for (const char* taken : {"rope", "boat_hook", "carving_1", "carving_2"}) {
        quay->FindObject(taken)->SetVisible(false);
    }
    Profile().ChangeItemCount("rope", 1);
    Profile().ChangeItemCount("boat_hook", 1);
    const cVector3d water = quay->FindObject("water")->transform.worldMatrix.GetTranslation();
    const std::uint32_t before = PixelAt(water.x, water.y, "hint_quay_before.png");

    panel->hint.OnHintButton(nullptr);
    ASSERT_TRUE(panel->hierarchy->FindChild("hint_fx")->bag.visible);
    Run(0.5F);
    const std::uint32_t lit = PixelAt(water.x, water.y, "hint_quay_lit.png");
    EXPECT_GT(Channel(lit, 16), 200) << std::hex << lit;
    EXPECT_GT(Channel(lit, 8), 180) << std::hex << lit;
    EXPECT_GT(Channel(lit, 16) - Channel(before, 16), 60) << std::hex << before << " " << lit;

    Run(2.0F);
    EXPECT_FALSE(panel->hierarchy->FindChild("hint_fx")->bag.visible);
    const std::uint32_t after = PixelAt(water.x, water.y, "hint_quay_after.png");
    for (int shift : {0, 8, 16}) {
        EXPECT_LE(std::abs(Channel(after, shift) - Channel(before, shift)), 8) << std::hex << before << " " << after;
    }
}

} // namespace
