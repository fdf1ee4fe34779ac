// Texture, morphing and skeletal animators driven through model instances.

#include "engine/graphics/model_instance.h"
#include "engine/graphics/morphing_animator.h"
#include "engine/graphics/skeletal_animator.h"
#include "engine/graphics/texture_animator.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graphics_test;
using model_writer::sModelFile;

// Plays clips on texture, morphing and skeletal animators and checks what each leaves behind:
// material offsets, the positions in the dynamic vertex copy, or the nodes' world matrices. Each
// test builds a model file in memory, registers it in m_files and only then makes a cModelInstance
// by that name. The animator comes from the instance, is started with Play and a request, and
// moves on only as the test calls Update or SetTime.
sAnimationRequest Request(const std::string& clip, float fadeIn = 0.0f)
{
    sAnimationRequest request;
    request.clip = clip;
    request.fadeIn = fadeIn;
    return request;
}

// Takes the position out while the buffer is locked, since the pointer serves only until Unlock.
// Nothing is checked for null here, so callers assert first that the instance has a dynamic copy.
cVector3d CopyPosition(cModelInstance& instance, std::uint32_t vertex)
{
    cVertexBuffer* copy = instance.GetDynamicCopy();
    const std::uint8_t* bytes = copy->Lock(0, 0);
    cVector3d position = PositionAt(bytes, copy->GetStride(), vertex);
    copy->Unlock();
    return position;
}

void ExpectNear(const cVector3d& actual, const cVector3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class AnimatorTest : public ::testing::Test
{
protected:
    cModelFiles m_files;
};

TEST_F(AnimatorTest, TextureClipFromFrame0To7NeverShowsFrame8)
{
    sModelFile sheet = model_writer::FlatPicture(0, 0, 1, 1, "");
    sheet.uStep = sheet.vStep = 0.25f;
    // Sixteen frames in four columns make a 4 x 4 sheet, which is why one cell is a step of 0.25
    // each way.
    sheet.frameCount = 16;
    sheet.columns = 4;
    sheet.textureClips = {sModelClip{"run", 0, 7, 1, false}, sModelClip{"past", 0, 30, 1, false}};
    m_files.Add("sheet", sheet);
    cModelInstance instance{cModelRef("sheet")};
    auto* animator = dynamic_cast<cTextureAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->NeedsVertexCopy());
    animator->Play(0, Request("run"));
    int highest = 0;
    // Forty steps of 0.05 make two seconds, twice the clip's length. Keeping the highest frame
    // catches a frame 8 shown for a single step, which a look at the last frame alone would miss.
    for (int step = 0; step < 40; ++step) {
        animator->Update(0.05f);
        highest = std::max(highest, animator->GetFrame());
    }
    EXPECT_EQ(highest, 7);
    EXPECT_EQ(animator->GetFrame(), 7);
    EXPECT_FALSE(animator->m_playing);
    // Frame 5 of four columns: column 1 of row 1. SetTime truncates.
    animator->SetTime(5.9f / 7.0f);
    // 5.9 sevenths of a clip spanning frames 0 to 7 is frame 5.9; rounding would give 6, in column
    // 2.
    EXPECT_EQ(animator->GetFrame(), 5);
    EXPECT_EQ(instance.GetMaterials()[0].m_offsetU, 0.25f);
    EXPECT_EQ(instance.GetMaterials()[0].m_offsetV, 0.25f);
    // A last frame beyond the sheet shows the sheet's last frame.
    animator->Play(0, Request("past"));
    // Two seconds run past the end of the clip, at frame 30, which is cut to 16 - 1 = 15.
    animator->Update(2.0f);
    EXPECT_EQ(animator->GetFrame(), 15);
}

TEST_F(AnimatorTest, TextureSheetWithoutColumnsOrClipWithoutLengthStaysOnItsFirstCell)
{
    sModelFile sheet = model_writer::FlatPicture(0, 0, 1, 1, "");
    sheet.uStep = sheet.vStep = 0.5f;
    sheet.frameCount = 4;
    // Column and row come from dividing the frame number by the columns, so zero needs a case of
    // its own.
    sheet.columns = 0;
    // Length 0 leaves no duration to measure the elapsed time against.
    sheet.textureClips = {sModelClip{"still", 2, 3, 0, true}};
    m_files.Add("columnless", sheet);
    cModelInstance instance{cModelRef("columnless")};
    cAnimator* animator = instance.GetAnimator();
    ASSERT_NE(animator, nullptr);
    animator->Play(0, Request("still"));
    animator->Update(0.5f);
    animator->SetTime(0.7f);
    EXPECT_EQ(instance.GetMaterials()[0].m_offsetU, 0.0f);
    EXPECT_EQ(instance.GetMaterials()[0].m_offsetV, 0.0f);
    // Checked apart from the offsets: a NaN in m_time would survive every later step added to it.
    EXPECT_FALSE(std::isnan(animator->m_time));
}

TEST_F(AnimatorTest, MorphReBlendsOnceAfterAResetWhileStoppedAndCopiesAnimateApart)
{
    sModelFile file = model_writer::MorphTriangle();
    // A stream whose frames are short of the vertices is left out rather than read past its end.
    file.morphStreams.insert(file.morphStreams.begin(), sMorphStream{kMorphPosition, {{{9, 9, 9}}, {{9, 9, 9}}}});
    // The short stream stands first in the list, and its 9s would show in vertex 1 if it were
    // blended.
    m_files.Add("morph", file);
    cModelInstance instance{cModelRef("morph")};
    cAnimator* animator = instance.GetAnimator();
    ASSERT_NE(dynamic_cast<cMorphingAnimator*>(animator), nullptr);
    ASSERT_NE(instance.GetDynamicCopy(), nullptr);
    EXPECT_EQ(instance.GetVertexBuffer(), instance.GetDynamicCopy());
    animator->Play(0, Request("grow"));
    animator->Update(0.5f);
    ExpectNear(CopyPosition(instance, 1), {1.5f, 0, 0});

    // The copy needs a buffer of its own: with a shared one, bringing it to the clip's end at x =
    // 2 would also move the first instance from 1.5.
    cModelInstance copy(&instance);
    ASSERT_NE(copy.GetDynamicCopy(), nullptr);
    EXPECT_NE(copy.GetDynamicCopy(), instance.GetDynamicCopy());
    copy.GetAnimator()->Play(0, Request("grow"));
    copy.GetAnimator()->Update(1.0f);
    ExpectNear(CopyPosition(copy, 1), {2, 0, 0});
    ExpectNear(CopyPosition(instance, 1), {1.5f, 0, 0});

    // Stopped first, so that the lost contents are the only reason left for the next Update to
    // blend.
    animator->Stop(nullptr);
    instance.GetDynamicCopy()->OnDeviceLost();
    instance.GetDynamicCopy()->OnDeviceReset();
    ASSERT_TRUE(instance.GetDynamicCopy()->IsContentsLost());
    // Refills the buffer with the pose at 0.5; the step of 0.3 must not be added to the time.
    animator->Update(0.3f);
    EXPECT_FALSE(instance.GetDynamicCopy()->IsContentsLost());
    EXPECT_FLOAT_EQ(animator->m_time, 0.5f);
    EXPECT_FALSE(animator->m_playing);
    ExpectNear(CopyPosition(instance, 1), {1.5f, 0, 0});
    animator->Update(0.3f);
    EXPECT_FLOAT_EQ(animator->m_time, 0.5f);
}

// Three bones in a chain along x; the middle one turns about z over the clip.
sModelFile BendingStrip()
{
    sModelFile file = model_writer::SkinnedStrip(3);
    // Vertex 3 follows the root and the middle bone half each.
    file.skeleton.bones[0].influences.push_back({3, 0.5f});
    // Vertex 3's weights add up to one across the two bones, so the blend neither shrinks nor
    // stretches its position.
    file.skeleton.bones[1].influences = {{2, 1.0f}, {3, 0.5f}};
    // The second key is a half turn about z, so halfway between the keys lies a quarter turn.
    file.boneTracks = {sBoneTrack{"bone1", {}, {sQuaternion{}, sQuaternion{0, 0, 1, 0}}, {}}};
    file.skeletalClips = {sSkeletalClip{"bend", "bend_length", 0, 1}};
    return file;
}

TEST_F(AnimatorTest, SkinnedVerticesMatchAHandComputedPose)
{
    m_files.Add("strip", BendingStrip());
    cModelInstance instance{cModelRef("strip")};
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(instance.GetDynamicCopy(), nullptr);
    // The clip's length was never set: its keys play over one second. Halfway the middle bone has turned
    // 90 degrees about z around its joint at (1, 0, 0); the tip bone turns with it.
    animator->Play(0, Request("bend", 2.0f));
    // Only a quarter of the two-second fade-in has passed, yet the full pose is expected: a clip
    // playing alone is not mixed with the rest pose.
    animator->Update(0.5f);
    EXPECT_TRUE(animator->IsPlaying(nullptr));
    EXPECT_FLOAT_EQ(animator->GetTime(nullptr), 1.0f);
    // Vertex 3 rests at (1, 1, 0). The root leaves it there and the middle bone takes it to (0, 0,
    // 0), so half of each gives (0.5, 0.5, 0).
    const cVector3d expected[6] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}, {1, 1, 0}, {0, 1, 0}};
    for (std::uint32_t v = 0; v < 6; ++v) {
        SCOPED_TRACE(v);
        ExpectNear(CopyPosition(instance, v), expected[v]);
    }
    // The matrix carries rest positions to posed ones, so its translation is where the origin
    // lands, not the joint: (0, 0, 0) lies 2 left of the tip's joint at (2, 0, 0), whose posed
    // place is (1, 1, 0).
    ExpectNear(animator->GetBoneMatrix("bone2")->GetTranslation(), {1, -1, 0});
    EXPECT_EQ(*animator->GetBoneMatrix("no such bone"), cMatrix());
    // Stopping with no fade-out time ends the set at the next step, without NaN.
    animator->Stop(nullptr);
    // Step and fade-out time are both zero here, the case where a plain division would be 0 / 0.
    animator->Update(0.0f);
    EXPECT_FALSE(animator->m_playing);
}

TEST_F(AnimatorTest, TwoEqualClipsCountHalfEachAndTheirRotationStaysARotation)
{
    sModelFile file = model_writer::SkinnedStrip(2);
    file.skeletalTimes = {0, 1, 2, 3};
    // Both keys within a clip are equal, so the pose depends on the clips' weights and not on the
    // time.
    file.skeletalClips = {sSkeletalClip{"a", "a_length", 0, 1}, sSkeletalClip{"b", "b_length", 2, 3}};
    const float s = std::sqrt(0.5f);
    const sQuaternion turn{0, 0, s, s};
    file.boneTracks = {sBoneTrack{
        "bone0", {}, {sQuaternion{}, sQuaternion{}, turn, turn}, {{2, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 4, 0}}}};
    m_files.Add("pair", file);
    // Fades of equal length started together keep the weights equal, so both rounds expect the
    // same pose.
    for (float fade : {0.0f, 1.0f}) {
        SCOPED_TRACE(fade);
        cModelInstance instance{cModelRef("pair")};
        auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
        ASSERT_NE(animator, nullptr);
        animator->Play(0, Request("a", fade));
        animator->Play(0, Request("b", fade));
        // With the one-second fade no time has passed yet, so neither clip has gained weight at
        // this step.
        animator->Update(0.0f);
        animator->Update(0.25f);
        const cMatrix& world = animator->GetNodes()[0].world;
        ExpectNear(world.GetTranslation(), {1, 2, 0});
        // Halfway between no turn and a quarter turn, and still of unit length.
        ExpectNear(world.GetRow(0), {s, s, 0});
        // The plain average of the two quaternions is about 0.92 long; used without normalising,
        // it would give rows that are not of unit length.
        EXPECT_NEAR(world.GetRow(1).Length(), 1.0f, 1e-5);
        EXPECT_TRUE(animator->IsPlaying(nullptr));
    }
}

TEST_F(AnimatorTest, ShortKeyListsAndEmptyKeyTimesLeaveTheirNodesAlone)
{
    sModelFile file = model_writer::SkinnedStrip(2);
    file.skeletalTimes = {0, 1, 2, 3};
    file.skeletalClips = {sSkeletalClip{"late", "", 2, 3}};
    // One key where the clip reads keys 2 and 3: the channel is left as the node has it.
    file.boneTracks = {sBoneTrack{"bone1", {}, {}, {{5, 5, 5}}},
                       sBoneTrack{"bone0", {}, {}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}};
    m_files.Add("short", file);
    file.skeletalTimes.clear();
    m_files.Add("timeless", file);
    for (const char* name : {"short", "timeless"}) {
        SCOPED_TRACE(name);
        cModelInstance instance{cModelRef(name)};
        cAnimator* animator = instance.GetAnimator();
        ASSERT_NE(animator, nullptr);
        animator->Play(0, Request("late"));
        animator->Update(0.5f);
        const auto& nodes = dynamic_cast<cSkeletalAnimator*>(animator)->GetNodes();
        // Subtracting the root leaves bone1's own offset, which must still be the skeleton's (1,
        // 0, 0) and not the track's 5s.
        ExpectNear(nodes[1].world.GetTranslation() - nodes[0].world.GetTranslation(), {1, 0, 0});
        // Halfway between keys 2 and 3 the root is at x = 2.5. Without key times only the offset
        // between the nodes is checked.
        if (std::string(name) == "short") {
            ExpectNear(nodes[0].world.GetTranslation(), {2.5f, 0, 0});
        }
    }
}

} // namespace
