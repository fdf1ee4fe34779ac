// The hidden-object panel: the click test, the pages, completion, the cheat key and the way back.

#include "engine/sound/sound_player.h"
#include "ispy_fixture.h"
#include "sound/sound_test_support.h"

#include <cmath>

namespace {

using namespace ispy_test;

// A collect window with a counter for the "default" category.
const std::string kCollectWindow =
    front_test::Scene("list_b", R"(<object name="default"><object name="left"/><object name="total"/></object>)");

TEST_F(IspyTest, TheClickFindsTheNearestRemainingObjectStrictlyInFrontOfTheTopmostOne)
{
    // The finds b1 and b2 share one spot, and each goes to a different search, so that only the
    // order of the searches can decide between them.
    Start(Find("a", 200, 400) + Find("b1", 500, 400) + Find("b2", 500, 400) +
              Find("m", 800, 400, 0, "manual=\"true\"") + Find("c", 350, 600) +
              R"(<geometry name="wall" model="coin"/>)",
          kCollectWindow);
    cIspyControl* first = Enable("text", "list_a");
    for (const char* name : {"a", "b1", "m"}) {
        first->AddObject(Object(name));
    }
    cIspyControl* second = Enable("collect", "list_b");
    for (const char* name : {"b2", "c"}) {
        second->AddObject(Object(name));
    }
    ASSERT_NE(second->Window(), nullptr);
    Ispy().BindLocation(location);

    // One click per row. The rows run in order on the same two lists, so a find taken in one row
    // is gone in the next: "a" must be refused before it is found, and "c" must be tried while its
    // window is hidden first.
    struct sCase
    {
        const char* what;
        float x, y;
        float wallZ; // NaN: nothing else under the cursor
        bool secondWindowShown;
        const char* found; // "" for none
    };
    // NaN marks the absence of a wall, because 0 is a real depth used by the first row. It has to
    // be tested with isnan, as NaN compares unequal even to itself.
    const float none = std::nanf("");
    const sCase cases[] = {
        {"a find as deep as the topmost object", 200, 400, 0.0F, true, ""},
        {"a find one unit nearer than the topmost object", 200, 400, 1.0F, true, "a"},
        {"equal depths in two searches: the earlier search", 500, 400, none, true, "b1"},
        {"a manual object", 800, 400, none, true, ""},
        {"an object of a hidden window", 350, 600, none, false, ""},
        {"the same object once its window shows", 350, 600, none, true, "c"},
    };
    cGameObject* wall = Object("wall");
    for (const sCase& c : cases) {
        // The wall goes back to the origin first, so that its place from an earlier row cannot
        // cover a later click.
        wall->transform.SetLocalMatrix(cMatrix());
        if (!std::isnan(c.wallZ)) {
            cMatrix at;
            // Depth grows away from the viewer. With the wall at 0 the find is no nearer and is
            // refused; with the wall at 1 the find is one unit in front and is taken.
            at.MakeTranslation(c.x, c.y, c.wallZ);
            wall->transform.SetLocalMatrix(at);
        }
        second->Window()->SetVisible(c.secondWindowShown);
        // These are copies of the lists, since the click removes the find from the originals.
        const auto before1 = first->objects;
        const auto before2 = second->objects;
        const bool took = ClickFind(c.x, c.y, std::isnan(c.wallZ) ? nullptr : wall);
        std::string found;
        // The names of all objects that left either list are joined, so a click that took both b1
        // and b2 would give "b1b2" and fail the comparison.
        for (auto [before, control] : {std::pair{before1, first}, std::pair{before2, second}}) {
            for (cGameObject* object : before) {
                if (std::find(control->objects.begin(), control->objects.end(), object) == control->objects.end()) {
                    found += object->name;
                }
            }
        }
        EXPECT_EQ(found, c.found) << c.what;
        // The click must report itself as taken exactly when the row expects a find.
        EXPECT_EQ(took, *c.found != '\0') << c.what;
    }
    // The manual object is found by the scenario's "pick_up" only.
    Ispy().PickUp(Object("m"));
    // Items stand in the order they were added. The clicks set the bits of "a" and "b1"; only the
    // pick-up sets that of "m".
    EXPECT_EQ(Record(0).items, (std::vector<std::string>{"a", "b1", "m"}));
    EXPECT_EQ(Record(0).found, (std::vector<bool>{true, true, true}));
    // The object b2 lost the tie to b1 and was not clicked again, so its bit is still clear.
    EXPECT_EQ(Record(1).found, (std::vector<bool>{false, true}));
}

TEST_F(IspyTest, IsCompleteNeedsAnEmptyListARecordAndEveryBit)
{
    Start(Find("cup", 200, 400), kCollectWindow);
    cIspyControl* text = Enable("text", "s");
    cIspyControl* collect = Enable("collect", "list_b");
    struct sCase
    {
        const char* what;
        std::vector<cGameObject*> listed;
        std::vector<bool> bits;
        bool complete;
    };
    // Each of the first two rows breaks one condition and keeps the other, so neither the list nor
    // the bits can decide alone.
    const sCase cases[] = {
        {"all found but still listed", {Object("cup")}, {true}, false},
        {"an empty list with a clear bit", {}, {false}, false},
        {"all found and nothing listed", {}, {true}, true},
    };
    for (const sCase& c : cases) {
        Record(1).items = {"cup"};
        Record(1).found = c.bits;
        // The list is set directly, without a click, so that it can disagree with the record.
        collect->objects = c.listed;
        EXPECT_EQ(collect->IsComplete(), c.complete) << c.what;
    }
    // A fresh search with no items is complete; one name under two types is two searches.
    Profile().ispyRecords.push_back({{"x"}, {false}, "s", "collect", false, true});
    EXPECT_TRUE(text->IsComplete());
    // The collect search is complete as well after the last row, so this also shows that the first
    // completed search in order is the one named.
    EXPECT_EQ(Ispy().GetCompletedControlName(), "s");
    // This removes the text search's own record. The one left under the name "s" has the type
    // "collect", so a lookup by name alone would wrongly return it.
    Profile().ispyRecords.erase(Profile().ispyRecords.begin());
    EXPECT_EQ(text->FindRecord(), nullptr);
    // The list is empty here, yet without a record the search does not count as complete.
    EXPECT_FALSE(text->IsComplete());
}

TEST_F(IspyTest, AThirdPageSearchRunsUnseenAndADisabledSearchStaysUntilItsFlightHasLanded)
{
    const std::string pictures = R"(<geometry name="cup" model="coin" ispy="true"/>)";
    // All three scenes picture the same cup, so each search could take the one find; the first
    // enabled gets it.
    Start(Find("cup", 200, 400),
          front_test::Scene("p1", pictures) + front_test::Scene("p2", pictures) + front_test::Scene("p3", pictures));
    Enable("pic", "p1");
    Enable("pic", "p2");
    EXPECT_TRUE(Ispy().PageInUse(1));
    EXPECT_TRUE(Ispy().PageInUse(2));
    // The capture surrounds just the third search, so the message can only come from its failed
    // request for a page.
    testing::internal::CaptureStderr();
    cIspyControl* third = Enable("pic", "p3");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("No free ispy page!"), std::string::npos) << log;
    // The window exists but hangs under no page, which is what keeps the search unseen.
    EXPECT_EQ(third->Window()->Parent(), nullptr);

    // The first search is the one that gets the find; its copy flies while the search is disabled.
    ASSERT_TRUE(ClickFind(200, 400));
    EXPECT_TRUE(panel->mover.IsBusy());
    Ispy().DisableControl("p1");
    EXPECT_EQ(logic.clearedClicks, 1);
    // The page is free at once, although the disabled search itself stays in the list until its
    // copy is done.
    EXPECT_FALSE(Ispy().PageInUse(1));
    // Its page is not the one shown, so the copy flies to the tab (0.8 s) and fades out there (0.5 s).
    Run(1.2F);
    EXPECT_EQ(Ispy().controls.size(), 3u) << "removed while its copy was still in the air";
    // That makes 1.4 s in all, past the 1.3 s of flight and fade, so the search can now go.
    Run(0.2F);
    EXPECT_EQ(Ispy().controls.size(), 2u);
    EXPECT_EQ(Ispy().controls[0]->Name(), "p2");
}

TEST_F(IspyTest, TheBackButtonClosesEverySearchAndRestoreReopensThoseWithRecords)
{
    Start(Find("cup", 200, 400), kCollectWindow);
    Enable("text", "words");
    Enable("collect", "list_b");
    Ispy().OnBack(nullptr);
    EXPECT_EQ(logic.events, (std::vector<std::string>{"on_back"}));
    for (const sIspyRecord& record : Profile().ispyRecords) {
        EXPECT_FALSE(record.open) << record.control;
    }
    EXPECT_FALSE(Ispy().PageInUse(1));
    // A closed search whose record is gone is removed; one that keeps its record waits for "restore".
    Profile().ispyRecords.pop_back();
    Run(1.0F);
    // The record taken away was that of "list_b", the last one enabled. What stays is "words",
    // still marked as closing.
    ASSERT_EQ(Ispy().controls.size(), 1u);
    EXPECT_TRUE(Ispy().controls[0]->IsClosing());
    Ispy().RestoreControls();
    EXPECT_TRUE(Record(0).open);
    EXPECT_FALSE(Ispy().controls[0]->IsClosing());
}

TEST_F(IspyTest, F3InCheatModeCompletesEverySearchOncePerPress)
{
    Start(Find("cup", 200, 400) + Find("hat", 400, 400));
    cIspyControl* text = Enable("text", "first");
    text->AddObject(Object("cup"));
    // This record has no search behind it. The cheat goes through running searches, so the bit
    // here must stay clear.
    Profile().ispyRecords.push_back({{"hat"}, {false}, "second", "text", false, true});
    // The keyboard state is handed out as const. The test writes to it directly so that it
    // controls both the previous and the current value of the key.
    auto& keys = const_cast<sInputState&>(cInputManager::Instance().Keyboard());
    // One call stands for one frame. The old value is saved before the new one is written; a press
    // is current 1 with previous 0, so a second press(true) in a row counts as holding.
    const auto press = [&](bool down) {
        keys.previous[61] = keys.current[61];
        keys.current[61] = down ? 1 : 0;
        Ispy().OnClick(nullptr);
    };
    press(true);
    EXPECT_EQ(text->objects.size(), 1u);
    EXPECT_FALSE(text->IsComplete()) << "outside cheat mode F3 does nothing";
    // The release is needed: without it the next call would look like a held key and not like a
    // new press.
    press(false);
    cProfileManager::Instance().cheatMode = true;
    press(true);
    EXPECT_TRUE(text->IsComplete());
    EXPECT_EQ(Ispy().GetCompletedControlName(), "first");
    EXPECT_EQ(Record(1).found, (std::vector<bool>{false})) << "a record without a search is no search";
    // Held down, the key completes nothing more.
    text->objects.push_back(Object("cup"));
    // The list is filled and the bit cleared again, so that a second completion would show.
    Record(0).found = {false};
    press(true);
    EXPECT_FALSE(text->IsComplete());
    // The profile manager is shared by the whole process, so the mode is switched off again for
    // the tests that follow.
    cProfileManager::Instance().cheatMode = false;
}

class IspySoundTest : public IspyTest
{
protected:
    // The sound resource exists as long as the fixture does, under the name that the test assigns
    // to the panel's found sound.
    scene_test::cTempResource sound{"wav", "i_spy", soundtest::MakeWav({}, std::vector<std::uint8_t>(4000))};
};

TEST_F(IspySoundTest, AHalfTransparentFindSoundsAtOnceTurnsOpaqueInHalfASecondAndThenFades)
{
    // The first number of the colour is alpha, so the find starts at 0.5.
    Start(Find("glass", 200, 400, 0.0F, "color=\"0.5 1 1 1\""));
    Ispy().foundSound.Assign("i_spy");
    Enable("text", "words")->AddObject(Object("glass"));
    cGameObject* glass = Object("glass");
    ASSERT_TRUE(ClickFind(200, 400));
    EXPECT_TRUE(cSoundPlayer::Instance().HasSound(Ispy().foundSound));
    // The click is accepted and the sound plays, but the bit is not yet set: the find is recorded
    // only when the half second ends.
    EXPECT_EQ(Record().found, (std::vector<bool>{false}));
    Run(0.1F);
    EXPECT_GT(glass->transform.localColor.a, 0.5F);
    EXPECT_LT(glass->transform.localColor.a, 1.0F);
    // After 0.4 s the find is already opaque, while the reaction is still due. The next step
    // brings the time to 0.55 s, past the half second.
    Run(0.3F);
    EXPECT_FLOAT_EQ(glass->transform.localColor.a, 1.0F);
    EXPECT_TRUE(logic.fades.empty()) << "the reaction waits for the half second";
    Run(0.15F);
    EXPECT_FLOAT_EQ(glass->transform.localColor.a, 1.0F);
    EXPECT_EQ(Record().found, (std::vector<bool>{true}));
    EXPECT_EQ(logic.fades, (std::vector<std::string>{"glass"}));
    // The sound goes before the panel does.
    cSoundPlayer::Instance().Clear();
    Ispy().foundSound.Reset();
}

TEST_F(IspyTest, ComingBackRebuildsTheOpenSearchesAndAnUnknownTypeIsKept)
{
    Start(Find("cup", 200, 400) + Find("hat", 400, 400));
    // The first record is damaged on purpose, with two items and one bit. The second has a type
    // the panel does not know, and the last is marked as not open.
    Profile().ispyRecords = {{{"cup", "hat"}, {true}, "words", "text", false, true},
                             {{"x"}, {false}, "odd", "puzzle", false, true},
                             {{"hat"}, {false}, "shut", "text", false, false}};
    testing::internal::CaptureStderr();
    panel->ResetForLocation();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("unknown search type 'puzzle'"), std::string::npos) << log;
    // Searches are built for "words" and "odd"; the closed record gets none. All three records are
    // kept all the same, so no progress is lost.
    ASSERT_EQ(Ispy().controls.size(), 2u);
    EXPECT_EQ(Profile().ispyRecords.size(), 3u);
    // The damaged record got its missing bit; only the open search lists what is left to find here.
    EXPECT_EQ(Record(0).found, (std::vector<bool>{true, false}));
    // The cup's bit is set, so only the hat is listed again.
    EXPECT_EQ(Ispy().controls[0]->objects, (std::vector<cGameObject*>{Object("hat")}));
    EXPECT_TRUE(Ispy().controls[1]->objects.empty());
    EXPECT_TRUE(panel->hierarchy->FindChild("ispy_text_parent")->bag.visible);
}

} // namespace
