// The profile menu: slots in name order with the current one checked, select, create, rename and delete through
// the boxes, and the name prompts that come back once the edit box has closed.

#include "engine/foundation/text/text.h"
#include "engine/platform/window.h"
#include "game/profile/edit_box_window.h"
#include "game/profile/profile.h"
#include "game/shell/profile_menu.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the menu by firing its buttons and reads the result from the slots and the current
// profile name. The tests compare whole slot lists, so they count on starting without any profile.
class ProfileMenu : public qd7shell::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = new cProfileMenu();
        Frame(0.01f);
    }
    void TearDown() override
    {
        // Injected events are held by the platform layer, not by the menu, so they are dropped
        // here before they can reach the next test.
        platform::window::ClearInjectedEvents();
        MenuTest::TearDown();
    }
    // Goes straight to the profile manager, so a menu already on screen needs a Refresh to show
    // the new names. A failed ASSERT leaves this helper, not the test that called it.
    void Create(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names) {
            ASSERT_TRUE(cProfileManager::Instance().CreateProfile(name));
        }
    }
    static void Select(const char16_t* name) { ASSERT_TRUE(cProfileManager::Instance().SelectProfile(name)); }
    cGameObject* Button(const std::string& name) const { return menu->hierarchy->FindByPath("window_users/" + name); }
    // Each slot's text, "*" marking a checked one.
    std::vector<std::string> Slots() const
    {
        std::vector<std::string> slots;
        for (cGameObject* slot : menu->GetSlots()) {
            // An unused slot has no text and gives an empty string, so the result has one entry
            // for each slot, used or not.
            slots.push_back(ToUtf8(TextOf(slot)) + (slot->bag.GetProperty("checked") == "true" ? "*" : ""));
        }
        return slots;
    }
    // Types into the open edit box and presses its OK.
    void Answer(const std::string& typed)
    {
        // The box takes some frames to open, so typing waits for its working state. The typed text
        // replaces what the box held, and the effect of OK can be checked as soon as this returns.
        ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
        EditBoxChild("edit_box")->bag.SetProperty("text", typed);
        Fire(EditBoxChild("ok"));
    }

    cProfileMenu* menu = nullptr;
};

TEST_F(ProfileMenu, SlotsFollowTheNameOrderAndOnlyTheCurrentIsChecked)
{
    Create({u"b", u"a", u"c"});
    Select(u"b");
    // A mark left from before goes, whatever set it.
    menu->GetSlots()[4]->bag.SetProperty("checked", "true");
    menu->Show();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b*", "c", "", ""}));
    EXPECT_TRUE(Button("create")->bag.enabled);
    // Slots count from zero, so index 2 is "c" and index 3 is the first empty one.
    Fire(menu->GetSlots()[2]);
    EXPECT_EQ(GetCurrentProfileName(), u"c");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "c*", "", ""}));
    Fire(menu->GetSlots()[3]);
    EXPECT_EQ(GetCurrentProfileName(), u"c") << "an empty slot selects nothing";
    Create({u"d", u"e"});
    menu->Refresh();
    EXPECT_FALSE(Button("create")->bag.enabled) << "every slot is taken";
}

TEST_F(ProfileMenu, DeletingSelectsTheNextThenThePreviousAndTheLastOpensTheNamePrompt)
{
    Create({u"a", u"b", u"c"});
    Select(u"b");
    menu->Show();
    // Starting from a, b and c with b current: deleting b selects c, the next. Deleting c, now the
    // last, falls back to a. Deleting a leaves no name at all.
    const struct
    {
        const char16_t* after;
        std::vector<std::string> slots;
    } steps[] = {{u"c", {"a", "c*", "", "", ""}}, {u"a", {"a*", "", "", "", ""}}, {u"", {"", "", "", "", ""}}};
    for (const auto& step : steps) {
        // The question from the previous round closes over some frames and must be gone, or the
        // check that it was asked again would pass on the old one.
        ASSERT_TRUE(FramesUntil([] { return !GetMessageBoxYesNo()->bag.visible; }));
        Fire(Button("delete"));
        ASSERT_TRUE(GetMessageBoxYesNo()->bag.visible) << "asked first";
        Fire(YesNoChild("yes"));
        EXPECT_EQ(GetCurrentProfileName(), step.after);
        EXPECT_EQ(Slots(), step.slots);
    }
    EXPECT_TRUE(EditBoxShown()) << "no player is left: the name prompt opens at once";
    Answer("Dee");
    EXPECT_EQ(GetCurrentProfileName(), u"Dee");
}

TEST_F(ProfileMenu, ATakenNameIsNoticedAndThePromptComesBackWithIt)
{
    Create({u"a"});
    Select(u"a");
    menu->Show();
    Fire(Button("create"));
    // The blanks are trimmed before the comparison, so " a " collides with "a", and the prompt
    // returns with the trimmed text.
    Answer(" a ");
    ASSERT_TRUE(GetMessageBoxOk()->bag.visible) << "the name-taken notice";
    Fire(OkChild("ok"));
    // The prompt does not return at once; frames have to run after the notice is answered.
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    EXPECT_EQ(TextOf(EditBoxChild("edit_box")), u"a");
    Answer("b");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(GetCurrentProfileName(), u"b");
}

TEST_F(ProfileMenu, RenamingToTheSameNameWithBlanksChangesNothing)
{
    Create({u"a", u"b"});
    Select(u"a");
    menu->Show();
    Fire(Button("rename"));
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    EXPECT_EQ(TextOf(EditBoxChild("edit_box")), u"a") << "pre-filled with the current name";
    // Trimmed, this is the profile's own name, which a rename accepts silently, while creating a
    // profile with it brings up the name-taken notice.
    Answer("  a  ");
    EXPECT_FALSE(GetMessageBoxOk()->bag.visible);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b"}));

    // The edit box must have closed first, or Answer could type into the one that is still going
    // away.
    ASSERT_TRUE(FramesUntil([] { return !EditBoxShown(); }));
    Fire(Button("rename"));
    Answer("b");
    ASSERT_TRUE(GetMessageBoxOk()->bag.visible) << "b is taken";
    Fire(OkChild("ok"));
    Answer("z");
    // Renaming a to z moves it behind b, and the selection follows the profile to its new slot.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"b", u"z"}));
    EXPECT_EQ(GetCurrentProfileName(), u"z");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "z*", "", "", ""}));
}

TEST_F(ProfileMenu, CancellingWithNoPlayerAsksToQuitAndNoReopensThePromptWithTheText)
{
    menu->Show();
    Fire(Button("create"));
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    // The text is never confirmed with OK, so it has to survive the cancel and the quit question
    // to show up in the reopened prompt.
    EditBoxChild("edit_box")->bag.SetProperty("text", "Half");
    Fire(EditBoxChild("cancel"));
    ASSERT_TRUE(GetMessageBoxYesNo()->bag.visible);
    Fire(YesNoChild("no"));
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    EXPECT_EQ(TextOf(EditBoxChild("edit_box")), u"Half");

    // With a player, cancelling changes nothing.
    Answer("Full");
    ASSERT_TRUE(FramesUntil([] { return !EditBoxShown(); }));
    Fire(Button("create"));
    ASSERT_TRUE(FramesUntil([] { return EditBoxState() == cWindow::kWorking; }));
    Fire(EditBoxChild("cancel"));
    EXPECT_FALSE(GetMessageBoxYesNo()->bag.visible);
}

TEST_F(ProfileMenu, OkClosesTheMenu)
{
    menu->Show();
    Fire(Button("ok"));
    // The menu goes away over several frames, so the test waits for it to become invisible.
    ASSERT_TRUE(FramesUntil([&] { return !menu->bag.visible; }));
}

} // namespace
