// The game panel: its tabs and their pending records, the tooltip's placement and the objects on the cursor,
// the flags that keep a click from the location, the room button and the clothes.

#include "game/panel/dialog_manager.h"
#include "panel/dialog_test_support.h"
#include "panel_fixture.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::PanelTest;

class GamePanelTest : public PanelTest
{
protected:
    GamePanelTest() { panel = ShowPanel(); }
    bool Visible(int tab) const { return panel->TabButton(tab)->bag.visible; }
    bool Enabled(int tab) const { return panel->TabButton(tab)->bag.enabled; }
    bool ListShown(int tab) const { return panel->TabList(tab)->bag.visible; }

    cGamePanel* panel = nullptr;
};

TEST_F(GamePanelTest, TabsSelectEnableAndDisableWithTheirRecords)
{
    ASSERT_EQ(panel->SelectedTab(), 0);
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Enabled(0)) << "the selected tab's button is disabled";
    EXPECT_TRUE(ListShown(0));
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(2));

    panel->SelectTab(0);
    panel->SelectTab(3);
    panel->SetTabEnabled(0, true, true);
    EXPECT_EQ(panel->SelectedTab(), 0);
    EXPECT_TRUE(panel->PendingTabs().empty()) << "enabling an enabled tab plays nothing";

    // Enabling with effect: visible at once, enabled as it is not selected; its record ends with the clip.
    panel->SetTabEnabled(1, true, true);
    panel->SetTabEnabled(2, true, false);
    EXPECT_TRUE(Visible(1));
    EXPECT_TRUE(Enabled(1));
    ASSERT_EQ(panel->PendingTabs().size(), 1u);
    Run(0.6F);
    EXPECT_TRUE(panel->PendingTabs().empty());
    EXPECT_EQ(panel->SelectedTab(), 0);

    // Disabling the selected tab 2 with effect: tab 1 takes the selection at once (its button shows), and button
    // 2 stays until the clip ends.
    panel->SelectTab(2);
    panel->SetTabEnabled(2, false, true);
    EXPECT_EQ(panel->SelectedTab(), 1);
    EXPECT_TRUE(Visible(2));
    Run(0.3F);
    EXPECT_TRUE(Visible(2));
    panel->SelectTab(2); // selected again meanwhile: the record's callback moves it to tab 0
    Run(0.3F);
    EXPECT_FALSE(Visible(2));
    EXPECT_EQ(panel->SelectedTab(), 0);

    // Without button 1 the selection goes to tab 0.
    panel->SetTabEnabled(2, true, false);
    panel->SetTabEnabled(1, false, false);
    panel->SelectTab(2);
    panel->SetTabEnabled(2, false, true);
    EXPECT_EQ(panel->SelectedTab(), 0);

    // Showing the panel drops the records: a button being hidden with effect stays visible.
    ASSERT_EQ(panel->PendingTabs().size(), 1u);
    panel->Show();
    EXPECT_TRUE(panel->PendingTabs().empty());
    Run(0.6F);
    EXPECT_TRUE(Visible(2));
}

TEST_F(GamePanelTest, TheTooltipSitsNearTheMouseAndAttachedObjectsStayOnTheScreen)
{
    const struct
    {
        cVector3d mouse;
        float width;
        float x, y;
    } cases[] = {
        {{100, 731, 0}, 50, 140, 681},
        {{100, 730, 0}, 50, 100, 734},
        {{900, 400, 0}, 300, 700, 404},
        {{900, 740, 0}, 300, 700, 690},
    };
    for (const auto& c : cases) {
        const cVector3d at = TooltipTextPosition(c.mouse, c.width);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.mouse.x << " " << c.mouse.y;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.mouse.x << " " << c.mouse.y;
    }
    const cMatrix model = CursorModelMatrix(cVector3d(500, 300, 0), cVector3d(10, -20, 0));
    EXPECT_FLOAT_EQ(model._11, 0.8F);
    EXPECT_FLOAT_EQ(model._41 + 0.8F * 10.0F, 530.0F) << "the box's centre sits 30 right of the mouse";
    EXPECT_FLOAT_EQ(model._42 + 0.8F * -20.0F, 260.0F) << "and 40 below it";

    cGameObject carried("rope", nullptr);
    carried.transform.worldMatrix.MakeTranslation(5.0F, 6.0F, -70.0F);
    panel->tooltip.AttachToCursor(&carried);
    panel->tooltip.AttachToCursor(&carried);
    ASSERT_EQ(panel->tooltip.attached.size(), 1u);
    MoveMouse(300.0F, 200.0F);
    Frame(0.0F);
    EXPECT_FLOAT_EQ(carried.transform.worldMatrix._41, 300.0F);
    EXPECT_FLOAT_EQ(carried.transform.worldMatrix._42, 200.0F);
    EXPECT_FLOAT_EQ(carried.transform.worldMatrix._43, -70.0F);
    MoveMouse(1500.0F, -50.0F);
    Frame(0.0F);
    EXPECT_FLOAT_EQ(carried.transform.worldMatrix._41, 1024.0F);
    EXPECT_FLOAT_EQ(carried.transform.worldMatrix._42, 0.0F);
    panel->tooltip.DetachFromCursor(nullptr);
    EXPECT_TRUE(panel->tooltip.attached.empty());
}

TEST_F(GamePanelTest, AHoveredHintButtonOrItemKeepsTheClickFromTheLocationUntilTheNextFrame)
{
    MoveMouse(panel_test::kHintX, panel_test::kHintY); // on the hint button, above the strip
    Frame(0.0F);
    EXPECT_TRUE(panel->inventory.panelUsed) << "the flag holds after the panel's input for the location to read";
    EXPECT_FALSE(panel->IsCursorOverPanelArea());
    MoveMouse(100.0F, 500.0F);
    Frame(0.0F);
    EXPECT_FALSE(panel->inventory.panelUsed);
    EXPECT_FALSE(panel->IsCursorOverPanelArea());
    MoveMouse(900.0F, 100.0F);
    Frame(0.0F);
    EXPECT_TRUE(panel->IsCursorOverPanelArea()) << "the strip itself";
}

TEST_F(GamePanelTest, TheRoomButtonIsOffWhileADialogRunsOrAMiniGameHoldsItAndTheClothesOfTheLocationShow)
{
    const auto strings = dialog_test::Strings(dialog_test::kOnePhrase);
    auto* dialogs = new cDialogManager(nullptr);
    ASSERT_NE(panel->roomButton, nullptr);
    Frame(0.0F);
    EXPECT_TRUE(panel->roomButton->bag.enabled);
    dialog_test::HoldDialog(*dialogs);
    ASSERT_TRUE(dialogs->IsActive());
    Frame(0.0F);
    EXPECT_FALSE(panel->roomButton->bag.enabled);
    dialogs->Hide();
    panel->roomAllowed = false;
    Frame(0.0F);
    EXPECT_FALSE(panel->roomButton->bag.enabled);

    panel->ShowClothes("l01_quay");
    EXPECT_TRUE(panel->clothes->hierarchy->FindChild("hat")->bag.visible);
    EXPECT_FALSE(panel->clothes->hierarchy->FindChild("scarf")->bag.visible) << "hidden when the panel showed";
    delete dialogs;
}

// The options window is a window of its own: clearing the scene may delete it before the panel, which then
// hides without reaching it, and a panel deleted first leaves the window no call into it.
TEST_F(GamePanelTest, TheOptionsWindowDeletedBeforeThePanelIsForgotten)
{
    ASSERT_NE(panel->inGameOptions, nullptr);
    panel->inGameOptions->Show();
    delete panel->inGameOptions;
    EXPECT_EQ(panel->inGameOptions, nullptr);
    panel->Hide();
    auto* second = new cGamePanel(nullptr);
    cWindow* options = second->inGameOptions;
    ASSERT_NE(options, nullptr);
    delete second;
    delete options;
}

} // namespace
