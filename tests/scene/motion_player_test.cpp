/*
 * Plays small key tables and checks the pose they leave in an object's local matrix and colour. A
 * test writes its keys to bytes, offers them as a temporary motion resource, and calls Make to
 * bind the motion and add one clip. It then drives the player with Play, SetTime and Update. The
 * clip maps its own time, from 0 to its length, onto a range of key times. The pose at SetMotion
 * is the base for the keys, so a test that needs a known base sets the matrix before Make.
 */
#include "engine/scene/motion_player.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

// Keys at times 0..4 moving along x by the time (x = 10 * t), colour alpha = t / 4.
sMotionData LineMotion()
{
    sMotionData data;
    for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i);
        data.times.push_back(t);
        // The factor 10 lets a test read the key time off the matrix: x = 17.5 means key time
        // 1.75. Alpha does the same, with 0.5 at key time 2.
        data.positions.push_back({10.0F * t, 0.0F, 0.0F, 0.0F});
        data.colors.push_back({1.0F, 1.0F, 1.0F, t / 4.0F});
    }
    return data;
}

// Turns keys into file bytes with the engine's own writer, so the tests feed the loader what
// WriteMotionData produces.
std::vector<std::uint8_t> MotionBytes(const sMotionData& data)
{
    cMemoryStream stream;
    EXPECT_TRUE(WriteMotionData(stream, data));
    return scene_test::StreamBytes(stream);
}

class MotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cObjectManager::Instance();
        RegisterMotionResource();
    }
    // An object playing the named motion with one clip.
    void Make(const std::string& motionName, float first, float last, float length, bool loop)
    {
        // The motion is set before the player is fetched, and the clip goes to that player. This
        // also holds for a motion that does not exist.
        object.motion->SetMotion(motionName);
        sSceneClip clip;
        clip.name = "clip";
        // first and last are key times, while length is the playing time in seconds.
        clip.first = first;
        clip.last = last;
        clip.length = length;
        clip.loop = loop;
        player()->AddClips({clip});
    }
    cMotionPlayer* player() { return object.motion->GetPlayer(); }
    float X() const { return object.transform.localMatrix._41; }

    cGameObject object{"o", nullptr};
};

TEST_F(MotionTest, PlaybackTable)
{
    scene_test::cTempResource resource("motion", "line", MotionBytes(LineMotion()));
    struct sCase
    {
        const char* what;
        float first, last, length;
        bool loop;
        bool forward;
        float start;
        float step;
        float time;
        bool playing;
        float x;
    };
    // The time column is clip time and x follows from the key time. The loop goes 1.5 + 1 = 2.5,
    // less the length 2 is 0.5. Backward, 0.25 - 0.5 = -0.25, plus 2 is 1.75. In range 1..3 the
    // clip time 1 is key time 2, so x is 20. A step of 5 is cut to the length 2, which is key time
    // 3.
    const sCase cases[] = {
        {"loop wraps", 0, 2, 2, true, true, 1.5F, 1.0F, 0.5F, true, 5.0F},
        {"no loop stops at the end", 0, 2, 2, false, true, 1.5F, 1.0F, 2.0F, false, 20.0F},
        {"backward loop", 0, 2, 2, true, false, 0.25F, 0.5F, 1.75F, true, 17.5F},
        {"backward stops at 0", 0, 2, 2, false, false, 0.25F, 0.5F, 0.0F, false, 0.0F},
        {"range 1..3", 1, 3, 2, false, true, 0.0F, 1.0F, 1.0F, true, 20.0F},
        {"range 1..3 end", 1, 3, 2, false, true, 0.0F, 5.0F, 2.0F, false, 30.0F},
    };
    for (const sCase& c : cases) {
        object.transform.SetLocalMatrix(cMatrix()); // positions are relative to the pose at SetMotion
        Make("line", c.first, c.last, c.length, c.loop);
        object.motion->Play("clip");
        object.motion->SetDirection(c.forward);
        // The start time is set after Play, which would put a clip that does not loop back to 0.
        player()->SetTime(c.start);
        player()->Update(c.step);
        EXPECT_FLOAT_EQ(player()->time, c.time) << c.what;
        EXPECT_EQ(player()->playing, c.playing) << c.what;
        EXPECT_NEAR(X(), c.x, 1e-4) << c.what;
    }
}

TEST_F(MotionTest, SetTimeAtTheLengthAndPlayRestarts)
{
    scene_test::cTempResource resource("motion", "line", MotionBytes(LineMotion()));
    Make("line", 0, 2, 2, false);
    object.motion->Play("clip");
    player()->SetTime(2.0F);
    EXPECT_FALSE(player()->playing) << "exactly the length shows the last pose and stops";
    EXPECT_NEAR(X(), 20.0F, 1e-4);
    EXPECT_NEAR(object.transform.localColor.a, 0.5F, 1e-5);

    // Playing after the stop starts the clip again from 0. The half second then gives the next
    // Play something to reset.
    object.motion->Play("clip");
    player()->Update(0.5F);
    object.motion->Play("clip");
    EXPECT_FLOAT_EQ(player()->time, 0.0F) << "a non-looping clip restarts";
    // The loop flag is changed on the running clip, and the next Play must already follow it.
    player()->SetLoop("clip", true);
    player()->Update(0.5F);
    object.motion->Play("clip");
    EXPECT_FLOAT_EQ(player()->time, 0.5F) << "a running looping clip keeps its time";

    object.motion->Stop();
    // Seeking still poses the object: key time 1 gives x = 10.
    player()->SetTime(1.0F);
    EXPECT_FALSE(player()->playing) << "seeking a stopped clip leaves it stopped";
    EXPECT_NEAR(X(), 10.0F, 1e-4);
}

TEST_F(MotionTest, ScaleKeysAreOffsetsAndPositionsAreRelative)
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    // The keys are added to the size at SetMotion, which is 2 here: 2 + 0 = 2 at the start and 2 +
    // 1 = 3 at the end. A factor would give 0 at the first key. There are no position keys, so the
    // translation 3, 4, 5 stays.
    data.scales = {{0.0F, 0.0F, 0.0F, 0.0F}, {1.0F, 1.0F, 1.0F, 0.0F}};
    scene_test::cTempResource resource("motion", "grow", MotionBytes(data));
    cMatrix start;
    start.MakeScaleTranslation(cVector3d(3.0F, 4.0F, 5.0F), cVector3d(2.0F, 2.0F, 2.0F));
    object.transform.SetLocalMatrix(start);
    Make("grow", 0, 1, 1, false);
    object.motion->Play("clip");
    EXPECT_NEAR(object.transform.localMatrix._11, 2.0F, 1e-5) << "a zero offset keeps the size";
    EXPECT_NEAR(object.transform.localMatrix._41, 3.0F, 1e-5);
    player()->Update(1.0F);
    EXPECT_NEAR(object.transform.localMatrix._22, 3.0F, 1e-5);
    EXPECT_NEAR(object.transform.localMatrix._43, 5.0F, 1e-5);
}

TEST_F(MotionTest, EqualKeyTimesAndEmptyMotionsAreSafe)
{
    sMotionData equal;
    // The two keys are no time apart, so blending by the distance between them would divide by
    // zero and leave a matrix that is not finite.
    equal.times = {1.0F, 1.0F};
    equal.positions = {{1.0F, 0.0F, 0.0F, 0.0F}, {2.0F, 0.0F, 0.0F, 0.0F}};
    scene_test::cTempResource same("motion", "same", MotionBytes(equal));
    Make("same", 0, 2, 2, true);
    object.motion->Play("clip");
    player()->Update(0.7F);
    EXPECT_TRUE(std::isfinite(X()));

    scene_test::cTempResource empty("motion", "empty", MotionBytes(sMotionData{}));
    // The earlier motion has moved the object, so the matrix is reset before Make takes it as the
    // new base.
    object.transform.SetLocalMatrix(cMatrix());
    Make("empty", 0, 2, 2, true);
    object.motion->Play("clip");
    player()->Update(0.5F);
    EXPECT_EQ(object.transform.localMatrix, cMatrix()) << "no keys leave the matrix alone";

    Make("missing", 0, 2, 2, true);
    object.motion->Play("clip");
    EXPECT_FALSE(player()->playing) << "a missing motion plays nothing";
}

TEST_F(MotionTest, DamagedFilesAreRefused)
{
    std::vector<std::uint8_t> good = MotionBytes(LineMotion());
    std::vector<std::uint8_t> huge = good;
    // Read as a little-endian 32-bit number, the count 5 becomes 0x7F0000FF: still positive if
    // signed, but far more positions than the bytes hold.
    huge[0] = 0xFF; // the position count
    huge[3] = 0x7F;
    // The four cases are no bytes at all, too few for one count, a file cut short by its last
    // byte, and a count larger than the file.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {}, {1, 0, 0}, std::vector<std::uint8_t>(good.begin(), good.end() - 1), huge};
    for (const auto& bytes : damaged) {
        scene_test::cTempResource resource("motion", "bad", bytes);
        // The refusal is logged to stderr. It is captured so the test can check that the message
        // names the resource by type and name.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(resource.Get()->Load());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("motion[bad]"), std::string::npos) << bytes.size();
        EXPECT_EQ(static_cast<cMotionResource*>(resource.Get())->GetData(), nullptr);
    }
}

TEST_F(MotionTest, FacadeQueriesOverTheSubtree)
{
    scene_test::cTempResource resource("motion", "line", MotionBytes(LineMotion()));
    auto* hidden = new cGameObject("hidden", &object);
    hidden->SetVisible(false);
    hidden->motion->SetMotion("line");
    sSceneClip clip;
    clip.name = "appear";
    // The key range ends at 2 but the length is 3, so the length asked for below cannot be
    // confused with the range.
    clip.last = 2;
    clip.length = 3;
    hidden->motion->GetPlayer()->AddClips({clip});
    // The parent has no motion of its own. The play travels down the tree and reaches the hidden
    // child too.
    object.motion->Play("appear");
    hidden->motion->GetPlayer()->Update(1.0F);
    EXPECT_TRUE(hidden->motion->GetPlayer()->playing);
    EXPECT_FALSE(object.motion->IsAnyPlaying()) << "hidden children are not asked";
    EXPECT_FLOAT_EQ(object.motion->GetTime(), 1.0F) << "but they count for the time";
    EXPECT_FLOAT_EQ(object.motion->GetLength("appear"), 3.0F);
    EXPECT_TRUE(object.motion->IsCurrent("appear"));
    // The name is asked of this object alone, so the child's clip does not appear, although
    // IsCurrent finds it.
    EXPECT_EQ(object.motion->GetCurrentName(), "");
}

} // namespace
