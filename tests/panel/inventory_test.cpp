// The inventory strip and its items: adding with and without a flight, the count label, the cursor item, dropping,
// combining and scrolling, against the saved game.

#include "game/panel/inventory_item.h"
#include "game/scenario/fade_list.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::PanelTest;

// Drives the inventory strip through its own calls and through mouse clicks, then compares three
// things: the saved counts, the item objects in the strip and where they stand. The saved list
// changes at once, while the strip catches up over later frames as copies fly, items slide and
// removed ones leave. Most tests therefore check the profile directly after a call and run some
// frames before they look at positions. Item pointers are fetched again by name where an item may
// have left.
class InventoryTest : public PanelTest
{
protected:
    InventoryTest() { panel = ShowPanel(); }
    cInventoryPanel& Strip() { return panel->inventory; }
    cInventoryItem* Item(const std::string& name) { return Strip().FindStripItem(name); }
    void Add(const std::string& name, int count = 1) { Strip().AddItem(cMatrix(), name, count, false); }
    static cMatrix At(float x, float y)
    {
        cMatrix m;
        m.MakeTranslation(x, y, 0.0F);
        return m;
    }
    // Element _41 is the x of the matrix's translation, taken relative to the parent, so it shows
    // the slide along the strip.
    static float X(const cGameObject* object) { return object->transform.localMatrix._41; }
    // Frames until nothing flies; the seconds it took.
    float FlyIn()
    {
        // The limit of 5 s keeps a flight that never lands from hanging the test; the upper bounds
        // of the callers then fail instead.
        float t = 0.0F;
        while (Strip().IsFlying() && t < 5.0F) {
            Frame(0.02F);
            t += 0.02F;
        }
        return t;
    }

    cGamePanel* panel = nullptr;
};

TEST_F(InventoryTest, ThreeStatuesFlyInSavedAtOnceDrawnWhenTheCopyLandsWithTheLabelThree)
{
    Strip().AddItem(At(SlotX(0), 600.0F), "(7)statue", 3, true);
    EXPECT_EQ(Saved("(7)statue"), 3);
    cInventoryItem* statue = Item("(7)statue");
    ASSERT_NE(statue, nullptr);
    EXPECT_FALSE(statue->shown);
    EXPECT_TRUE(Strip().IsFlying());
    cGameObject* label = statue->hierarchy->FindChild("count");
    EXPECT_FALSE(label->bag.visible);

    Run(0.6F, 0.02F);
    // Three statues share one flying copy. The size is asserted because the next line reads the
    // first record.
    ASSERT_EQ(statue->fly->records.size(), 1u);
    EXPECT_FLOAT_EQ(statue->fly->records[0].color.a, 1.0F) << "faded in over 0.6 s";
    EXPECT_FALSE(statue->shown);
    // The fade-in is already over and not counted. (530 - 60) / 800 gives about 0.59 s before the
    // settle, which the bounds of 0.55 and 0.8 enclose.
    const float flight = FlyIn();
    // 530 units at 800 a second down to the last 60, then the settle.
    EXPECT_GT(flight, 0.55F);
    EXPECT_LT(flight, 0.8F);
    EXPECT_TRUE(statue->shown);
    EXPECT_TRUE(label->bag.visible);
    EXPECT_EQ(label->bag.GetProperty("text"), "3");

    // More of it: no flight needed, and a single one shows an empty label.
    Strip().DropItem("(7)statue", 2);
    // Two of three are dropped, so the item stays in the strip and the label pointer taken earlier
    // is still good.
    EXPECT_EQ(label->bag.GetProperty("text"), "");
    EXPECT_EQ(Saved("(7)statue"), 1);
}

TEST_F(InventoryTest, ACopyOfAnItemOutsideTheFrameFliesToTheDiaryButtonAndFadesOutThere)
{
    for (const char* item : {"rope", "hook", "key", "coin", "lamp"}) {
        Add(item);
    }
    Run(0.1F);
    EXPECT_FALSE(Item("lamp")->inside) << "slot 4 lies right of the frame";
    EXPECT_TRUE(Item("coin")->inside);
    cInventoryItem* lamp = Item("lamp");
    Strip().AddItem(At(950.0F, 400.0F), "lamp", 1, true);
    EXPECT_TRUE(lamp->shown) << "an item in the strip already shows";
    Run(0.6F, 0.02F);
    // At the same speed (330 - 60) / 800 is about 0.34 s; with the 0.6 s of fading out that makes
    // 0.94 s before the settle is added.
    const float flight = FlyIn();
    // 330 units to the diary button, the settle, then 0.6 s of fading out.
    EXPECT_GT(flight, 0.9F);
    EXPECT_LT(flight, 1.2F);
    EXPECT_EQ(Saved("lamp"), 2);
}

TEST_F(InventoryTest, DroppingTheHeldItemReleasesItAndTheGapClosesWithSlotThreeEnteredFromInvisible)
{
    for (const char* item : {"rope", "hook", "key", "coin", "lamp"}) {
        Add(item);
    }
    Run(0.1F);
    Click(SlotX(1), panel_test::kStripY);
    ASSERT_EQ(Strip().cursorName, "hook");
    EXPECT_NE(panel->tooltip.cursorModel, nullptr);

    Strip().DropItem("hook", 1);
    EXPECT_EQ(Strip().cursorName, "") << "the last of the held item went";
    EXPECT_EQ(panel->tooltip.cursorModel, nullptr);
    EXPECT_EQ(Saved("hook"), 0);
    // The name is no longer found straight after the drop, although the gap closes only after the
    // two frames below.
    EXPECT_EQ(Item("hook"), nullptr);
    cInventoryItem* lamp = Item("lamp");
    Frame(0.02F); // the leave has no clip: hidden
    Frame(0.02F); // removed; the others take their new slots
    EXPECT_FLOAT_EQ(X(lamp), 700.0F) << "slot 3 is entered from the entry position";
    // The key is on its way from slot 2 to slot 1 and has moved 5 units in this frame of 0.02 s.
    EXPECT_FLOAT_EQ(X(Item("key")), SlotX(2) - 5.0F) << "the others slide";
    Run(1.0F);
    EXPECT_FLOAT_EQ(X(lamp), SlotX(3));
    EXPECT_FLOAT_EQ(X(Item("key")), SlotX(1));
    EXPECT_EQ(Strip().StripItems().size(), 4u);
}

TEST_F(InventoryTest, CombiningTwoOneOrNoItems)
{
    Add("rope");
    Add("hook");
    Add("key");
    Run(0.1F);
    using tPairs = std::vector<std::pair<std::string, std::string>>;

    // One item: converted at once, without the combine effect.
    Strip().Combine(tPairs{{"result", "lamp"}, {"a", "key"}});
    EXPECT_EQ(Saved("key"), 0);
    EXPECT_EQ(Saved("lamp"), 1);
    ASSERT_NE(Item("lamp"), nullptr);
    EXPECT_EQ(Item("lamp")->count, 1);

    // An empty result changes nothing.
    Strip().Combine(tPairs{{"result", ""}, {"a", "rope"}, {"b", "hook"}});
    EXPECT_EQ(Saved("rope"), 1);
    EXPECT_NE(Item("rope"), nullptr);

    // Two items: the one further left is the target, the other slides onto it and goes; "#2" gives two.
    Strip().Combine(tPairs{{"result", "grapple#2"}, {"a", "hook"}, {"b", "rope"}});
    // The counts are converted before the slide starts, so the saved game already holds the result
    // while both old items are still in the strip.
    EXPECT_EQ(Saved("rope"), 0);
    EXPECT_EQ(Saved("hook"), 0);
    EXPECT_EQ(Saved("grapple"), 2);
    EXPECT_NE(Item("rope"), nullptr) << "the target becomes the result when the slide ends";
    // This pointer is read during the slide and not after it, when the item has left the strip.
    cInventoryItem* hook = Item("hook");
    Run(0.1F);
    EXPECT_FLOAT_EQ(X(Item("rope")), SlotX(0)) << "the target, further left, stays";
    EXPECT_LT(X(hook), SlotX(1)) << "the other slides onto it";
    Run(1.0F);
    EXPECT_EQ(Item("rope"), nullptr);
    EXPECT_EQ(Item("hook"), nullptr);
    ASSERT_NE(Item("grapple"), nullptr);
    EXPECT_EQ(Item("grapple")->count, 2);
    EXPECT_FLOAT_EQ(X(Item("grapple")), SlotX(0));
    EXPECT_EQ(Strip().StripItems().size(), 2u);
}

TEST_F(InventoryTest, TheScrollButtonsWorkFromFiveItemsAndAScrolledStripComesBackAtFour)
{
    cGameObject* up = panel->hierarchy->FindByPath("panel1/scroll_up");
    cGameObject* down = panel->hierarchy->FindByPath("panel1/scroll_down");
    for (const char* item : {"rope", "hook", "key", "coin"}) {
        Add(item);
    }
    EXPECT_FALSE(up->bag.enabled);
    EXPECT_FALSE(down->bag.enabled);
    Add("lamp");
    EXPECT_TRUE(up->bag.enabled);
    EXPECT_FALSE(down->bag.enabled);
    Strip().OnScrollUp(up);
    EXPECT_TRUE(Strip().scrolled);
    EXPECT_FALSE(up->bag.enabled);
    EXPECT_TRUE(down->bag.enabled);
    // Four items fit the frame, so dropping the fifth must undo the scroll; otherwise the strip
    // would stay shifted with both buttons off.
    Strip().DropItem("lamp", 1);
    Run(0.1F);
    EXPECT_FALSE(Strip().scrolled);
    EXPECT_FALSE(up->bag.enabled);
    EXPECT_FALSE(down->bag.enabled);
}

TEST_F(InventoryTest, TheRightButtonReleasesTheHeldItemUnlessItIsKeptAndTakingAnItemEndsTheKeep)
{
    Add("rope");
    Add("hook");
    Run(0.1F);
    Click(SlotX(0), panel_test::kStripY);
    ASSERT_EQ(Strip().cursorName, "rope");
    RightClick();
    EXPECT_EQ(Strip().cursorName, "");

    Click(SlotX(0), panel_test::kStripY);
    Strip().keepCursorItem = true; // what "dont_drop" does
    RightClick();
    EXPECT_EQ(Strip().cursorName, "rope");
    Click(SlotX(1), panel_test::kStripY);
    EXPECT_EQ(Strip().cursorName, "hook") << "a click on another item takes it";
    EXPECT_FALSE(Strip().keepCursorItem);
    Add("key");
    EXPECT_EQ(Strip().cursorName, "") << "a new item not taken in this frame releases the held one";
}

TEST_F(InventoryTest, ClearingDuringAFlightEndsItAndTheWaitsOfLocationsWithIt)
{
    // No fade is started on this list, so its busy state can come from the strip's flight alone.
    cFadeList fades(panel);
    Strip().AddItem(At(SlotX(0), 600.0F), "rope", 1, true);
    EXPECT_TRUE(Strip().IsFlying());
    EXPECT_TRUE(fades.IsBusy()) << "a location's wait waits for the flight";
    Strip().Clear();
    EXPECT_FALSE(Strip().IsFlying());
    EXPECT_FALSE(fades.IsBusy());
    EXPECT_TRUE(Strip().StripItems().empty());
    EXPECT_EQ(Saved("rope"), 1) << "the saved game keeps it";
}

TEST_F(InventoryTest, CountsBelowOneAreRefusedAndASavedListRebuildsTheStripForALocation)
{
    Add("rope", 0);
    // Taken as a plain subtraction, a drop of -2 would add two ropes; the list has to stay empty.
    Strip().DropItem("rope", -2);
    EXPECT_TRUE(Profile().inventory.empty());
    EXPECT_TRUE(Strip().StripItems().empty());

    Profile().inventory = {{"key", 1}, {"(7)statue", 2}};
    panel->ResetForLocation();
    // The rebuild must read the saved list without adding to it: counting the items in again would
    // turn the two statues into four.
    EXPECT_EQ(Profile().inventory, (std::vector<sInventoryEntry>{{"key", 1}, {"(7)statue", 2}}));
    ASSERT_EQ(Strip().StripItems().size(), 2u);
    EXPECT_TRUE(Item("key")->shown);
    EXPECT_FALSE(Strip().IsFlying());
}

TEST(InventoryItemText, ConvertToReadsTheCountAfterTheMarkAsAtLeastOne)
{
    // A missing, zero or unreadable count becomes 1. In "a#3#4" the name ends at the first mark
    // and the number at the second, which gives 3.
    const struct
    {
        const char* text;
        const char* name;
        int count;
    } cases[] = {{"grapple#2", "grapple", 2}, {"grapple", "grapple", 1},   {"grapple#", "grapple", 1},
                 {"grapple#0", "grapple", 1}, {"grapple#x", "grapple", 1}, {"a#3#4", "a", 3}};
    for (const auto& c : cases) {
        const auto [name, count] = SplitItemCount(c.text);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(InventoryItemAlone, AnItemMadeOutsideTheStripTakesNoInput)
{
    // With no parent the item belongs to no strip, so input must be refused without marking it as
    // hovered.
    cInventoryItem item("inventory_9", nullptr);
    item.SetItem("rope");
    item.count = 1;
    EXPECT_FALSE(item.HandleInput());
    EXPECT_FALSE(item.hovered);
}

} // namespace
