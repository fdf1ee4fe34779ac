// What the locations and commands rely on of the panel: the saved inventory, aims added once, dialogs asked for
// while the manager is hidden.

#include "game/panel/aims_list.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "profile/profile_test_support.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7profile;

// UseFreshPlayer has to run before Profile(), which dereferences the current profile without a
// check. The destructor deletes the manager, so a saved list cannot leak into the next test.
class PanelServices : public ProfileFolderTest
{
protected:
    PanelServices() { UseFreshPlayer(); }
    ~PanelServices() override { delete cProfileManager::Existing(); }
    cGameProfile& Profile() { return *GetCurrentGameProfile(); }
};

// Counts of one item add up in a single entry, so 2 + 1 keys are saved as {"key", 3}. Dropping the
// last coin removes its entry, and dropping a lamp that was not held leaves the list as it was.
TEST_F(PanelServices, InventoryAddsDropsAndAnswersAgainstTheSavedList)
{
    cGamePanel panel(nullptr);
    panel.inventory.AddItem(cMatrix(), "key", 2, true);
    panel.inventory.AddItem(cMatrix(), "key", 1, false);
    panel.inventory.AddItem(cMatrix(), "coin", 1, false);
    panel.inventory.DropItem("coin", 1);
    panel.inventory.DropItem("lamp", 1);
    ASSERT_EQ(Profile().inventory.size(), 1u);
    EXPECT_EQ(Profile().inventory[0], (sInventoryEntry{"key", 3}));
    // A count of 0 asks whether the item has an entry at all: true for the key, false for the coin
    // that was added and dropped again.
    const struct
    {
        const char* item;
        int count;
        bool held;
    } cases[] = {{"key", 0, true}, {"key", 3, true}, {"key", 4, false}, {"coin", 0, false}, {"lamp", 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HasInventoryItem(c.item, c.count), c.held) << c.item << " " << c.count;
    }
    panel.inventory.cursorName = "key";
    // The flag makes ReleaseCursorItem keep the name, while Clear below empties it with the flag
    // still set.
    panel.inventory.keepCursorItem = true;
    panel.inventory.ReleaseCursorItem();
    EXPECT_EQ(panel.inventory.cursorName, "key");
    panel.inventory.Clear();
    EXPECT_EQ(panel.inventory.cursorName, "");
    EXPECT_FALSE(panel.inventory.IsFlying());
    EXPECT_EQ(cGamePanel::Get(), &panel);
}

// The third AddAim comes after completion and must not reopen the aim: the record keeps state 2.
TEST_F(PanelServices, AnAimIsAddedOnceAndCompletedOnce)
{
    cAimsList aims;
    aims.AddAim("find_key", u"Find the key");
    aims.AddAim("find_key", u"Find the key");
    aims.CompleteAim("find_key");
    aims.AddAim("find_key", u"Find the key");
    EXPECT_TRUE(aims.Rows().empty()) << "without a panel the journal keeps the records only";
    ASSERT_EQ(Profile().aims.size(), 1u);
    EXPECT_EQ(Profile().aims[0].state, 2u);
}

// The request waits in pendingDialog until Show starts it, and is emptied then so that it cannot
// start twice.
TEST_F(PanelServices, ADialogAskedForWhileHiddenStartsWhenTheManagerShows)
{
    cDialogManager dialogs(nullptr);
    dialogs.StartDialog("special", "wrong3");
    EXPECT_TRUE(dialogs.started.empty());
    dialogs.Show();
    ASSERT_EQ(dialogs.started.size(), 1u);
    EXPECT_EQ(dialogs.started[0], std::make_pair(std::string("special"), std::string("wrong3")));
    EXPECT_EQ(dialogs.pendingDialog, "");
}

} // namespace
