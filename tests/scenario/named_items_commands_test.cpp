// The hidden-object searches and the journal as the scenario drives them.

#include "command_test_support.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "game/scenario/commands/named_items_commands.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

using namespace commandtest;

namespace {

// Each test loads a scenario fragment, starts its commands and reads the result from the profile's
// search records, aims and diary pages or from the search panel's controls. Within a test the
// profile and the panel outlive each load, so a later fragment meets what an earlier one left:
// disable closes the search opened before, and complete_aim finds the aim added earlier. Records
// keep names and found flags, while a control keeps the live objects.
class NamedItemsCommands : public CommandFixture
{
protected:
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    cIspyPanel& Ispy() { return panel->ispy; }
    void StartFirst() { First<cNamedItemsCmd>().Start(); }
};

TEST_F(NamedItemsCommands, EnableTakesTypeAndNameByPositionWhateverTheAttributesAreCalled)
{
    Load(R"(<ispy><item name="enable" b="text" a="shelf_list"/></ispy>)");
    EXPECT_TRUE(First<cIspyCmd>().offersHint);
    // No scene is named like the search, so it gets no window of its own.
    EXPECT_EQ(Ispy().FindWindow("shelf_list"), nullptr);
    StartFirst();
    ASSERT_EQ(Profile().ispyRecords.size(), 1u);
    EXPECT_EQ(Profile().ispyRecords[0].type, "text");
    EXPECT_EQ(Profile().ispyRecords[0].control, "shelf_list");
    EXPECT_TRUE(Profile().ispyRecords[0].open);

    // The type comes first: "shelf_list" is no type, so neither a record nor a search is made.
    Load(R"(<ispy><item name="disable" x="shelf_list"/><item name="enable" a="shelf_list" b="pic"/></ispy>)");
    // Captured after the load, so the message has to come from running the command and not from
    // reading it.
    testing::internal::CaptureStderr();
    StartFirst();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Profile().ispyRecords.empty());
    EXPECT_NE(log.find("unknown search type 'shelf_list'"), std::string::npos) << log;
    // The disabled search stays listed while it closes, so a count of one shows that the refused
    // enable added no control.
    ASSERT_EQ(Ispy().controls.size(), 1u);
    EXPECT_TRUE(Ispy().controls[0]->IsClosing());
}

// The scene has no object called ring. The control gets just cup and coin, while the record takes
// all three names, and the second add_item for ring changes neither.
TEST_F(NamedItemsCommands, AddItemTakesTheWindowsObjectsAndRecordsMissingOnesByNameOnce)
{
    Build(R"(<object name="cup" ispy="true"/><object name="coin" ispy="true"/>)");
    cGameObject* cup = Object("cup");
    cGameObject* coin = Object("coin");
    Load(R"(<ispy><item name="enable" t="text" n="table"/>)"
         R"(<item name="add_item" a="cup" b="ring" c="coin"/><item name="add_item" a="ring"/></ispy>)");
    StartFirst();
    ASSERT_NE(Ispy().CurrentControl(), nullptr);
    EXPECT_EQ(Ispy().CurrentControl()->objects, (std::vector<cGameObject*>{cup, coin}));
    EXPECT_EQ(Profile().ispyRecords.at(0).items, (std::vector<std::string>{"cup", "ring", "coin"}));
    EXPECT_EQ(Profile().ispyRecords.at(0).found.size(), 3u);
}

TEST_F(NamedItemsCommands, PickUpWithoutASearchDoesNotFireAndCountsAListedObjectOtherwise)
{
    Build(R"(<object name="cup" ispy="true"/>)");
    Load(R"(<ispy><item name="pick_up" o="cup"/><t_done id="after"/></ispy><t_done id="next"/>)");
    scenariotest::Trace().clear();
    // The whole state runs here because the point is what follows: after is a child of the ispy
    // command that did not fire, and next is its sibling.
    RunCommandTree(logic->GetState(""));
    EXPECT_EQ(scenariotest::Trace(), (std::vector<std::string>{"next"}));

    Load(R"(<ispy><item name="enable" t="text" n="table"/><item name="add_item" a="cup"/>)"
         R"(<item name="pick_up" o="cup"/></ispy>)");
    StartFirst();
    EXPECT_EQ(First<cIspyCmd>().status, RUN_DONE);
    // Picking up sets the flag but keeps the name in the record; the object itself leaves the
    // control.
    EXPECT_EQ(Profile().ispyRecords.at(0).found, (std::vector<bool>{true}));
    EXPECT_TRUE(Ispy().CurrentControl()->objects.empty());
}

TEST_F(NamedItemsCommands, RandomDrawsWholeCaptionGroupsAndNothingFromALocationWithoutHiddenObjects)
{
    Build(R"(<object name="door" tooltip="true"/>)");
    Load(R"(<ispy><item name="enable" t="pic" n="table"/><item name="random" n="2"/></ispy>)");
    StartFirst();
    EXPECT_TRUE(Ispy().CurrentControl()->objects.empty());

    // No captions exist here, so every hidden object shares the empty caption and one draw takes them all.
    for (const char* name : {"cup", "coin", "ring"}) {
        (new cGameObject(name, location))->bag.SetProperty("ispy", "true");
    }
    Load(R"(<ispy><item name="disable" n="table"/><item name="enable" t="pic" n="table"/>)"
         R"(<item name="random" n="1"/></ispy>)");
    StartFirst();
    ASSERT_EQ(Ispy().CurrentControl()->objects.size(), 3u);

    // With captions, seeded: one draw takes both shells that share one; five draws over three captions stop at
    // three.
    scene_test::cTempResource texts(
        "xml", "random_texts",
        Bytes(R"(<?xml version="1.0"?><l><group><group name="texts"><group name="default"><group name="loc01">)"
              R"(<phrase name="shell_a" text="Shell"/><phrase name="shell_b" text="Shell"/>)"
              R"(<phrase name="anchor" text="Anchor"/><phrase name="lamp" text="Lamp"/>)"
              R"(</group></group></group></group></l>)"));
    // Four phrases make three captions, because the two shells share one. From here on the draws
    // group by these captions instead of the empty one.
    cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>("random_texts"));
    // The cup, coin and ring have no phrase; left marked, they would form one more group and upset
    // the counts below.
    for (cGameObject* child : std::vector<cGameObject*>(location->Children())) {
        child->bag.SetProperty("ispy", "false");
    }
    // The shells are created apart from each other, so drawing them together has to come from the
    // caption and not from neighbouring positions.
    for (const char* name : {"anchor", "shell_a", "lamp", "shell_b"}) {
        (new cGameObject(name, location))->bag.SetProperty("ispy", "true");
    }
    const auto draw = [&](const char* count) {
        Load(std::string(R"(<ispy><item name="disable" n="table"/><item name="enable" t="pic" n="table"/>)") +
             R"(<item name="random" n=")" + count + R"("/></ispy>)");
        StartFirst();
        std::vector<std::string> names;
        for (cGameObject* object : Ispy().CurrentControl()->objects) {
            names.push_back(object->name);
        }
        return names;
    };
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        SeedRandomWith(seed);
        const std::vector<std::string> one = draw("1");
        const bool shells = one == std::vector<std::string>{"shell_a", "shell_b"} ||
                            one == std::vector<std::string>{"shell_b", "shell_a"};
        EXPECT_TRUE(shells || one.size() == 1u) << "seed " << seed;
        // The size check above would accept one shell alone, so a result with either shell must be
        // the pair.
        if (std::find(one.begin(), one.end(), "shell_a") != one.end() ||
            std::find(one.begin(), one.end(), "shell_b") != one.end()) {
            EXPECT_TRUE(shells) << "seed " << seed << ": a shell drawn without the other";
        }
        // Shell gives two objects, Anchor and Lamp one each: 2 + 1 + 1 = 4, although five draws
        // were asked for.
        EXPECT_EQ(draw("5").size(), 4u) << "seed " << seed;
    }
}

TEST_F(NamedItemsCommands, JourneyAddsAnAimAndADiaryPageOnce)
{
    Load(R"(<journey><item name="add_aim" a="find_key"/><item name="add_aim" a="find_key"/>)"
         R"(<item name="diary" p="page1"/><item name="diary" p="page1"/><item name="unknown"/></journey>)");
    StartFirst();
    // The second start repeats the additions across runs, as the doubled items do within one, so
    // four attempts leave one aim and one page.
    StartFirst();
    ASSERT_EQ(Profile().aims.size(), 1u);
    EXPECT_EQ(Profile().aims[0].state, 1u);
    EXPECT_EQ(Profile().diaryPages, (std::vector<std::string>{"page1"}));
    EXPECT_EQ(Profile().currentDiaryPage, "page1") << "the diary opens at the page unlocked last";

    // The aim is the one the previous fragment left in the profile; completing it moves its state
    // from 1 to 2.
    Load(R"(<journey><item name="complete_aim" a="find_key"/></journey>)");
    StartFirst();
    EXPECT_EQ(Profile().aims[0].state, 2u);
}

} // namespace
