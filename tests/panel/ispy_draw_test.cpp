// The picture find list drawn, read back from a 1024 x 768 frame: a found thing's picture in the list is drawn
// only once the copy that flies to it has landed, and the copy is drawn on its way.

#include "graphics/graphics_fixture.h"
#include "ispy_fixture.h"
#include "panel_frame.h"

namespace {

using namespace ispy_test;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

// The list's pictures on the page at (300, 70), on the strip either side of the cut frame.
constexpr float kPageX = 300.0F;
constexpr float kCupX = 100.0F;
constexpr float kHatX = 700.0F;

class IspyDraw : public IspyTest
{
protected:
    static void SetUpTestSuite() { graphics_test::CreateTestDevice(1024, 768); }

    IspyDraw()
    {
        content.files.AddFile("red", "png", graphics_test::SolidPng(panel_test::kRuby));
        content.files.Add("ruby", model_writer::FlatPicture(-30, -30, 60, 60, "red.png"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(platform::window::HasGLContext());
        ASSERT_TRUE(cGraphics::Instance().Reset(graphics_test::WindowMode(1024, 768)));
    }
    // A click at a point of the world (y up) on the drawn frame.
    bool ClickOnFrame(float x, float y)
    {
        float mx = 0.0F;
        float my = 0.0F;
        panel_test::MouseFor(x, y, mx, my);
        return ClickFind(mx, my);
    }

    panel_test::cPanelFrame frame;
};

TEST_F(IspyDraw, AFoundThingsPictureIsDrawnInTheListOnceItsCopyHasLanded)
{
    Start(Find("cup", 600, 500) + Find("hat", 800, 500),
          front_test::Scene("stall", "<geometry name=\"cup\" model=\"ruby\" ispy=\"true\" local=\"" +
                                         Local(kCupX - kPageX, 0.0F) +
                                         "\"/><geometry name=\"hat\" model=\"ruby\" ispy=\"true\" local=\"" +
                                         Local(kHatX - kPageX, 0.0F) + "\"/>"));
    cIspyControl* pic = Enable("pic", "stall");
    ASSERT_EQ(pic->Window()->Parent(), Ispy().Page(1));
    frame.Draw("ispy_pic_open.png");
    EXPECT_FALSE(frame.RedAt(kCupX, panel_test::kStripY)) << "nothing found yet";

    ASSERT_TRUE(ClickOnFrame(600, 500));
    Run(0.4F);
    ASSERT_EQ(panel->mover.active.size(), 1u);
    const cVector3d copy = panel->mover.active[0].matrix.GetTranslation();
    frame.Draw("ispy_pic_flying.png");
    EXPECT_FALSE(frame.RedAt(kCupX, panel_test::kStripY)) << "the picture waits for its copy";
    EXPECT_TRUE(frame.RedAt(copy.x, copy.y)) << "the copy is drawn on its way, at " << copy.x << ", " << copy.y;

    Run(0.5F);
    ASSERT_FALSE(panel->mover.IsBusy());
    frame.Draw("ispy_pic_landed.png");
    EXPECT_TRUE(frame.RedAt(kCupX, panel_test::kStripY));
    EXPECT_TRUE(frame.RedAt(kCupX - 25.0F, panel_test::kStripY + 25.0F));
    EXPECT_FALSE(frame.RedAt(copy.x, copy.y)) << "no copy is left in the air";
    EXPECT_FALSE(frame.RedAt(kHatX, panel_test::kStripY)) << "the hat is not found";
}

} // namespace
