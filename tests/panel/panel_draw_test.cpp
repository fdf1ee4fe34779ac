// The panel drawn, read back from a 1024 x 768 frame: an item added with a flight shows in its slot only once its
// copy has landed, and the item on the cursor is drawn beside the mouse, up and to the right of it.

#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "graphics/graphics_fixture.h"
#include "panel/dialog_test_support.h"
#include "panel_fixture.h"
#include "panel_frame.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::kRuby;
using panel_test::PanelTest;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

class PanelDraw : public PanelTest
{
protected:
    static void SetUpTestSuite() { graphics_test::CreateTestDevice(1024, 768); }

    PanelDraw()
    {
        // A red item on the white strip, 60 x 60 around its origin.
        content.files.AddFile("red", "png", graphics_test::SolidPng(kRuby));
        content.files.Add("ruby", model_writer::FlatPicture(-30, -30, 60, 60, "red.png"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(platform::window::HasGLContext());
        ASSERT_TRUE(cGraphics::Instance().Reset(graphics_test::WindowMode(1024, 768)));
        panel = ShowPanel();
    }

    // The mouse over a point of the world (y up).
    void PointAt(float x, float y)
    {
        float mx = 0.0F;
        float my = 0.0F;
        panel_test::MouseFor(x, y, mx, my);
        MoveMouse(mx, my);
    }
    void DrawFrame(const std::string& png) { m_frame.Draw(png); }
    bool RedAt(float x, float y) const { return m_frame.RedAt(x, y); }

    cGamePanel* panel = nullptr;

private:
    panel_test::cPanelFrame m_frame;
};

TEST_F(PanelDraw, AnItemAddedWithAFlightIsDrawnInItsSlotOnlyOnceItsCopyHasLanded)
{
    cMatrix start;
    start.MakeTranslation(SlotX(0), 600.0F, 0.0F);
    panel->inventory.AddItem(start, "ruby", 1, true);
    Run(0.1F);
    ASSERT_TRUE(panel->inventory.IsFlying());
    DrawFrame("panel_fly_before.png");
    EXPECT_FALSE(RedAt(SlotX(0), panel_test::kStripY)) << "the item waits for its copy";
    for (float t = 0.0F; panel->inventory.IsFlying() && t < 5.0F; t += 0.05F) {
        Frame(0.05F);
    }
    ASSERT_FALSE(panel->inventory.IsFlying());
    DrawFrame("panel_fly_after.png");
    EXPECT_TRUE(RedAt(SlotX(0), panel_test::kStripY));
    EXPECT_TRUE(RedAt(SlotX(0) - 25.0F, panel_test::kStripY + 25.0F));
}

TEST_F(PanelDraw, TheCursorItemIsDrawnAtFourFifthsAroundThirtyRightOfAndFortyBelowTheMouse)
{
    panel->inventory.AddItem(cMatrix(), "ruby", 1, false);
    Run(0.1F);
    PointAt(SlotX(0), panel_test::kStripY);
    Frame(0.0F);
    Frame(0.0F, true);
    Frame(0.0F);
    ASSERT_EQ(panel->inventory.cursorName, "ruby");
    PointAt(500.0F, 400.0F);
    Frame(0.05F);
    Frame(0.05F);
    DrawFrame("panel_cursor_item.png");
    // The 60 x 60 picture at four fifths, 48 x 48 around (530, 360): its edges, two units in and out.
    EXPECT_TRUE(RedAt(530.0F, 360.0F));
    EXPECT_TRUE(RedAt(508.0F, 360.0F));
    EXPECT_FALSE(RedAt(504.0F, 360.0F));
    EXPECT_TRUE(RedAt(552.0F, 360.0F));
    EXPECT_FALSE(RedAt(556.0F, 360.0F));
    EXPECT_TRUE(RedAt(530.0F, 338.0F));
    EXPECT_FALSE(RedAt(530.0F, 334.0F));
    EXPECT_TRUE(RedAt(530.0F, 382.0F));
    EXPECT_FALSE(RedAt(530.0F, 386.0F));
}

// A cloud over the middle of the screen, white, 300 x 100 from (362, 334); the phrase laid out in the middle of the
// screen in a font whose glyphs are the ruby red.
TEST_F(PanelDraw, APhraseIsDrawnInsideItsSpeakersCloud)
{
    content.files.Add("cloud_white", model_writer::FlatPicture(0, 0, 300, 100, "white.png"));
    content.AddScenes(front_test::Scene(
        "dialog_window_ann", "<geometry name=\"back\" model=\"cloud_white\" local=\"" + panel_test::Local(362, 334) +
                                 "\"/><text name=\"text\" font_id=\"212\" alignment=\"cc\" local=\"" +
                                 panel_test::Local(0, 0, -1) + "\"/>"));
    auto* font = dynamic_cast<cFontResource*>(
        cResourceManager::Instance().CreateResource("font", "dialog_draw_font", cResourceSource()));
    ASSERT_NE(font, nullptr);
    const std::string xml = "<resources><resource name=\"dialog_draw_font\" type=\"font\" space=\"4\" scale=\"1\">"
                            "<texture name=\"red\"/><symbol char=\"97\" rect=\"0 0 16 16\" left=\"0\" right=\"0\"/>"
                            "</resource></resources>";
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
    font->ImportXml(document.GetRoot().FindChild("resource"));
    font->Register();
    cGraphicsText::Instance().SetFont(212, cResourcePtr<cFontResource>("dialog_draw_font"));
    {
        const auto strings =
            dialog_test::Strings(R"(<g name="test"><d name="talk"><p name="ann" text="aaaa"/></d></g>)");
        auto* dialogs = new cDialogManager(nullptr);
        Frame(0.0F);
        dialogs->Show();
        dialogs->StartDialog("test", "talk");
        Run(0.2F);
        ASSERT_NE(dialogs->CurrentSpeaker(), nullptr);
        DrawFrame("dialog_phrase.png");
        // Every red pixel of the frame, inside the cloud or out of it.
        int inside = 0;
        int outside = 0;
        for (int y = 2; y < 768; y += 2) {
            for (int x = 0; x < 1024; x += 2) {
                if (RedAt(static_cast<float>(x), static_cast<float>(y))) {
                    const bool in = x >= 362 && x < 662 && y >= 334 && y < 434;
                    ++(in ? inside : outside);
                }
            }
        }
        EXPECT_GT(inside, 20) << "the phrase is drawn in the cloud";
        EXPECT_EQ(outside, 0) << "and nowhere else";
        delete dialogs;
    }
    cGraphicsText::Instance().SetFont(212, {});
    while (font->GetRefCount() > 0) {
        font->DecRef();
    }
    font->Unregister();
    delete font;
}

} // namespace
