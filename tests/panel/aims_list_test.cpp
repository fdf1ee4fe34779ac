// The aims journal of the panel fixture (eight rows, five of them inside the list): adding and completing against
// the saved aims, the sounds and clips, the scroll buttons, the scroll that follows a completed row, and more
// active aims than rows.

#include "engine/scene/object_motion.h"
#include "hint_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::HintTest;

// Drives the aims list inside the fixture's panel and compares three things after each call: the
// saved records in the profile, the row objects, and the sounds or clips started. Calls change the
// records at once, while rows leave and the field scrolls over later frames, so the tests must
// advance time before they look at visibility or offset. In the records, state 1 is an active aim
// and 2 a completed one.
class AimsTest : public HintTest
{
protected:
    cAimsList& Aims() { return panel->aims; }
    std::string Name(int i) { return "aim_" + std::to_string(i); }
    // Names start at aim_0 on each call, so a later call repeats the earlier ones: AddAims(3) and
    // then AddAims(6) leaves six aims, not nine.
    void AddAims(int count)
    {
        for (int i = 0; i < count; ++i) {
            Aims().AddAim(Name(i), u"Aim");
        }
        Run(0.5F);
    }
    bool UpEnabled() { return Child("panel1/aims_lists/aims_up")->bag.enabled; }
    bool DownEnabled() { return Child("panel1/aims_lists/aims_down")->bag.enabled; }
    // Polls by running frames, and needs both the scroll at rest and the offset reached, so that
    // the button checks after it don't read a list still in motion.
    bool Scrolled(int offset)
    {
        return qd7test::WaitUntil([&] {
            Frame(0.05F);
            return !Aims().IsScrolling() && Aims().Offset() == offset;
        });
    }
};

TEST_F(AimsTest, CompletingBeforeAddingSavesItCompleteAndAddingTwicePlaysTheSoundOnce)
{
    ASSERT_EQ(Aims().VisibleRows(), 5);
    Aims().CompleteAim("early");
    Aims().AddAim("early", u"Too late");
    // Completing an unknown name creates its record in state 2; the later add finds that record
    // and makes neither a second one nor a row.
    ASSERT_EQ(Profile().aims.size(), 1u);
    EXPECT_EQ(Profile().aims[0].state, 2u);
    EXPECT_TRUE(Aims().Rows().empty());
    EXPECT_FALSE(Played("aim_appear"));

    Aims().AddAim("find_key", u"Find the key");
    EXPECT_TRUE(Played("aim_appear"));
    // Clears the sound of the first add, which would otherwise satisfy the check on the second.
    cSoundPlayer::Instance().Clear();
    Aims().AddAim("find_key", u"Find the key");
    EXPECT_FALSE(Played("aim_appear"));
    ASSERT_EQ(Aims().Rows().size(), 1u);
    // The pointer is used again after the completion: the finished row is hidden, not deleted.
    cGameObject* row = Aims().Rows().at("find_key");
    EXPECT_TRUE(row->bag.visible);
    EXPECT_EQ(row->bag.GetProperty("text"), "Find the key");
    EXPECT_TRUE(row->motion->IsPlaying("new_aim"));
    ASSERT_EQ(Profile().aims.size(), 2u);
    EXPECT_EQ(Profile().aims[1].state, 1u);
    EXPECT_EQ(Profile().aims[1].text, u"Find the key");

    Aims().CompleteAim("find_key");
    EXPECT_TRUE(Played("aim_finish"));
    EXPECT_EQ(Profile().aims[1].state, 2u);
    EXPECT_TRUE(row->motion->IsPlaying("aim_complete"));
    Run(0.5F);
    EXPECT_FALSE(row->bag.visible) << "the row leaves once its clip ends";
}

TEST_F(AimsTest, TheScrollButtonsFollowTheOffsetAndACompletedRowScrollsTheFieldUpByItself)
{
    AddAims(3);
    EXPECT_FALSE(UpEnabled()) << "at offset 0";
    EXPECT_FALSE(DownEnabled()) << "every placed row is visible";
    AddAims(6);
    EXPECT_FALSE(UpEnabled());
    EXPECT_TRUE(DownEnabled()) << "six rows, five visible";
    Aims().ScrollDown(nullptr);
    ASSERT_TRUE(Scrolled(1));
    EXPECT_TRUE(UpEnabled());
    EXPECT_FALSE(DownEnabled());

    Aims().CompleteAim(Name(0));
    Frame(0.05F);
    EXPECT_EQ(Aims().Offset(), 1) << "the row is still leaving";
    // Five aims remain for five visible rows, so offset 1 would leave an empty place at the end.
    ASSERT_TRUE(Scrolled(0)) << "once the rows have closed up the field follows them";
    EXPECT_FALSE(UpEnabled());
    EXPECT_FALSE(DownEnabled());
}

TEST_F(AimsTest, ASmileStillPlayingIsNotRestartedByTheNextCompletion)
{
    AddAims(2);
    Aims().CompleteAim(Name(0));
    EXPECT_TRUE(panel->motion->IsPlaying("smile"));
    Run(0.3F);
    Aims().CompleteAim(Name(1));
    // This ends 0.1 s past the clip's length counted from the first completion, but 0.2 s short of
    // it counted from the second, so a restarted clip would still be playing.
    Run(panel_test::kSmileSeconds - 0.2F);
    EXPECT_FALSE(panel->motion->IsPlaying("smile")) << "it ends on its first start's time";
}

TEST_F(AimsTest, WithMoreActiveAimsThanRowsTheRestKeepTheirRecordsAndARefreshShowsThemOnceRowsAreFree)
{
    AddAims(panel_test::kAimRows + 2);
    EXPECT_EQ(Aims().Rows().size(), static_cast<std::size_t>(panel_test::kAimRows));
    // Names count from 0, so this is the first aim beyond the last row.
    EXPECT_EQ(Aims().Rows().count(Name(panel_test::kAimRows)), 0u);
    for (const sAimRecord& aim : Profile().aims) {
        EXPECT_EQ(aim.state, 1u) << aim.name;
    }
    Aims().CompleteAim(Name(0));
    Aims().CompleteAim(Name(1));
    Run(0.5F);
    // The two completions free two rows, exactly enough for the two aims that had none.
    Aims().Refresh();
    EXPECT_EQ(Aims().Rows().size(), static_cast<std::size_t>(panel_test::kAimRows));
    for (int i = 2; i < panel_test::kAimRows + 2; ++i) {
        ASSERT_EQ(Aims().Rows().count(Name(i)), 1u) << i;
        // Rows filled by a refresh play "aim", not the "new_aim" of a fresh add.
        EXPECT_TRUE(Aims().Rows().at(Name(i))->motion->IsPlaying("aim"));
    }
    EXPECT_EQ(Aims().Offset(), 0);
}

} // namespace
