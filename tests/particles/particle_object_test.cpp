// The psystem and emitter objects: the sample particle scene, playback by name, timing and stopping, and
// where the particles come from.

#include "graphics/model_fixture.h"
#include "test_support.h"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/particles/emitter_object.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/particle_object_types.h"
#include "engine/particles/particle_system_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/render_target_object.h"
#include "engine/scene/scene_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::string kData = std::string(QD7_SOURCE_DIR) + "/sample/data/";

class ParticleObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cObjectManager::Instance();
        RegisterParticleObjectTypes();
        RegisterParticleResource();
        RegisterEmitterResource();
        m_files.AddFile("burst", "psys", qd7test::ReadBytes(kData + "burst.psys"));
        m_files.AddFile("sparkle", "emitter", qd7test::ReadBytes(kData + "sparkle.emitter"));
        m_files.AddFile("box", "model", qd7test::ReadBytes(kData + "box.model"));
    }

    // Object updates as the update pass makes them, n times.
    static void Run(cGameObject& object, int frames, float dt)
    {
        for (int i = 0; i < frames; ++i) {
            object.Update(dt);
        }
    }

    graphics_test::cModelFiles m_files;
};

TEST_F(ParticleObjectTest, SampleSceneBuildsBothTypesInPlace)
{
    std::vector<cResource*> resources;
    ASSERT_TRUE(cResourceManager::Instance().LoadDescription(kData + "particle_scene.resource", resources));
    ASSERT_EQ(resources.size(), 1U);
    std::unique_ptr<cSceneResource> scene(dynamic_cast<cSceneResource*>(resources[0]));
    ASSERT_NE(scene, nullptr);
    cGameObject effects("effects", nullptr);
    effects.BuildFromDescription(scene->FindNode("particle_scene/effects"));

    auto* chest = dynamic_cast<cGeometryObject*>(effects.hierarchy->FindByPath("chest"));
    auto* glitter = dynamic_cast<cParticleSystemObject*>(effects.hierarchy->FindByPath("chest/glitter"));
    auto* burst = dynamic_cast<cParticleSystemObject*>(effects.hierarchy->FindChild("burst"));
    auto* sparkle = dynamic_cast<cEmitterObject*>(effects.hierarchy->FindChild("sparkle"));
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(glitter, nullptr);
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_STREQ(glitter->GetTypeName(), "psystem");
    EXPECT_STREQ(sparkle->GetTypeName(), "emitter");
    EXPECT_EQ(glitter->sortKey, 100);
    EXPECT_TRUE(glitter->particles->parentMode);
    EXPECT_FALSE(burst->particles->parentMode);
    ASSERT_NE(glitter->controller->GetParticleSystem(), nullptr) << "from the particles property";
    ASSERT_NE(burst->controller->GetParticleSystem(), nullptr) << "from the description's model name";
    ASSERT_NE(sparkle->controller->GetEmitter(), nullptr);
    EXPECT_EQ(glitter->controller->GetEmitter(), nullptr);
    EXPECT_EQ(sparkle->controller->GetParticleSystem(), nullptr);

    // In parent mode the bursts come from the parent's model, otherwise from the object's own position.
    glitter->controller->Play("burst");
    burst->controller->Play("burst");
    EXPECT_EQ(glitter->controller->GetParticleSystem()->emissionShape, chest->controller->GetModelInstance());
    EXPECT_EQ(burst->controller->GetParticleSystem()->emissionShape, nullptr);

    // The emitter is idle until played; its first update is skipped, then it emits from the object.
    cEmitterSet* set = sparkle->controller->GetEmitter();
    EXPECT_FALSE(sparkle->controller->IsPlaying());
    sparkle->controller->Play("sparkle");
    Run(*sparkle, 1, 0.1F);
    EXPECT_FLOAT_EQ(set->elapsed, 0.0F);
    Run(*sparkle, 10, 0.1F);
    EXPECT_NEAR(set->elapsed, 1.0F, 1e-5);
    EXPECT_GT(set->particleCount, 0U);
    const cVector3d at = set->position;
    EXPECT_FLOAT_EQ(at.x, 300.0F);
    EXPECT_FLOAT_EQ(at.y, 100.0F);
}

TEST_F(ParticleObjectTest, EmitterAnswersOnlyToItsResourceName)
{
    cEmitterObject object("fx", nullptr);
    cObjectController& c = *object.controller;
    object.bag.SetProperty("emitter", "sparkle");
    ASSERT_NE(c.GetEmitter(), nullptr);
    EXPECT_EQ(c.GetCurrentName(), "sparkle");
    EXPECT_TRUE(c.IsCurrent("sparkle")) << "also while stopped";
    EXPECT_FALSE(c.IsCurrent("glitter"));
    EXPECT_TRUE(c.IsLooping()) << "as the file says";

    c.Play("glitter");
    EXPECT_FALSE(c.IsPlaying()) << "another name leaves it idle";
    c.SetLoop("glitter", false);
    EXPECT_TRUE(c.IsLooping());
    c.SetSpeed("glitter", 4.0F);
    EXPECT_FLOAT_EQ(c.GetLength(), 2.0F);

    c.Play("sparkle");
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_TRUE(c.IsPlayingNamed("sparkle"));
    EXPECT_FALSE(c.IsPlayingNamed("glitter"));
    c.SetLoop("sparkle", false);
    EXPECT_FALSE(c.IsLooping());

    // A name no resource has leaves no set: every operation is empty.
    object.bag.SetProperty("emitter", "missing");
    EXPECT_EQ(c.GetEmitter(), nullptr);
    c.Play("missing");
    c.SetSpeed("missing", 4.0F);
    c.Draw();
    Run(object, 2, 0.1F);
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_FALSE(c.IsCurrent("missing"));
    EXPECT_EQ(c.GetCurrentName(), "");
    EXPECT_FLOAT_EQ(c.GetLength(), 0.0F);
}

TEST_F(ParticleObjectTest, EmitterSpeedSetsItsLengthUnlessItLastsNoTime)
{
    cEmitterObject object("fx", nullptr);
    cObjectController& c = *object.controller;
    object.bag.SetProperty("emitter", "sparkle");
    ASSERT_FLOAT_EQ(c.GetEmitter()->duration, 2.0F);
    c.SetSpeed("sparkle", 4.0F);
    EXPECT_FLOAT_EQ(c.GetLength(), 4.0F);
    EXPECT_FLOAT_EQ(c.GetEmitter()->speed, 2.0F);

    // A set of track sets without tracks lasts no time: its speed stays, and its length stays 0.
    cTrackSet empty;
    cMemoryStream out;
    ASSERT_TRUE(cEmitterData::Write(out, {&empty}, "", "still", false));
    m_files.AddFile("still", "emitter", out.Detach());
    object.bag.SetProperty("emitter", "still");
    ASSERT_NE(c.GetEmitter(), nullptr);
    ASSERT_FLOAT_EQ(c.GetEmitter()->duration, 0.0F);
    testing::internal::CaptureStderr();
    c.SetSpeed("still", 4.0F);
    const std::string log = testing::internal::GetCapturedStderr();
    // The message ends its own line, as every message does; the log then adds its own line feed.
    EXPECT_NE(log.find("Warning: emitter[still] lasts no time; its speed stays\n\n"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(c.GetEmitter()->speed, 1.0F);
    EXPECT_FLOAT_EQ(c.GetLength(), 0.0F);
    c.Play("still");
    Run(object, 3, 0.1F);
    EXPECT_TRUE(std::isfinite(c.GetEmitter()->elapsed));
}

TEST_F(ParticleObjectTest, StopEndsALoopAfterOneMoreRun)
{
    cParticleSystemObject object("fx", nullptr);
    cObjectController& c = *object.controller;
    object.bag.SetProperty("particles", "burst");
    c.Play("fountain"); // loops, 2 s
    ASSERT_TRUE(c.IsLooping());
    Run(object, 30, 0.1F);
    EXPECT_TRUE(c.IsPlaying());
    // A run made to loop half way through keeps what it had left; the stop gives it the full duration.
    c.Play("burst"); // 1.5 s
    Run(object, 5, 0.1F);
    c.SetLoop("any", true);
    Run(object, 30, 0.1F);
    ASSERT_NEAR(c.GetTime(), 1.0F, 1e-5);
    c.Stop();
    EXPECT_FALSE(c.IsLooping());
    EXPECT_FLOAT_EQ(c.GetTime(), 1.5F) << "one more full duration";
    Run(object, 14, 0.1F);
    EXPECT_TRUE(c.IsPlaying());
    Run(object, 2, 0.1F);
    EXPECT_FALSE(c.IsPlaying());

    // A run that does not loop goes on as it was.
    c.Play("burst"); // 1.5 s
    Run(object, 5, 0.1F);
    const float left = c.GetTime();
    EXPECT_NEAR(left, 1.0F, 1e-5);
    c.Stop();
    EXPECT_FLOAT_EQ(c.GetTime(), left);
    EXPECT_TRUE(c.IsPlaying());

    // The emitter stops at once, looping or not, and its clock stands still.
    cEmitterObject emitter("glow", nullptr);
    emitter.bag.SetProperty("emitter", "sparkle");
    emitter.controller->Play("sparkle");
    Run(emitter, 3, 0.1F);
    emitter.controller->Stop();
    EXPECT_FALSE(emitter.controller->IsPlaying());
    const float elapsed = emitter.controller->GetTime();
    Run(emitter, 3, 0.1F);
    EXPECT_FLOAT_EQ(emitter.controller->GetTime(), elapsed);
}

TEST_F(ParticleObjectTest, ParticleSystemPlaysOnceItHasAResource)
{
    cGeometryObject parent("chest", nullptr);
    auto* object = new cParticleSystemObject("fx", &parent);
    cObjectController& c = *object->controller;
    c.Play("burst");
    Run(*object, 2, 0.1F);
    EXPECT_FALSE(c.IsPlaying()) << "played before any resource: nothing to play";
    EXPECT_EQ(c.GetParticleSystem(), nullptr);

    object->bag.SetProperty("particles", "burst");
    ASSERT_NE(c.GetParticleSystem(), nullptr);
    EXPECT_FALSE(c.IsPlaying()) << "built idle";
    c.Play("missing");
    EXPECT_FALSE(c.IsPlaying());
    c.Play("burst");
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_FLOAT_EQ(c.GetLength(), 1.5F);
    c.SetSpeed("any", 3.0F);
    EXPECT_FLOAT_EQ(c.GetLength(), 3.0F);
    EXPECT_FLOAT_EQ(c.GetTime(), 3.0F);
    Run(*object, 5, 0.1F); // its first burst comes after half a second
    EXPECT_EQ(c.GetParticleSystem()->GetParticles().size(), 12U);
    EXPECT_EQ(c.GetParticleSystem()->emissionShape, nullptr) << "not in parent mode";

    // Parent mode takes the parent's model; a mode other than "parent", a parent without a controller, or a
    // render target, whose controller gives no model instance, emits from the object itself.
    const struct
    {
        const char* mode;
        int owner; // 0 the geometry parent, 1 a plain object, 2 a render target with the same model
        bool shaped;
    } cases[] = {{"parent", 0, true}, {"parents", 0, false}, {"parent", 1, false}, {"parent", 2, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " " + std::to_string(k.owner));
        cGameObject plain("plain", nullptr);
        cRenderTargetObject target("target", nullptr);
        target.SetModel("box");
        ASSERT_NE(target.GetController()->GetInstance().GetModel(), nullptr);
        cGameObject* const owners[] = {&parent, &plain, &target};
        cGameObject& owner = *owners[k.owner];
        auto* child = new cParticleSystemObject("child", &owner);
        child->bag.SetProperty("mode", k.mode);
        child->bag.SetProperty("particles", "burst");
        child->controller->Play("burst");
        EXPECT_EQ(child->controller->GetParticleSystem()->emissionShape,
                  k.shaped ? parent.controller->GetModelInstance() : nullptr);
        delete child;
    }

    // A new resource name replaces the running system with an idle one.
    object->bag.SetProperty("particles", "burst");
    ASSERT_NE(c.GetParticleSystem(), nullptr);
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_TRUE(c.GetParticleSystem()->GetParticles().empty());
    object->bag.SetProperty("particles", "missing");
    EXPECT_EQ(c.GetParticleSystem(), nullptr);
}

} // namespace
