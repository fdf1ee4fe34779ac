// The slot list: entries placed in the next slot, gaps closed at 250 units a second, leaving and merging entries
// returned to the pool, and the callbacks in the update where they happen.

#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "game/panel/slot_list.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SlotListTest : public ::testing::Test
{
protected:
    SlotListTest()
    {
        scene_test::ClearScene();
        for (const char* name : {"o0", "o1", "o2", "o3"}) {
            auto object = std::make_unique<cGameObject>(name, nullptr);
            const auto k = static_cast<float>(m_objects.size());
            cMatrix m;
            m.MakeTranslation(100.0F * k, 10.0F, 5.0F);
            object->transform.SetLocalMatrix(m);
            m_objects.push_back(object.get());
            m_owned.push_back(std::move(object));
        }
        // Slot k is where ok stands; the pool hands out its last object first, so o3 is placed first.
        list.SetUp(m_objects);
        list.onIndexChanged = cDelegateRef<sSlotMove*>(MakeMemberDelegate(this, &SlotListTest::OnIndex));
        list.onRemoved = cDelegateRef<cGameObject*>(MakeMemberDelegate(this, &SlotListTest::OnRemoved));
        list.onMovesDone = cDelegateRef<cSlotList*>(MakeMemberDelegate(this, &SlotListTest::OnMovesDone));
    }
    void OnIndex(sSlotMove* move) { moves.emplace_back(move->newIndex, move->oldIndex); }
    void OnRemoved(cGameObject* object) { removed.push_back(object->name + "@" + std::to_string(updates)); }
    void OnMovesDone(cSlotList* /*list*/) { movesDone.push_back(updates); }
    void Step(float dt)
    {
        ++updates;
        list.Update(dt);
    }
    static float X(const cGameObject* object) { return object->transform.localMatrix._41; }

    cSlotList list;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::string> removed;
    std::vector<int> movesDone;
    int updates = 0;

private:
    std::vector<cGameObject*> m_objects;
    std::vector<std::unique_ptr<cGameObject>> m_owned;
};

TEST_F(SlotListTest, RemovingTheFirstOfThreeSlidesTheOthersDownAt250UnitsASecond)
{
    cGameObject* a = list.Place("");
    cGameObject* b = list.Place("");
    cGameObject* c = list.Place("");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(X(b), 100.0F);
    EXPECT_EQ(X(c), 200.0F);
    Step(0.1F); // appear clips (none) end: placed

    list.StartLeave(a, "");
    Step(0.1F); // the leave has no clip: hidden now, removed at the next update (the third)
    EXPECT_FALSE(a->bag.visible);
    EXPECT_TRUE(removed.empty());
    Step(0.1F);
    EXPECT_EQ(removed, (std::vector<std::string>{"o3@3"}));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    // The removal's update already slid them by 25 units.
    EXPECT_FLOAT_EQ(X(b), 75.0F);
    EXPECT_FLOAT_EQ(X(c), 175.0F);
    Step(0.2F);
    EXPECT_FLOAT_EQ(X(b), 25.0F);
    Step(1.0F);
    EXPECT_FLOAT_EQ(X(b), 0.0F);
    EXPECT_FLOAT_EQ(X(c), 100.0F);
    EXPECT_EQ(b->transform.localMatrix._43, 5.0F) << "z stays";
    EXPECT_EQ(list.Records().size(), 2u);
    EXPECT_EQ(list.Pool().size(), 2u);
}

TEST_F(SlotListTest, AMergingEntryArrivesAndIsRemovedWithMovesDoneInOneUpdate)
{
    cGameObject* a = list.Place("");
    list.Place("");
    cGameObject* c = list.Place("");
    Step(0.0F);
    list.MoveToTarget(c, a);
    Step(0.4F); // 100 of the 200 units
    EXPECT_FLOAT_EQ(X(c), 100.0F);
    EXPECT_TRUE(moves.empty()) << "a merging entry keeps its slot number";
    Step(0.4F); // arrives
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(movesDone.empty());
    Step(0.05F); // within reach: removed, back in the pool, and the moves are done, in this update
    EXPECT_EQ(removed, (std::vector<std::string>{"o1@4"}));
    EXPECT_EQ(movesDone, (std::vector<int>{4}));
    EXPECT_EQ(list.Pool().back(), c);

    // A place after a merge with a drop takes the live count, never a slot past the last.
    cGameObject* d = list.Place("");
    cGameObject* e = list.Place("");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(X(d), 200.0F);
    EXPECT_EQ(X(e), 300.0F);
    EXPECT_EQ(list.Place(""), nullptr) << "four slots, four records";
}

TEST_F(SlotListTest, AStaleIndexOfAMergingEntryNeverPlacesPastTheLastSlot)
{
    cGameObject* a = list.Place("");
    cGameObject* b = list.Place("");
    list.Place("");
    cGameObject* d = list.Place("");
    Step(0.0F);
    list.MoveToTarget(d, a); // keeps index 3 while it slides
    list.StartLeave(b, "");
    Step(0.01F);
    Step(0.01F); // b removed; d is third now but still says 3
    ASSERT_EQ(list.Records().size(), 3u);
    ASSERT_EQ(list.Records().back().object, d);
    EXPECT_EQ(list.Records().back().index, 3);
    cGameObject* placed = list.Place("");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(X(placed), 300.0F) << "slot 3, the last one";
}

TEST_F(SlotListTest, HideAllWhileMovingReturnsEverythingWithoutMovesDone)
{
    cGameObject* a = list.Place("");
    cGameObject* b = list.Place("");
    Step(0.0F);
    list.MoveToTarget(b, a);
    list.HideAll();
    Step(0.1F);
    EXPECT_TRUE(movesDone.empty());
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(a->bag.visible);
    EXPECT_FALSE(b->bag.visible);
    EXPECT_EQ(list.Pool().size(), 4u);
    EXPECT_TRUE(list.Records().empty());
}

TEST_F(SlotListTest, AFollowerCopiesTheWorldMatrixAndColourAndAnEmptyPoolPlacesNothing)
{
    cGameObject* a = list.Place("");
    cGameObject follower("follower", nullptr);
    list.SetFollower(a, &follower);
    a->transform.worldMatrix.MakeTranslation(7.0F, 8.0F, 9.0F);
    a->transform.worldColor = sColor{1.0F, 0.5F, 0.25F, 0.75F};
    Step(0.0F);
    EXPECT_EQ(follower.transform.worldMatrix._41, 7.0F);
    EXPECT_EQ(follower.transform.localColor.a, 0.75F);
    for (int i = 0; i < 3; ++i) {
        list.Place("");
    }
    EXPECT_EQ(list.Place(""), nullptr);
    EXPECT_EQ(list.Records().size(), 4u);
}

} // namespace
