// The cursor manager: model cursors drawn into the picture at the mouse with their hotspots, and the
// system-cursor mode.

#include "engine/graphics/cursor_manager.h"
#include "engine/platform/image.h"
#include "engine/platform/input.h"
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

// The whole way from the mouse to the picture: a window position injected into the input layer, the logical
// position it reports, the cursor drawn there, and the back-buffer pixel that shows under the mouse. The
// window is sized apart from the back buffer, as a player's resizing or a full-screen desktop of another shape
// does; the picture is presented fitted into it.
TEST_F(CursorManagerTest, TheCursorCornerLandsOnTheBackBufferPixelUnderTheMouse)
{
    const struct
    {
        const char* what;
        int windowWidth, windowHeight;
        int bufferWidth, bufferHeight;
        bool fullViewport;
        int mouseX, mouseY;
        int pixelX, pixelY;
    } cases[] = {
        {"windowed at the mode's size", 320, 240, 320, 240, false, 100, 60, 100, 60},
        {"a window resized to twice the mode", 640, 480, 320, 240, false, 201, 121, 100, 60},
        {"a wider window, bars left and right", 400, 240, 320, 240, false, 140, 60, 100, 60},
        {"a taller window, bars above and below", 320, 300, 320, 240, false, 100, 90, 100, 60},
        {"a wide mode, pillarboxed", 480, 300, 480, 300, false, 100, 60, 100, 60},
        {"a wide mode, full viewport", 480, 300, 480, 300, true, 100, 60, 100, 60},
        {"a wide mode full screen on a 4:3 desktop", 320, 240, 480, 300, false, 100, 60, 150, 60},
        {"a pillarboxed mode in a window twice its size", 960, 600, 480, 300, false, 301, 151, 150, 75},
    };
    cCursorManager& cursors = Cursors();
    cursors.SetHotspot("cursor", cVector3d(0, 0, 0));
    cursors.SetCursor("cursor");
    cursors.Show(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Graphics().Reset(WindowMode(c.bufferWidth, c.bufferHeight)));
        ASSERT_EQ(Graphics().BackBufferWidth(), c.bufferWidth);
        Graphics().SetFullViewport(c.fullViewport);
        platform::window::SetDisplayMode(0, 0, c.windowWidth, c.windowHeight, false);
        cursors.SetupCamera();
        platform::input::InjectMouseMotion(c.mouseX, c.mouseY, 0, 0);
        int x = 0;
        int y = 0;
        platform::input::CursorPosition(x, y);
        EXPECT_EQ(x, c.pixelX);
        EXPECT_EQ(y, c.pixelY);
        Frame(static_cast<float>(x), static_cast<float>(y));
        // The picture hangs below and right of its origin: its top-left pixel is the one under the mouse.
        EXPECT_EQ(Pixel(c.pixelX, c.pixelY), 0xFFFFFFFFU);
        EXPECT_EQ(Pixel(c.pixelX - 1, c.pixelY), 0xFF000000U);
        EXPECT_EQ(Pixel(c.pixelX, c.pixelY - 1), 0xFF000000U);
        EXPECT_EQ(Pixel(c.pixelX + 4, c.pixelY + 7), 0xFFFFFFFFU);
        Graphics().EndFrame();
    }

    // Positions in the bars are back-buffer pixels too: beside the pillarbox inside the back buffer, and above
    // a fitted picture outside it (half a pixel into the bar is not the picture's first row).
    ASSERT_TRUE(Graphics().Reset(WindowMode(480, 300)));
    const struct
    {
        int windowWidth, windowHeight, mouseX, mouseY, x, y;
    } bars[] = {{480, 300, 20, 60, 20, 60}, {320, 240, 100, 19, 150, -1}, {320, 240, 0, 239, 0, 329}};
    for (const auto& b : bars) {
        platform::window::SetDisplayMode(0, 0, b.windowWidth, b.windowHeight, false);
        platform::input::InjectMouseMotion(b.mouseX, b.mouseY, 0, 0);
        int x = 0;
        int y = 0;
        platform::input::CursorPosition(x, y);
        EXPECT_EQ(x, b.x) << b.mouseX << ", " << b.mouseY;
        EXPECT_EQ(y, b.y) << b.mouseX << ", " << b.mouseY;
    }

    Graphics().SetFullViewport(false);
    ASSERT_TRUE(Graphics().Reset(WindowMode(kWidth, kHeight)));
    cursors.SetupCamera();
    platform::input::Reset();
}

} // namespace
