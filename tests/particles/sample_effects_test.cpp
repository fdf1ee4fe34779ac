// The sample game's particle effects load and play.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

namespace {

// The path hangs on the QD7_SOURCE_DIR macro, so these tests read the sample's own files, and an
// edit to an effect can make them fail.
const std::string kData = std::string(QD7_SOURCE_DIR) + "/sample/data/";

TEST(SampleEffects, SparkleGlittersInItsBoxAndLoops)
{
    cResourceManager::Instance();
    cFileStream file(kData + "sparkle.emitter");
    cMemoryStream stream(file);
    cEmitterData data;
    ASSERT_TRUE(data.Read(stream));
    EXPECT_EQ(data.GetEmitterName(), "sparkle");
    EXPECT_EQ(data.GetTextureName(), "spark");
    // The set is given the address of data, which is declared earlier and so is destroyed after
    // it.
    cEmitterSet set(&data);
    set.loop = data.GetLoop();
    set.position = cVector3d(100, 200, 0);
    set.Play();
    for (int frame = 0; frame < 30; ++frame) {
        set.Update(1.0F / 30.0F, sColor{1, 1, 1, 1});
    }
    // Thirty frames make one second. The bounds are loose because the exact number is not what
    // matters, only that the effect is neither empty nor flooding.
    EXPECT_GT(set.particleCount, 10U);
    EXPECT_LT(set.particleCount, 60U);
    for (const auto& p : set.instances[0]->particles) {
        EXPECT_NEAR(p->spawnPoint.x, 100.0F, 40.0F);
        EXPECT_NEAR(p->spawnPoint.y, 200.0F, 40.0F);
    }
    for (int frame = 0; frame < 90; ++frame) {
        set.Update(1.0F / 30.0F, sColor{1, 1, 1, 1});
    }
    EXPECT_TRUE(set.active) << "looping";
}

TEST(SampleEffects, BurstThrowsOneBurstAndEnds)
{
    cFileStream file(kData + "burst.psys");
    cMemoryStream stream(file);
    sParticleSystemDef d;
    ASSERT_TRUE(ReadParticleDefinition(stream, d));
    cParticleSystem system(&d);
    system.Play("burst");
    std::size_t most = 0;
    for (int frame = 0; frame < 60 && system.active; ++frame) {
        system.Update(1.0F / 30.0F);
        // The peak is kept because the particles are gone again by the end. Two bursts alive
        // together would push it above 12.
        most = std::max(most, system.GetParticles().size());
    }
    EXPECT_EQ(most, 12U);
    // Fails too if the loop ran out of its 60 frames, so the effect has to end within 2 s.
    EXPECT_FALSE(system.active);
}

} // namespace
