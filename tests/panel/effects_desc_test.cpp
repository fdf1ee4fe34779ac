// The effects description: its table read from "effects_desc", and effects started from it.

#include "engine/kinds/resource_kinds.h"
#include "engine/particles/particle_system.h"
#include "game/panel/effects_desc.h"
#include "graphics/model_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened yields an empty vector rather than a failure here; the test would
// then fail later, where it expects a particle system from Play.
std::vector<std::uint8_t> SampleFile(const char* name)
{
    std::ifstream file(std::string(QD7_SOURCE_DIR) + "/sample/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(EffectsDesc, TheLaterEffectOfANameWinsAndAMissingParticleSystemStartsNothing)
{
    RegisterResourceKinds();
    graphics_test::cModelFiles files;
    files.AddFile("sparks", "psys", SampleFile("burst.psys"));
    // Four entries leave two effects. The note is skipped because of its tag, though it shares the
    // name, and the second "fly_effect" replaces the first one's particles and length.
    files.AddFile("effects_desc", "xml", Text(R"(<effects>
  <effect name="fly_effect" particles="nothing_of_that_name" length="3"/>
  <note name="fly_effect" particles="sparks"/>
  <effect name="fly_effect" particles="sparks" length="0.5" matrix="2 0 0 0 2 0 0 0 2 9 9 9"/>
  <effect name="empty"/>
</effects>)"));
    cEffectsDesc effects;
    ASSERT_EQ(effects.Effects().size(), 2u);
    const sEffectDesc& fly = effects.Effects().at("fly_effect");
    EXPECT_FLOAT_EQ(fly.length, 0.5F);
    EXPECT_FLOAT_EQ(fly.matrix._11, 2.0F);
    // This entry gives no length, so 1.0 is the default.
    EXPECT_FLOAT_EQ(effects.Effects().at("empty").length, 1.0F);

    EXPECT_EQ(effects.Play("nothing", cVector3d()), nullptr);
    EXPECT_EQ(effects.Play("empty", cVector3d()), nullptr) << "no particle resource: none";
    std::unique_ptr<cParticleSystem> system = effects.Play("fly_effect", cVector3d(1, 2, 3));
    ASSERT_NE(system, nullptr);
    // The table's length becomes the duration of the started system, and the timing below relies
    // on it.
    EXPECT_FLOAT_EQ(system->duration, 0.5F);

    // The running effect is advanced and freed once its length has passed; a newer one replaces it.
    effects.SetRunning(std::move(system));
    // 0.3 s is still inside the 0.5 s length; the second step brings it to 0.6 s and ends the
    // effect.
    effects.Update(0.3F);
    EXPECT_NE(effects.Running(), nullptr);
    effects.Update(0.3F);
    EXPECT_EQ(effects.Running(), nullptr);
}

TEST(EffectsDesc, WithoutTheTableNothingStarts)
{
    // No file is added in this test, so the constructor must cope with a missing "effects_desc"
    // and Play with an empty table.
    cEffectsDesc effects;
    EXPECT_TRUE(effects.Effects().empty());
    EXPECT_EQ(effects.Play("fly_effect", cVector3d()), nullptr);
}

} // namespace
