// The cursor manager: model cursors drawn into the picture at the mouse with their hotspots, and the
// system-cursor mode.

#include "engine/graphics/cursor_manager.h"
#include "engine/platform/image.h"
#include "engine/platform/window.h"
#include "graphics_fixture.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class CursorManagerTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        ASSERT_TRUE(Graphics().Reset(WindowMode(kWidth, kHeight)));
        platform::image::sImage white;
        white.width = white.height = 2;
        white.pixels.assign(4, 0xFFFFFFFF);
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(platform::image::WritePng(white, png));
        m_files.AddFile("white", "png", png);
        // An 8 x 8 picture hanging below and right of its origin, as the sample cursor does.
        m_files.Add("arrow", model_writer::FlatPicture(0, -8, 8, 8, "white.png"));
        m_files.Add("lens", model_writer::FlatPicture(0, -4, 4, 4, "white.png"));
        cCursorManager& cursors = Cursors();
        cursors.SetSystemCursor(false);
        cursors.SetupCamera();
        cursors.AddCursor("cursor", "arrow");
        cursors.AddCursor("lens", "lens");
    }
    void TearDown() override
    {
        // The manager outlives the test's model resources: its instances let go of them first.
        for (const char* name : {"cursor", "lens", "plain"}) {
            Cursors().GetModel(name).SetModel(cModelRef());
        }
        Cursors().Show(false);
        GraphicsTest::TearDown();
    }
    static cCursorManager& Cursors() { return cCursorManager::Instance(); }
    void Frame(float x, float y)
    {
        Graphics().BeginFrame();
        Cursors().RenderAt(x, y);
    }

    cModelFiles m_files;
};

TEST_F(CursorManagerTest, HotspotOffsetsTheDrawnOriginFromTheMouse)
{
    cCursorManager& cursors = Cursors();
    cursors.SetHotspot("cursor", cVector3d(10, 5, 0));
    cursors.SetCursor("cursor");
    // Hidden until first shown: nothing is drawn.
    Frame(100, 200);
    EXPECT_EQ(Pixel(113, 198), 0xFF000000U);
    Graphics().EndFrame();

    cursors.Show(true);
    Frame(100, 200);
    // The mouse at client pixel (100, 200) is the point (100, 240 - 200) of the camera's space, whose y
    // runs upwards; the origin lands 10 along x and 5 along y from it.
    cVector3d mouse = cursors.GetCamera().GetPickRay(cVector3d(100, 200, 0), cMatrix()).origin;
    EXPECT_NEAR(mouse.x, 100, 1e-3);
    EXPECT_NEAR(mouse.y, kHeight - 200, 1e-3);
    cVector3d origin = g_transforms.world.GetTranslation();
    EXPECT_NEAR(origin.x, 110, 1e-3);
    EXPECT_NEAR(origin.y, kHeight - 200 + 5, 1e-3);
    EXPECT_EQ(origin.z, 0.0f);
    // On screen the picture's corner sits at column 110, row 240 - 45 = 195, and it is 8 pixels square.
    EXPECT_EQ(Pixel(110, 195), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(117, 202), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(109, 198), 0xFF000000U);
    EXPECT_EQ(Pixel(113, 203), 0xFF000000U);
    EXPECT_EQ(Pixel(100, 200), 0xFF000000U);
    Graphics().EndFrame();
}

TEST_F(CursorManagerTest, UnknownNamesKeepTheCursorAndAMissingHotspotKeepsThePreviousOne)
{
    cCursorManager& cursors = Cursors();
    cursors.SetHotspot("cursor", cVector3d(-8, -8, 0));
    cursors.SetCursor("cursor");
    cursors.Show(true);
    cursors.SetCursor("never added");
    EXPECT_EQ(cursors.GetCurrentName(), "never added");
    Frame(50, 50);
    EXPECT_NEAR(g_transforms.world.GetTranslation().x, 42, 1e-3);
    EXPECT_EQ(Pixel(45, 62), 0xFFFFFFFFU);
    Graphics().EndFrame();
    // "lens" has no hotspot entry: it is drawn with the previous offset.
    cursors.SetCursor("lens");
    Frame(50, 50);
    EXPECT_NEAR(g_transforms.world.GetTranslation().x, 42, 1e-3);
    EXPECT_NEAR(g_transforms.world.GetTranslation().y, kHeight - 50 - 8, 1e-3);
    EXPECT_EQ(Pixel(43, 59), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(47, 62), 0xFF000000U);
    Graphics().EndFrame();
}

TEST_F(CursorManagerTest, SystemModeShowsTheStandardArrowForEveryName)
{
    cCursorManager& cursors = Cursors();
    cursors.SetCursor("cursor");
    cursors.Show(true);
    EXPECT_EQ(platform::window::CurrentCursor(), nullptr);
    cursors.SetSystemCursor(true);
    cursors.SetSystemCursor(true);
    EXPECT_EQ(platform::window::CurrentCursor(), platform::window::ArrowCursor());
    for (const char* name : {"cursor", "lens", "plain", "never added"}) {
        SCOPED_TRACE(name);
        cursors.SetCursor(name);
        cursors.Show(true);
        EXPECT_EQ(platform::window::CurrentCursor(), platform::window::ArrowCursor());
    }
    // The model cursor is not drawn meanwhile; hiding hides the arrow.
    Frame(100, 100);
    EXPECT_EQ(Pixel(102, 142), 0xFF000000U);
    Graphics().EndFrame();
    cursors.Show(false);
    EXPECT_EQ(platform::window::CurrentCursor(), nullptr);
    // Leaving the mode hides the system pointer again while the model cursor shows.
    cursors.Show(true);
    cursors.SetSystemCursor(false);
    EXPECT_EQ(platform::window::CurrentCursor(), nullptr);
    EXPECT_TRUE(cursors.IsVisible());
}

} // namespace
