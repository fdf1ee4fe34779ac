// The four find lists: pictures with flying copies, text rows with counts, counters and the collect-two slots.

#include "engine/foundation/text/text.h"
#include "game/panel/ispy/collect2_ispy_control.h"
#include "game/panel/ispy/pic_ispy_control.h"
#include "game/panel/ispy/text_ispy_control.h"
#include "ispy_fixture.h"

namespace {

using namespace ispy_test;

// Three pictures that name finds and one frame that does not.
const std::string kPictures =
    front_test::Scene("stall", R"(<geometry name="frame" model="coin"/>)"
                               R"(<geometry name="cup" model="coin" ispy="true" local="1 0 0 0 1 0 0 0 1 -100 0 0"/>)"
                               R"(<geometry name="hat" model="coin" ispy="true"/>)"
                               R"(<geometry name="key" model="coin" ispy="true" local="1 0 0 0 1 0 0 0 1 100 0 0"/>)");

// Nothing is escaped, so names and texts must hold no quotes or markup signs. Phrases("loc01",
// {{"s1", "Sea shell"}}) gives a group "loc01" with one phrase element; the caller wraps it in the
// outer group that the lookup expects.
std::string Phrases(const std::string& section, const std::vector<std::pair<std::string, std::string>>& phrases)
{
    std::string group = "<group name=\"" + section + "\">";
    for (const auto& [name, text] : phrases) {
        group += "<phrase name=\"" + name + "\" text=\"" + text + "\"/>";
    }
    return group + "</group>";
}

TEST_F(IspyTest, PicturesDefineTheItemsAndReopeningShowsOnlyThoseFound)
{
    Start(Find("cup", 200, 400) + Find("hat", 400, 400) + Find("key", 600, 400), kPictures);
    cIspyControl* pic = Enable("pic", "stall");
    // The items come from the scene: the three geometries with ispy="true", in scene order. The
    // frame lacks the attribute and gets no entry.
    EXPECT_EQ(Record().items, (std::vector<std::string>{"cup", "hat", "key"}));
    EXPECT_EQ(pic->objects.size(), 3u);
    cGameObject* window = pic->Window();
    ASSERT_EQ(window->Parent(), Ispy().Page(1));
    EXPECT_TRUE(window->bag.effectiveVisible);

    ASSERT_TRUE(ClickFind(400, 400));
    EXPECT_EQ(logic.fades, (std::vector<std::string>{"hat"}));
    // The copy may be queued or already running at this point, so both lists are summed.
    ASSERT_EQ(panel->mover.active.size() + panel->mover.pending.size(), 1u);
    EXPECT_FALSE(window->hierarchy->FindChild("hat")->bag.visible) << "shown before the copy lands";
    Run(0.85F);
    EXPECT_TRUE(window->hierarchy->FindChild("hat")->bag.visible);
    EXPECT_FALSE(panel->mover.IsBusy());

    // Closing and reopening must rebuild the visible pictures from the record. The frame of 0 s
    // lets no time pass, so no flight can be what shows the hat.
    pic->Close();
    pic->Open();
    Frame(0.0F);
    for (const char* name : {"cup", "hat", "key"}) {
        EXPECT_EQ(window->hierarchy->FindChild(name)->bag.visible, std::string(name) == "hat") << name;
    }
}

TEST_F(IspyTest, WithItsPageNotShownTheCopyFliesToTheTabAndFadesThere)
{
    Start(Find("cup", 200, 400), kPictures);
    cIspyControl* pic = Enable("pic", "stall");
    // Selecting another tab hides page 1, where the picture window sits. The search stays active
    // and still takes finds.
    panel->SelectTab(0);
    Frame(0.0F);
    ASSERT_FALSE(pic->Window()->bag.effectiveVisible);
    ASSERT_TRUE(ClickFind(200, 400));
    // An ASSERT, because the lines below index the first running element.
    ASSERT_EQ(panel->mover.active.size(), 1u);
    const cVector3d tab = panel->TabButton(1)->transform.worldMatrix.GetTranslation();
    // Only x and y are compared with the tab button; the test leaves the copy's depth open.
    EXPECT_EQ(panel->mover.active[0].end.x, tab.x);
    EXPECT_EQ(panel->mover.active[0].end.y, tab.y);
    Run(0.85F);
    // The 0.8 s flight is over, yet one element is running: the fade at the tab follows the move.
    // The real picture is already visible by then and does not wait for that fade.
    ASSERT_EQ(panel->mover.active.size(), 1u);
    EXPECT_TRUE(panel->mover.active[0].fadeOnly);
    EXPECT_TRUE(pic->Window()->hierarchy->FindChild("cup")->bag.visible);
    // Flight and fade take 0.8 + 0.5 = 1.3 s together, and 0.85 + 0.5 = 1.35 s have now passed.
    Run(0.5F);
    EXPECT_FALSE(panel->mover.IsBusy());
}

TEST_F(IspyTest, WithoutAPageOrAPictureNothingFliesAndTheBitIsSet)
{
    Start(Find("cup", 200, 400) + Find("ring", 400, 400), kPictures);
    cIspyControl* pic = Enable("pic", "stall");
    // The ring is listed by hand, since the stall scene has no picture of it. It can be clicked,
    // but there is nothing for a copy to fly to.
    pic->AddObject(Object("ring"));
    ASSERT_TRUE(ClickFind(400, 400));
    EXPECT_FALSE(panel->mover.IsBusy()) << "the window has no picture of the ring";
    EXPECT_EQ(logic.fades, (std::vector<std::string>{"ring"}));

    // With no page at all the search runs unseen and its copies fly to no tab.
    Enable("pic", "a");
    // Search "a" holds the second page. Closing this one frees the first for "b", so the reopened
    // search finds both taken and gets page number -1. The order of these four calls is what
    // produces that state.
    pic->Close();
    Enable("pic", "b");
    pic->Open();
    Frame(0.0F);
    EXPECT_EQ(static_cast<cPicIspyControl*>(pic)->PageNumber(), -1);
    ASSERT_TRUE(ClickFind(200, 400));
    EXPECT_FALSE(panel->mover.IsBusy());
    // The three bits belong to cup, hat and key, the pictures of the scene; the ring added by hand
    // has no bit among them.
    EXPECT_EQ(Record().found, (std::vector<bool>{true, false, false}));
}

TEST_F(IspyTest, TextRowsGoByCaptionCountSharedNamesAndCrossThemOut)
{
    LoadTexts("<group name=\"default\">" +
              Phrases("loc01", {{"s1", "Sea shell"}, {"s2", "Sea shell"}, {"s3", "Sea shell"}, {"anchor", "Anchor"}}) +
              "</group>");
    Start(Find("anchor", 100, 400) + Find("s1", 300, 400) + Find("s2", 500, 400) + Find("s3", 700, 400));
    auto* text = static_cast<cTextIspyControl*>(Enable("text", "words"));
    // The anchor is added last but expected in row 0, which shows that rows go by caption and not
    // by the order of adding.
    for (const char* name : {"s1", "s2", "s3", "anchor"}) {
        text->AddObject(Object(name));
    }
    // The row is fetched with at(), so an index past the last row throws instead of reading
    // outside the list.
    const auto row = [&](int i) { return text->Rows().at(static_cast<std::size_t>(i))->bag.GetProperty("text"); };
    EXPECT_EQ(row(0), "Anchor");
    // Three names share one caption and make one row. The " x 3" suffix appears only above one:
    // after two finds the row reads plain "Sea shell".
    EXPECT_EQ(row(1), "Sea shell x 3");
    ClickFind(300, 400);
    ClickFind(500, 400);
    EXPECT_EQ(row(1), "Sea shell");
    EXPECT_EQ(text->Counts().at(u"Sea shell"), 1);
    ClickFind(700, 400);
    // The last find turns the count from 1 to -1, not 0. The row stays listed as crossed out until
    // the next bind drops it.
    EXPECT_EQ(text->Counts().at(u"Sea shell"), -1) << "crossed out";
    // After a bind only what is left is listed, from the first row.
    Ispy().BindLocation(location);
    EXPECT_EQ(text->Counts().size(), 1u);
    EXPECT_EQ(row(0), "Anchor");
    EXPECT_EQ(text->objects, (std::vector<cGameObject*>{Object("anchor")}));
}

TEST_F(IspyTest, CollectCountsLeftTotalAndHereByCategory)
{
    LoadTexts(R"(<group name="ispy">)" +
              Phrases("collect", {{"w1", "wick"}, {"w2", "wick"}, {"w3", "wick"}, {"w4", "wick"}, {"w5", "wick"}}) +
              "</group>");
    const std::string counters = R"(<object name="left"/><object name="total"/><object name="total_location"/>)";
    // Only w3 and w4 of the five wicks exist in this location. The bolt has no phrase in
    // "collect", so it is counted under "default".
    Start(Find("w3", 200, 400) + Find("w4", 400, 400) + Find("bolt", 600, 400),
          front_test::Scene("parts", "<object name=\"wick\">" + counters + "</object><object name=\"default\">" +
                                         counters + "</object>"));
    Enable("collect", "parts");
    // Two found earlier, one in another place, two here.
    Record().items = {"w1", "w2", "w3", "w4", "w5"};
    // Items and bits run in parallel, so both lists need the same length. The record is replaced
    // after the search was enabled, and the bind that follows makes the counters take it up.
    Record().found = {true, true, false, false, false};
    Ispy().BindLocation(location);
    Ispy().CurrentControl()->AddObject(Object("bolt"));
    cGameObject* wick = Ispy().CurrentControl()->Window()->hierarchy->FindChild("wick");
    // Each value is followed by a space, the last one too, which is why the expected strings end
    // in one.
    const auto counts = [&](cGameObject* entry) {
        std::string text;
        for (const char* name : {"left", "total", "total_location"}) {
            text += entry->hierarchy->FindChild(name)->bag.GetProperty("text") + " ";
        }
        return text;
    };
    // Left is 5 items less 2 found = 3, the total is 5, and 2 of those left are in this location.
    EXPECT_EQ(counts(wick), "3 5 2 ");
    EXPECT_EQ(counts(Ispy().CurrentControl()->Window()->hierarchy->FindChild("default")), "1 1 1 ");
    ASSERT_TRUE(ClickFind(400, 400));
    // Finding w4 lowers the counts left and here by one; the total stays 5.
    EXPECT_EQ(counts(wick), "2 5 1 ");
}

TEST_F(IspyTest, CollectTwoShowsFourCategoriesMovesTheNextInAndDescribesAHoveredOne)
{
    std::vector<std::pair<std::string, std::string>> categories;
    std::string finds;
    std::string pictures;
    for (int c = 1; c <= 6; ++c) {
        const std::string category = "cat" + std::to_string(c);
        pictures += "<geometry name=\"" + category + "\" model=\"coin\"/>";
        for (int k = 0; k < 2; ++k) {
            const std::string name = category + "_" + std::to_string(k);
            categories.emplace_back(name, category);
            // The category sets the column and the object the row: cat2 has x = 100 + 120 * 2 =
            // 340, with its two objects at y 400 and 550. The clicks below rely on these places.
            finds += Find(name, 100.0F + 120.0F * static_cast<float>(c), 400.0F + 150.0F * static_cast<float>(k));
        }
    }
    LoadTexts(R"(<group name="ispy">)" + Phrases("collect", categories) + R"(</group><group name="default">)" +
              Phrases("ispy_desc", {{"cat1", "Things of the first kind"}}) + "</group>");
    Start(finds, front_test::Scene("tray", pictures));
    auto* tray = static_cast<cCollect2IspyControl*>(Enable("collect2", "tray"));
    for (const auto& [name, category] : categories) {
        tray->AddObject(Object(name));
    }
    Ispy().BindLocation(location);
    ASSERT_EQ(tray->ShownSlots().size(), 4u);
    // Four slots of two objects each make 8. The other four of the twelve objects belong to cat5
    // and cat6 and wait unlisted.
    EXPECT_EQ(tray->objects.size(), 8u);
    const auto number = [&](std::size_t i) {
        return tray->ShownSlots().at(i)->hierarchy->FindChild("number")->bag.GetProperty("text");
    };
    EXPECT_EQ(number(1), "2");
    ClickFind(340, 400);
    // A slot prints its number only above one, so with a single object left the text is empty.
    EXPECT_EQ(number(1), "") << "one object left";
    ClickFind(340, 550);
    // The second category's slot leaves; the fifth category gets a slot once it is free.
    EXPECT_EQ(tray->ShownSlots().size(), 3u);
    Run(0.1F);
    ASSERT_EQ(tray->ShownSlots().size(), 4u);
    // With cat2 gone the order is cat1, cat3, cat4, cat5: the newcomer goes to the end, at index
    // 3, and brings its two objects, so the list holds 8 again.
    EXPECT_EQ(tray->Categories().at(3).name, "cat5");
    EXPECT_EQ(tray->objects.size(), 8u);

    // The first category's picture rides the first slot; over it the panel takes the mouse.
    Run(1.0F);
    const cVector3d at = tray->Window()->hierarchy->FindChild("cat1")->transform.worldMatrix.GetTranslation();
    MoveMouse(at.x, at.y);
    // This frame lets the panel see the new mouse position before the click handler is called
    // directly.
    Frame(0.0F);
    Ispy().OnClick(nullptr);
    // No find lies here, yet the click counts as taken, so it does not pass through the panel to
    // the scene.
    EXPECT_TRUE(Ispy().TookClick());
    EXPECT_EQ(ToUtf8(panel->tooltip.text.text), "Things of the first kind");
}

} // namespace
