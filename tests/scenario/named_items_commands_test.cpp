// The hidden-object searches and the journal as the scenario drives them.

#include "command_test_support.h"
#include "game/scenario/commands/named_items_commands.h"

#include <gtest/gtest.h>

using namespace commandtest;

namespace {

class NamedItemsCommands : public CommandFixture
{
protected:
    cIspyPanel& Ispy() { return panel->ispy; }
    void StartFirst() { First<cNamedItemsCmd>().Start(); }
};

TEST_F(NamedItemsCommands, EnableTakesTypeAndNameByPositionWhateverTheAttributesAreCalled)
{
    Load(R"(<ispy><item name="enable" b="text" a="shelf_list"/></ispy>)");
    EXPECT_TRUE(First<cIspyCmd>().offersHint);
    EXPECT_EQ(Ispy().dialogs, (std::vector<std::string>{"shelf_list"}));
    StartFirst();
    ASSERT_EQ(Profile().ispyRecords.size(), 1u);
    EXPECT_EQ(Profile().ispyRecords[0].type, "text");
    EXPECT_EQ(Profile().ispyRecords[0].control, "shelf_list");
    EXPECT_TRUE(Profile().ispyRecords[0].open);

    Load(R"(<ispy><item name="disable" x="shelf_list"/><item name="enable" a="shelf_list" b="pic"/></ispy>)");
    StartFirst();
    ASSERT_EQ(Profile().ispyRecords.size(), 1u);
    EXPECT_EQ(Profile().ispyRecords[0].type, "shelf_list");
    EXPECT_EQ(Profile().ispyRecords[0].control, "pic");
}

TEST_F(NamedItemsCommands, AddItemTakesTheWindowsObjectsAndRecordsMissingOnesByNameOnce)
{
    Build(R"(<object name="cup" ispy="true"/><object name="coin" ispy="true"/>)");
    cGameObject* cup = Object("cup");
    cGameObject* coin = Object("coin");
    Load(R"(<ispy><item name="enable" t="pic" n="table"/>)"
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
    RunCommandTree(logic->GetState(""));
    EXPECT_EQ(scenariotest::Trace(), (std::vector<std::string>{"next"}));

    Load(R"(<ispy><item name="enable" t="pic" n="table"/><item name="add_item" a="cup"/>)"
         R"(<item name="pick_up" o="cup"/></ispy>)");
    StartFirst();
    EXPECT_EQ(First<cIspyCmd>().status, RUN_DONE);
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
}

TEST_F(NamedItemsCommands, JourneyAddsAnAimAndADiaryPageOnce)
{
    Load(R"(<journey><item name="add_aim" a="find_key"/><item name="add_aim" a="find_key"/>)"
         R"(<item name="diary" p="page1"/><item name="diary" p="page1"/><item name="unknown"/></journey>)");
    StartFirst();
    StartFirst();
    ASSERT_EQ(Profile().aims.size(), 1u);
    EXPECT_EQ(Profile().aims[0].state, 1u);
    EXPECT_EQ(Profile().diaryPages, (std::vector<std::string>{"page1"}));

    Load(R"(<journey><item name="complete_aim" a="find_key"/></journey>)");
    StartFirst();
    EXPECT_EQ(Profile().aims[0].state, 2u);
}

} // namespace
