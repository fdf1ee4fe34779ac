/*
 * Checks what a model controller does with orders given before and after its model is bound. The
 * fixture switches the manager to deferred loading, so SetModel leaves the model pending, and
 * plays, stops, seeks and texture offsets given meanwhile must take effect once LoadPending binds
 * it. Two tests also use immediate loading, where SetModel binds at once. The loading mode is a
 * flag on the shared manager, so it is put back after each test.
 */
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "graphics/model_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using graphics_test::cModelFiles;

class ModelControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cObjectManager::Instance().loadImmediately = false;
        model_writer::sModelFile sheet = model_writer::FlatPicture(0, 0, 2, 3, "");
        // Half a texture per step in u and v fits four frames in two columns. "walk" runs over
        // frames 0 to 3 in two seconds and stops; "idle" runs over frames 0 to 1 in one second and
        // loops.
        sheet.uStep = sheet.vStep = 0.5F;
        sheet.frameCount = 4;
        sheet.columns = 2;
        sheet.textureClips = {sModelClip{"walk", 0, 3, 2, false}, sModelClip{"idle", 0, 1, 1, true}};
        m_files.Add("walker", sheet);
        m_files.Add("plain", model_writer::FlatPicture(0, 0, 1, 1, ""));
    }
    // The manager outlives the test, so immediate loading is restored for whatever runs next.
    void TearDown() override { cObjectManager::Instance().loadImmediately = true; }

    // Declared before the object, so the files are destroyed after it.
    cModelFiles m_files;
    cGeometryObject object{"g", nullptr};
    cModelController& controller() { return *object.modelController; }
};

TEST_F(ModelControllerTest, QueuedPlaysReplayTheLatestExistingClip)
{
    struct sCase
    {
        std::vector<std::string> plays;
        const char* current;
    };
    // The last play wins if the model has that clip. "walker" has no "run", so the play of "run"
    // must not displace the queued "walk".
    const sCase cases[] = {{{"walk", "idle"}, "idle"}, {{"walk", "run"}, "walk"}, {{"idle", "walk"}, "walk"}};
    for (const sCase& c : cases) {
        // The same object serves all cases: setting the model again makes it deferred once more,
        // with the earlier plays gone.
        object.SetModel("walker");
        for (const std::string& play : c.plays) {
            object.animation->Play(play);
        }
        EXPECT_TRUE(controller().IsDeferred());
        EXPECT_FALSE(controller().IsPlaying()) << "nothing plays while deferred";
        EXPECT_FLOAT_EQ(controller().GetLength(), 0.0F);
        object.LoadPending();
        EXPECT_EQ(controller().GetCurrentName(), c.current);
        EXPECT_TRUE(controller().IsPlaying());
    }
}

TEST_F(ModelControllerTest, QueuedStopFractionAndSecondSetModel)
{
    object.SetModel("walker");
    // The order is kept on loading: the play picks the clip, the stop halts it, and the fraction
    // still moves it to 0.5 * 2 s = 1 s.
    controller().Play("walk");
    controller().Stop();
    controller().SetTimeFraction(0.5F);
    object.LoadPending();
    EXPECT_FALSE(controller().IsPlaying());
    EXPECT_TRUE(controller().IsCurrent("walk"));
    EXPECT_FLOAT_EQ(controller().GetTime(), 1.0F) << "half of the clip's two seconds";
    EXPECT_EQ(object.transform.localBox.max.x, 2.0F) << "bounds follow the bound model";

    object.SetModel("walker");
    controller().Play("idle");
    // "plain" has no clips, so a play carried over from "walker" would have nothing to act on.
    object.SetModel("plain");
    object.LoadPending();
    EXPECT_EQ(controller().GetModelInstance()->GetAnimator(), nullptr) << "the second SetModel dropped the play";
    EXPECT_EQ(object.transform.localBox.max.x, 1.0F);
}

TEST_F(ModelControllerTest, ImmediateModeBindsAtOnceAndFilterIsCaseSensitive)
{
    cObjectManager::Instance().loadImmediately = true;
    object.SetModel("walker");
    EXPECT_FALSE(controller().IsDeferred());
    EXPECT_EQ(object.transform.localBox.max.y, 3.0F);
    struct sCase
    {
        const char* text;
        int filter;
    };
    // "Linear" comes right after "linear", so its 0 shows that an unknown text resets the filter
    // instead of keeping the 2 set before.
    for (const sCase& c : {sCase{"true", 2}, sCase{"linear", 2}, sCase{"Linear", 0}, sCase{"anisotropic", 3}}) {
        object.bag.SetProperty("filter", c.text);
        EXPECT_EQ(controller().GetFilter(), c.filter) << c.text;
    }
    EXPECT_STREQ(object.GetTypeName(), "geometry");
}

TEST_F(ModelControllerTest, TextureOffsetSetBeforeTheModelIsBoundIsApplied)
{
    // A button's look is set when it is shown, which may be before its deferred model loads.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        cGeometryObject fresh{"look", nullptr};
        cObjectManager::Instance().loadImmediately = immediate;
        // No model has been named yet, so the controller has to keep the offset itself until a
        // material exists to take it.
        fresh.modelController->SetTextureOffset(0.5F, 0.25F);
        fresh.SetModel("plain");
        fresh.LoadPending();
        const auto& materials = fresh.modelController->GetModelInstance()->GetMaterials();
        ASSERT_FALSE(materials.empty());
        EXPECT_EQ(materials[0].m_offsetU, 0.5F);
        EXPECT_EQ(materials[0].m_offsetV, 0.25F);
        fresh.modelController->SetTextureOffset(0.0F, 0.5F);
        fresh.SetModel("plain");
        fresh.LoadPending();
        EXPECT_EQ(materials[0].m_offsetU, 0.0F) << "the latest look survives a second model";
        EXPECT_EQ(materials[0].m_offsetV, 0.5F);
    }
}

} // namespace
