// The sun rabbit drawn and read back: the moving picture shows on the pieces, each piece carrying its own part of
// it wherever it stands, and it still does after a device reset has made the picture's texture again.

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/image.h"
#include "engine/scene/window.h"
#include "game/minigames/mini_game_sunrabbit.h"
#include "graphics/graphics_fixture.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using minigame_test::MiniGameTest;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

class SunRabbitDraw : public MiniGameTest
{
protected:
    static void SetUpTestSuite() { graphics_test::CreateTestDevice(1024, 768); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::window::HasGLContext());
        ASSERT_TRUE(cGraphics::Instance().Reset(graphics_test::WindowMode(1024, 768)));
    }
    void DrawFrame()
    {
        cGraphics& graphics = cGraphics::Instance();
        graphics.BeginFrame();
        manager.Render();
        EXPECT_TRUE(platform::gpu::ReadPixels(m_image.pixels, m_image.width, m_image.height));
        graphics.EndFrame();
        ASSERT_GT(m_image.width, 0);
    }
    std::uint32_t PixelAt(const cVector3d& at) const
    {
        const int px = static_cast<int>(at.x) * m_image.width / 1024;
        const int py = static_cast<int>(768.0F - at.y) * m_image.height / 768;
        return m_image.pixels[static_cast<std::size_t>(py * m_image.width + px)];
    }
    // The spot's bright middle: near white with a warm tint.
    bool BrightAt(const cVector3d& at) const
    {
        const std::uint32_t p = PixelAt(at);
        return ((p >> 16) & 0xFF) > 225 && ((p >> 8) & 0xFF) > 215 && (p & 0xFF) > 150;
    }
    static cVector3d SpotAt(cMiniGameSunRabbit& game)
    {
        return game.picture->hierarchy->FindChild("spot")->transform.worldMatrix.GetTranslation();
    }
    // Where a point of the picture shows on the screen: the piece of the cell it lies in carries it to the point
    // that piece stands on.
    static cVector3d OnScreen(cMiniGameSunRabbit& game, const cVector3d& at)
    {
        std::size_t cell = 0;
        float nearest = 1e9F;
        for (std::size_t i = 0; i < game.points.size(); ++i) {
            const float d = (game.points[i]->transform.localMatrix.GetTranslation() - at).Length();
            if (d < nearest) {
                nearest = d;
                cell = i;
            }
        }
        const auto standing = std::find(game.arrangement.begin(), game.arrangement.end(), game.pieces[cell]);
        const cGameObject* point = game.points[static_cast<std::size_t>(standing - game.arrangement.begin())];
        return at - game.points[cell]->transform.localMatrix.GetTranslation() +
               point->transform.localMatrix.GetTranslation();
    }

    platform::image::sImage m_image;
};

TEST_F(SunRabbitDraw, TheMovingPictureShowsOnThePiecesAndSurvivesADeviceReset)
{
    SeedRandomWith(5);
    auto* game = StartGame<cMiniGameSunRabbit>("l08_mg_sunrabbit");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->texture, nullptr);
    // The pieces stand shuffled; each shows its own cell of the moving picture wherever it stands.
    Run(0.5F);
    DrawFrame();
    const cVector3d first = SpotAt(*game);
    EXPECT_TRUE(BrightAt(OnScreen(*game, first))) << std::hex << PixelAt(OnScreen(*game, first));
    EXPECT_FALSE(BrightAt(first)) << "the spot's own cell has gone elsewhere";
    Run(1.5F);
    DrawFrame();
    const cVector3d later = SpotAt(*game);
    ASSERT_GT((later - first).Length(), 100.0F) << "the spot moves";
    EXPECT_TRUE(BrightAt(OnScreen(*game, later))) << std::hex << PixelAt(OnScreen(*game, later));
    EXPECT_FALSE(BrightAt(OnScreen(*game, first))) << "the picture on the pieces moved on";

    // A reset makes the texture and its depth surface again; the pieces go on showing the picture.
    ASSERT_TRUE(cGraphics::Instance().Reset(graphics_test::WindowMode(1024, 768)));
    GameFrame(0.02F);
    DrawFrame();
    const cVector3d after = SpotAt(*game);
    EXPECT_TRUE(BrightAt(OnScreen(*game, after))) << std::hex << PixelAt(OnScreen(*game, after));
    EXPECT_FALSE(game->closed);
}

} // namespace
