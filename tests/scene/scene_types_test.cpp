// The sample scene of effect objects: it builds into objects of every type it names and plays several seconds
// with effects on, the render-target stack balanced after every frame, the water stepping through its atlas
// and the sound control firing at its motion's keys.

#include "engine/graphics/shader_resource.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/placeholder_objects.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/sound_control_object.h"
#include "engine/scene/water2d_object.h"
#include "engine/sound/sound_player.h"
#include "engine/sound/sound_resource.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "scene/draw_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace graphics_test;

// Initialising this global registers the environment before main starts the tests. googletest owns
// the object and runs its teardown after the last test, and the pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

const std::string kData = std::string(QD7_SOURCE_DIR) + "/sample/data/";

// Puts the tests on a graphics device with shaders on, an empty scene, a screen camera and the
// sample files available by name. TearDown puts the global shader state back for the tests that
// follow.
class SceneTypesTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        Graphics().InitShaders(0x200, 0x200);
        // A fatal failure here keeps the test body from running, so no test goes on to look for
        // shader effects that could not be made.
        ASSERT_TRUE(g_shaderSupported);
        RegisterTextureResource();
        RegisterSoundResource();
        scene_test::ClearScene();
        scene_test::UseScreenCamera(1024, 768);
        const struct
        {
            const char* name;
            const char* extension;
        } files[] = {{"box", "model"},        {"button", "model"},    {"water", "model"},  {"box_atlas", "png"},
                     {"button_atlas", "png"}, {"water_atlas", "png"}, {"pe_blur", "fx"},   {"pe_motionblur", "fx"},
                     {"pe_default", "fx"},    {"water2d", "fx"},      {"slide", "motion"}, {"click", "wav"}};
        // Each entry is read from disk and offered under its bare name and extension: {"box",
        // "model"} is the content of box.model. Resources that refer to a name find it here
        // instead of searching the disk.
        for (const auto& f : files) {
            m_files->AddFile(f.name, f.extension, qd7test::ReadBytes(kData + f.name + "." + f.extension));
        }
    }
    void TearDown() override
    {
        // The scene goes first and the sounds next, while the files and the device they were made
        // with still exist; the base class is torn down last.
        scene_test::ClearScene();
        cSoundPlayer::Instance().Clear();
        m_files.reset();
        // This flag is global, so it is put back together with the fake shader resource; otherwise
        // later tests in the same program would run as if shaders were on.
        g_shaderSupported = false;
        RegisterFakeShaderResource();
        GraphicsTest::TearDown();
    }

    std::unique_ptr<cModelFiles> m_files = std::make_unique<cModelFiles>();
};

TEST_F(SceneTypesTest, TheSampleSceneBuildsEveryEffectTypeAndPlaysBalanced)
{
    cObjectManager& manager = cObjectManager::Instance();
    // The effect types are registered only when effects were on as the manager was made.
    if (manager.factory.GetIndex("posteffect") == -1) {
        manager.factory.Register("posteffect", &CreatePostEffectObject);
        manager.factory.Register("motionblur", &CreateMotionBlurObject);
    }
    std::vector<cResource*> resources;
    ASSERT_TRUE(cResourceManager::Instance().LoadDescription(kData + "scene_types.resource", resources));
    ASSERT_EQ(resources.size(), 1U);
    // The loaded resource comes back as a raw pointer and the test takes ownership of it. If it is
    // not a scene, the cast gives null and the next check ends the test.
    std::unique_ptr<cSceneResource> scene(dynamic_cast<cSceneResource*>(resources[0]));
    ASSERT_NE(scene, nullptr);
    // Hung under the manager's camera, so that manager.Update and manager.Render reach the effects
    // in the frame loop.
    auto* effects = new cGameObject("effects", manager.camera);
    effects->BuildFromDescription(scene->FindNode("scene_types/effects"));

    const struct
    {
        const char* name;
        const char* type;
    } expected[] = {{"sun", "scene_light"},    {"clip", "clip_rect"},  {"clear", "clear_z"},
                    {"fade", "render_target"}, {"blur", "posteffect"}, {"streak", "motionblur"},
                    {"spark", "flash"},        {"pond", "water2d"},    {"steps", "sound_control"}};
    for (const auto& e : expected) {
        cGameObject* child = effects->hierarchy->FindChild(e.name);
        ASSERT_NE(child, nullptr) << e.name;
        EXPECT_STREQ(child->GetTypeName(), e.type) << e.name;
    }
    for (cGameObject* child : effects->Children()) {
        child->OnLoaded();
    }
    cGameObject* steps = effects->hierarchy->FindChild("steps");
    steps->motion->Play("walk");
    effects->hierarchy->FindChild("streak")->motion->Play("move");
    auto* pond = dynamic_cast<cWater2dObject*>(effects->hierarchy->FindChild("pond"));
    ASSERT_NE(pond, nullptr);
    cModelInstance* water = pond->controller->GetModelInstance();
    ASSERT_NE(water->GetShaderEffect(), nullptr) << "the water draws through its shader";
    // Kept so that the loop can read back the parameter values the water's shader was last given,
    // which shows the animation without comparing pixels.
    platform::gpu::cGpuEffect* gpuEffect = water->GetShaderEffect()->GetGpuEffect();

    const cResourcePtr<cSoundResource> click("click");
    bool clicked = false;
    bool cellSeen = false;
    // Frames of a quarter second: the sound control's motion passes key 1 in the fifth frame.
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        manager.Update(0.25F);
        Graphics().BeginFrame();
        Graphics().ClearScreen(0xFF000000);
        manager.Render();
        // -1 is the empty stack: whatever render targets the effects pushed during the frame have
        // been popped again.
        EXPECT_EQ(Graphics().RenderTargetTop(), -1);
        Graphics().EndFrame();
        // Tested in every frame and remembered, since the sound need not still be there after the
        // last of the twelve frames.
        clicked = clicked || cSoundPlayer::Instance().HasSound(click);
        const std::vector<float> bump = gpuEffect->Values(gpuEffect->FindParameter("g_BumpMatrix"));
        ASSERT_EQ(bump.size(), 16U);
        EXPECT_FLOAT_EQ(bump[0], 0.25F) << "a quarter of the atlas per cell";
        // Element 0 is the cell's scale, 0.25 for four cells across. Elements 8 and 9 hold the
        // offset into the atlas, both 0 in the first cell, so a positive one means that a later
        // cell was shown.
        cellSeen = cellSeen || bump[8] > 0.0F || bump[9] > 0.0F;
    }
    EXPECT_TRUE(cellSeen) << "the water moved past its first cell";
    EXPECT_TRUE(clicked) << "the sound control played its sound at a key";
}

TEST_F(SceneTypesTest, ASoundKeyedAtZeroPlaysWhenTheMotionStartsAndAgainWhenItLoops)
{
    RegisterMotionResource();
    scene_test::cTempResource keys("motion", "keys", scene_test::FiveKeys(0.0F));
    auto* steps = new cSoundControlObject("zero", cObjectManager::Instance().camera);
    // The value is a key number followed by a sound name, so this is one entry that plays click at
    // key 0.
    steps->bag.SetProperty("sound1", "0, click");
    steps->OnLoaded();
    ASSERT_EQ(steps->GetEntries().size(), 1U);
    steps->motion->SetMotion("keys");
    sSceneClip clip;
    clip.name = "walk";
    clip.last = 4;
    clip.length = 4;
    clip.loop = true;
    steps->motion->GetPlayer()->AddClips({clip});
    steps->motion->Play("walk");

    const cResourcePtr<cSoundResource> click("click");
    steps->Update(0.1F);
    EXPECT_FALSE(cSoundPlayer::Instance().HasSound(click)) << "the first update reads no key";
    steps->Update(0.1F);
    EXPECT_TRUE(cSoundPlayer::Instance().HasSound(click)) << "the motion starts at key 0";
    // Emptied so that finding the sound again can only mean that it was started a second time.
    cSoundPlayer::Instance().Clear();
    bool again = false;
    // The walk lasts 4 s and loops: its key time drops back to 0 once.
    for (int frame = 0; frame < 24 && !again; ++frame) {
        steps->Update(0.25F);
        again = cSoundPlayer::Instance().HasSound(click);
    }
    EXPECT_TRUE(again) << "the loop passes key 0 again";
    delete steps; // before the motion it plays goes
}

} // namespace
