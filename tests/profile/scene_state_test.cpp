// Recording a location's scene tree into the saved game and applying it again.

#include "game/profile/game_profile.h"
#include "game/profile/scene_state_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// An in-memory scene object stands in for the engine's tree, so that saving and restoring a
// location can be tested without a scene. Tests build a tree with Add, set the public fields, and
// pass the root to SaveSceneState or RestoreSceneState. Saving is checked through the records in
// the profile's locations, restoring through the fields the setters changed. The later tests cover
// a restore running beside a thread that adds records, and a tree deeper than the recorder
// follows.
class FakeObject : public cSceneStateObject
{
public:
    explicit FakeObject(std::string objectName) : name(std::move(objectName)) {}
    // The returned reference stays valid when more children are added, because the vector holds
    // pointers and the objects themselves do not move.
    FakeObject& Add(const std::string& childName)
    {
        children.push_back(std::make_unique<FakeObject>(childName));
        children.back()->parent = this;
        return *children.back();
    }

    void ForEachChild(const std::function<void(cSceneStateObject&)>& visit) override
    {
        for (auto& child : children) {
            visit(*child);
        }
    }
    std::string GetName() const override { return name; }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    bool IsEffectivelyVisible() const override
    {
        // A visible object under a hidden parent counts as hidden; the walk ends at the root,
        // whose parent is null.
        return visible && (parent == nullptr || parent->IsEffectivelyVisible());
    }
    void SkipDrawUntilUpdate() override { skipDraw = true; }
    void GetLocalMatrix(float (&out)[16]) const override { std::copy(matrix, matrix + 16, out); }
    // The flag shows that a matrix was applied at all, which the values alone cannot when the
    // matrix equals the starting one.
    void SetLocalMatrix(const float (&in)[16]) override { std::copy(in, in + 16, matrix), matrixSet = true; }
    bool HasAnimationPlayer() const override { return hasAnimations; }
    std::string GetCurrentAnimation() const override { return animation; }
    bool IsAnyAnimationPlaying() const override { return animationPlaying; }
    float GetAnimationTime() const override { return animationTime; }
    float GetAnimationLength() const override { return animationLength; }
    // Starts playing without touching the time, so a restore has to set the time itself and stop
    // an animation recorded as not playing.
    void PlayAnimation(const std::string& value) override { animation = value, animationPlaying = true; }
    void StopAnimation() override { animationPlaying = false; }
    void SetAnimationTime(float value) override { animationTime = value; }
    std::string GetCurrentClip() const override { return clip; }
    bool IsClipPlaying() const override { return clipPlaying; }
    bool IsClipForward() const override { return forward; }
    float GetMotionTime() const override { return motionTime; }
    void PlayClip(const std::string& value) override { clip = value, clipPlaying = true; }
    void SetMotionForward(bool value) override { forward = value; }
    void StopMotion() override { clipPlaying = false; }
    void SetMotionTime(float value) override { motionTime = value; }

    std::string name;
    FakeObject* parent = nullptr;
    std::vector<std::unique_ptr<FakeObject>> children;
    bool enabled = true, visible = true, skipDraw = false, matrixSet = false;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool hasAnimations = false, animationPlaying = false, clipPlaying = false, forward = true;
    std::string animation, clip;
    float animationTime = 0, animationLength = 0, motionTime = 0;
};

TEST(SceneState, RecordsEveryDescendantUnderItsDottedPath)
{
    FakeObject hall("hall");
    FakeObject& door = hall.Add("door");
    FakeObject& knob = door.Add("knob");
    door.visible = false;
    door.matrix[13] = 4.0f;
    door.hasAnimations = true;
    door.animation = "swing";
    door.animationTime = 1.0f;
    door.animationLength = 4.0f;
    door.animationPlaying = true;
    knob.clip = "turn";
    knob.motionTime = 0.75f;
    knob.forward = false;
    knob.enabled = false;
    // An animation of length zero has no fraction; it is saved at its start instead of as NaN.
    FakeObject& lamp = hall.Add("lamp");
    lamp.hasAnimations = true;
    lamp.animation = "glow";

    cGameProfile profile;
    profile.SaveSceneState("hall", "", hall);
    const sLocationState& record = profile.locations.at("hall");
    // Counts door, door.knob and lamp. The root gets no entry, and its name is not part of the
    // paths.
    ASSERT_EQ(record.objects.size(), 3u);
    EXPECT_FALSE(record.objects.at("door").visible);
    EXPECT_EQ(record.objects.at("door").matrix[13], 4.0f);
    EXPECT_FALSE(record.objects.at("door.knob").enabled);
    // The position is a fraction of the length: 1.0 / 4.0 = 0.25.
    EXPECT_EQ(record.animations.at("door"), (sAnimationState{"swing", 0.25f, true, false}));
    // A clip's time is stored as it is, without division. The last two values are playing, false
    // because the clip was never started, and reversed, true because forward is false.
    EXPECT_EQ(record.motions.at("door.knob"), (sAnimationState{"turn", 0.75f, false, true}));
    EXPECT_EQ(record.animations.at("lamp").position, 0.0f);

    // Once the clip is gone, its state goes too.
    knob.clip.clear();
    profile.SaveSceneState("hall", "", hall);
    EXPECT_EQ(profile.locations.at("hall").motions.count("door.knob"), 0u);
}

TEST(SceneState, RestoreAppliesFlagsMatricesAndAnimationsOfRecordedObjects)
{
    cGameProfile profile;
    FakeObject empty("hall");
    EXPECT_TRUE(profile.RestoreSceneState("hall", "", empty, true)); // no record: nothing happens
    EXPECT_EQ(profile.locations.count("hall"), 0u);

    sLocationState& record = profile.locations["hall"];
    // Door is recorded hidden and has a matrix of its own, as does its knob; the checks below
    // depend on both being present but not applied.
    record.objects["door"].visible = false;
    record.objects["door"].matrix[12] = 9.0f;
    record.objects["door.knob"].matrix[12] = 5.0f;
    record.objects["shelf"].matrix[12] = 2.0f;
    record.objects["shelf.cup"].matrix[12] = 1.0f;
    record.animations["shelf"] = {"wobble", 0.5f, false, false};
    record.motions["shelf.cup"] = {"slide", 0.3f, true, true};

    FakeObject hall("hall");
    FakeObject& door = hall.Add("door");
    FakeObject& knob = door.Add("knob");
    FakeObject& shelf = hall.Add("shelf");
    // Starts out hidden, so that becoming visible can only come from the record, whose flag is
    // true unless changed.
    shelf.visible = false;
    shelf.hasAnimations = true;
    shelf.animationLength = 8.0f; // the model changed: half of the new length
    FakeObject& cup = shelf.Add("cup");
    FakeObject& extra = hall.Add("extra");
    extra.visible = false;
    EXPECT_TRUE(profile.RestoreSceneState("hall", "", hall, true));

    EXPECT_FALSE(door.visible);
    EXPECT_FALSE(door.matrixSet); // a hidden object keeps its described place, and so do its children
    EXPECT_FALSE(knob.matrixSet);
    EXPECT_TRUE(shelf.visible);
    EXPECT_TRUE(shelf.matrixSet);
    EXPECT_EQ(shelf.matrix[12], 2.0f);
    EXPECT_EQ(cup.matrix[12], 1.0f);
    EXPECT_EQ(shelf.animation, "wobble");
    // The record says not playing, so the animation is chosen and placed but must end up stopped.
    EXPECT_FALSE(shelf.animationPlaying);
    // The recorded fraction is scaled by the present length: 0.5 * 8.0 = 4.0.
    EXPECT_EQ(shelf.animationTime, 4.0f);
    EXPECT_EQ(cup.clip, "slide");
    EXPECT_TRUE(cup.clipPlaying);
    // The record's last value, reversed, is the opposite of the forward flag.
    EXPECT_FALSE(cup.forward);
    EXPECT_FLOAT_EQ(cup.motionTime, 0.3f);
    EXPECT_FALSE(extra.visible); // no record: left alone

    // Without matrices only the flags and animations are applied.
    FakeObject again("hall");
    // Shelf has a recorded matrix and is visible, so the false argument is the one thing that
    // keeps it from being applied.
    FakeObject& shelf2 = again.Add("shelf");
    profile.RestoreSceneState("hall", "", again, false);
    EXPECT_FALSE(shelf2.matrixSet);
}

TEST(SceneState, ARestoreOnAnotherThreadReadsACopyWhileTheMainThreadAddsRecords)
{
    cGameProfile profile;
    // The record is made before the thread starts, so each restore finds it.
    profile.locations["hall"].objects["door"].visible = false;
    std::atomic<bool> stop = false;
    std::thread starter([&] {
        while (!stop) {
            FakeObject hall("hall");
            FakeObject& door = hall.Add("door");
            profile.RestoreSceneState("hall", "", hall, true);
            // A failed ASSERT returns from the lambda and ends this thread's loop; the main thread
            // carries on to join.
            ASSERT_FALSE(door.visible);
        }
    });
    const std::string value = "1";
    for (int i = 0; i < 2000; ++i) {
        // The part before the dot names the location, so "room7.x" adds a location "room7". The
        // map therefore keeps growing while the other thread restores from it.
        profile.GetVariable("room" + std::to_string(i) + ".x") = value;
    }
    stop = true;
    // The thread uses profile and stop by reference, so it must finish before they are destroyed
    // and before the size is read.
    starter.join();
    // The 2000 rooms and "hall".
    EXPECT_EQ(profile.locations.size(), 2001u);
}

TEST(SceneState, ADeepTreeIsCutOffWithALogLine)
{
    FakeObject root("deep");
    FakeObject* node = &root;
    for (int i = 0; i < 300; ++i) {
        // Each node becomes the only child of the one before, giving the paths "n", "n.n", "n.n.n"
        // and so on.
        node = &node->Add("n");
    }
    cGameProfile profile;
    testing::internal::CaptureStderr();
    profile.SaveSceneState("deep", "", root);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("deeper than"), std::string::npos);
    // Every level has a different path, so the number of records equals the depth reached: 256 of
    // the 300 levels are kept and the rest are left out.
    EXPECT_EQ(profile.locations["deep"].objects.size(), 256u);
}
} // namespace
