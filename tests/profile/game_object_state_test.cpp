// The saved game over real scene objects: a small tree recorded, changed and restored.

#include "game/profile/game_object_state.h"
#include "game/profile/game_profile.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds hall with the children door and shelf, and knob below door, under the root that the whole
// process shares. The scene is cleared before and after each test, so no objects of one test are
// seen by the next.
class GameObjectState : public ::testing::Test
{
protected:
    GameObjectState()
    {
        scene_test::ClearScene();
        hall = new cGameObject("hall", &cObjectManager::Instance().root);
        door = new cGameObject("door", hall);
        knob = new cGameObject("knob", door);
        shelf = new cGameObject("shelf", hall);
    }
    ~GameObjectState() override { scene_test::ClearScene(); }

    // Only x varies; y and z stay 2 and 3, so a test can tell a restored place by x alone.
    static cMatrix At(float x)
    {
        cMatrix m;
        m.MakeTranslation(x, 2.0f, 3.0f);
        return m;
    }

    cGameObject* hall;
    cGameObject* door;
    cGameObject* knob;
    cGameObject* shelf;
};

TEST_F(GameObjectState, RecordedFlagsAndPlacesComeBackOnTheTree)
{
    door->transform.SetLocalMatrix(At(9.0f));
    knob->transform.SetLocalMatrix(At(5.0f));
    knob->bag.SetEnabled(false);
    shelf->SetVisible(false);

    cGameProfile profile;
    cGameObjectState view(*hall);
    profile.SaveSceneState("hall", "", view);
    const sLocationState& record = profile.locations.at("hall");
    // Paths are relative to hall, which is not recorded itself: door, door.knob and shelf.
    ASSERT_EQ(record.objects.size(), 3u);
    // Elements 12 and 13 are the x and y of the translation, the same values that the transform
    // calls _41 and _42.
    EXPECT_EQ(record.objects.at("door.knob").matrix[12], 5.0f);
    EXPECT_EQ(record.objects.at("door.knob").matrix[13], 2.0f);
    EXPECT_FALSE(record.objects.at("door.knob").enabled);
    EXPECT_FALSE(record.objects.at("shelf").visible);
    EXPECT_EQ(record.animations.size(), 0u); // plain objects have no model animation
    EXPECT_EQ(record.motions.size(), 0u);

    // The location is played on, then restored.
    door->transform.SetLocalMatrix(At(0.0f));
    knob->transform.SetLocalMatrix(At(0.0f));
    knob->bag.SetEnabled(true);
    shelf->SetVisible(true);
    EXPECT_TRUE(profile.RestoreSceneState("hall", "", view, true));
    EXPECT_EQ(door->transform.localMatrix._41, 9.0f);
    EXPECT_EQ(knob->transform.localMatrix._41, 5.0f);
    // A restored local matrix makes the computed world matrix stale, so the restore has to mark it
    // for recomputing.
    EXPECT_TRUE(knob->transform.worldDirty);
    EXPECT_FALSE(knob->bag.enabled);
    EXPECT_FALSE(shelf->bag.visible);
}

TEST_F(GameObjectState, AChildShownUnderAHiddenParentSkipsItsStaleFrame)
{
    cGameProfile profile;
    cGameObjectState view(*hall);
    profile.SaveSceneState("hall", "", view);

    door->SetVisible(false);
    knob->SetVisible(false);
    // Cleared by hand so that the last check can only pass if the restore sets it.
    knob->bag.justShown = false;
    // The record was taken with everything visible. Hiding only door in it makes the restore show
    // knob while its parent stays hidden.
    profile.locations.at("hall").objects.at("door").visible = false;
    EXPECT_TRUE(profile.RestoreSceneState("hall", "", view, true));
    EXPECT_FALSE(door->bag.visible);
    EXPECT_TRUE(knob->bag.visible);
    EXPECT_TRUE(knob->bag.justShown);
}

} // namespace
