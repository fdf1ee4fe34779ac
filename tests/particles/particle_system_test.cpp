/*
 * Pins down burst timing, the motion and look of single particles, the psys file format and the
 * life of a loaded definition. System tests hand the address of a definition to a cParticleSystem,
 * start it with Play and step it with Update, reading its state between steps. Particle tests do
 * without the system and make an sParticle from a definition, a placement matrix and a movement
 * vector. File tests write a definition to bytes, damage some copies and read them back. The tests
 * that draw hundreds of random particles seed the generator first, so that their outcome repeats.
 */
#include "test_support.h"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/particles/particle_resource.h"
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Still particles that live long: only the timing shows.
sParticleSystemDef BurstDef(int count, float period, bool loop, float length)
{
    sParticleSystemDef d;
    d.count = count;
    d.period = period;
    d.windowStart = 0.0F;
    d.windowLength = 10.0F;
    // A life of 100 outlasts the time simulated by the tests that keep it, so the particle count
    // only grows and each rise is a burst.
    d.lifetimeBase = 100.0F;
    d.sizeBase = 8.0F;
    d.animations = {{"run", length, loop}};
    return d;
}

// The animation-clock times of the updates that emitted.
std::vector<float> BurstTimes(cParticleSystem& system, float dt, int updates)
{
    std::vector<float> times;
    for (int i = 0; i < updates; ++i) {
        system.Update(dt);
        // A burst sets timeSinceEmission back to exactly 0, so a 0 right after Update marks one.
        // dt must be above 0, or a step without a burst could look the same.
        if (system.active && system.timeSinceEmission == 0.0F) {
            times.push_back(system.animationTime);
        }
    }
    return times;
}

TEST(ParticleSystem, BurstsEveryPeriodAndDropsTheExcess)
{
    sParticleSystemDef d = BurstDef(5, 0.5F, true, 20.0F);
    cParticleSystem system(&d);
    system.Play("run");
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 0U);
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 5U) << "the first burst once 0.5 s have gathered";
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 5U);
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 10U);
    // One step longer than the 0.5 s period still gives a single burst: 10 becomes 15.
    system.Update(0.6F);
    EXPECT_EQ(system.GetParticles().size(), 15U);
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 15U) << "the count restarts at 0, not 0.1";
    system.Update(0.25F);
    EXPECT_EQ(system.GetParticles().size(), 20U);
    // A particle lives through 100 / 0.5 = 200 bursts of 5, so 1000 can be alive at once.
    EXPECT_GE(system.GetReservedParticles(), 1000U) << "lifetime 100 x 5 per 0.5 s";
}

TEST(ParticleSystem, EmissionWindowAndEnd)
{
    sParticleSystemDef windowed = BurstDef(1, 0.5F, true, 5.0F);
    windowed.windowStart = 2.0F;
    windowed.windowLength = 1.0F;
    cParticleSystem looping(&windowed);
    looping.Play("run");
    // Steps of 0.25 add up exactly in binary floating point, so the times can be compared with ==.
    // Time before the window counts towards the period, hence a burst at 2.0 itself and not first
    // at 2.5. The list runs to 3.5, one period beyond 2 + 1 = 3, so windowLength is no hard stop
    // at 3.0.
    EXPECT_EQ(BurstTimes(looping, 0.25F, 20), (std::vector<float>{2.0F, 2.5F, 3.0F, 3.5F}));

    sParticleSystemDef ending = BurstDef(1, 0.5F, false, 3.0F);
    // The cutoff follows from this life: in an animation of 3 s the burst due at 2.0 would have
    // just 1 s left and is held back, so the one at 1.5 is the last.
    ending.lifetimeBase = 1.0F;
    cParticleSystem once(&ending);
    once.Play("run");
    EXPECT_EQ(BurstTimes(once, 0.25F, 12), (std::vector<float>{0.5F, 1.0F, 1.5F})) << "none with 1 s or less left";
    EXPECT_TRUE(once.active) << "at the animation's end, not yet past it";
    // Twelve steps reach 3.0 exactly; this thirteenth passes the end.
    once.Update(0.25F);
    EXPECT_FALSE(once.active);
    EXPECT_TRUE(once.GetParticles().empty());
}

TEST(ParticleSystem, PeriodZeroAndZeroLengthAreSafe)
{
    sParticleSystemDef d = BurstDef(3, 0.0F, true, 0.0F);
    EXPECT_EQ(EstimateParticleCount(d), 3U);
    d.period = 1e-30F;
    // 100 / 1e-30 x 3 is about 3e32, far beyond any integer type's range, so the estimate has to
    // end at the draw limit.
    EXPECT_EQ(EstimateParticleCount(d), kMaxParticlesPerDraw);
    d.period = 0.0F;
    cParticleSystem system(&d);
    system.Play("run");
    for (int i = 1; i <= 4; ++i) {
        system.Update(0.1F);
        EXPECT_EQ(system.GetParticles().size(), static_cast<std::size_t>(3 * i)) << "a burst every frame";
        // Wrapping the time by a remainder of length 0 would give NaN, and NaN would carry over
        // into the later steps.
        EXPECT_FALSE(std::isnan(system.animationTime));
    }
    sParticleSystemDef many = BurstDef(100000, 0.0F, true, 1.0F);
    cParticleSystem capped(&many);
    capped.Play("run");
    capped.Update(0.1F);
    capped.Update(0.1F);
    EXPECT_EQ(capped.GetParticles().size(), kMaxParticlesPerDraw) << "no more than one draw can show";
}

TEST(ParticleSystem, PlayNamesAnAnimation)
{
    sParticleSystemDef d = BurstDef(1, 0.5F, false, 2.0F);
    // The duplicate differs in length and in flag, so a duration of 7 and a set loop can only come
    // from the second entry.
    d.animations.push_back({"run", 7.0F, true});
    cParticleSystem system(&d);
    system.Play("walk");
    EXPECT_FALSE(system.active);
    system.Play("run");
    EXPECT_TRUE(system.active);
    EXPECT_TRUE(system.loop) << "the later of two same names";
    EXPECT_FLOAT_EQ(system.duration, 7.0F);
    EXPECT_FLOAT_EQ(system.timeLeft, 7.0F);
}

TEST(Particle, FadesShrinkAndGrowTheQuad)
{
    sParticleSystemDef d;
    d.lifetimeBase = 2.0F;
    d.sizeBase = 10.0F;
    d.fadeIn = 0.5F;
    d.fadeOut = 0.5F;
    sParticle p(&d, cMatrix(), cVector3d());
    ASSERT_FLOAT_EQ(p.lifetime, 2.0F);
    // Fade times are in the units of age, not fractions of life: 0.25 / 0.5 = 0.5 on the way in,
    // (2 - 1.75) / 0.5 = 0.5 on the way out. Past the lifetime the fade stays at 0 instead of
    // turning negative.
    const std::pair<float, float> table[] = {{0.0F, 0.0F},  {0.25F, 0.5F}, {0.5F, 1.0F}, {1.0F, 1.0F},
                                             {1.75F, 0.5F}, {2.0F, 0.0F},  {3.0F, 0.0F}};
    for (auto [age, fade] : table) {
        p.age = age;
        EXPECT_FLOAT_EQ(p.GetFade(), fade) << age;
    }
    // The quad of the frame uses the fade before the step: half size 10 x 0.5 x 0.5 at age 0.25.
    p.age = 0.25F;
    p.Update(0.1F, CurrentBillboardCorners());
    // Corners 0 and 2 lie opposite, so the width is 2 x 2.5. The fade after the step, 0.7 at age
    // 0.35, would give 7.
    EXPECT_FLOAT_EQ(p.vertices[2].x - p.vertices[0].x, 5.0F);
}

TEST(Particle, ColourKeysOverItsLife)
{
    sParticleSystemDef d;
    d.lifetimeBase = 2.0F;
    d.colorKeys = {{0.0F, 1, 0, 0, 1}, {1.0F, 0, 0, 1, 1}};
    sParticle half(&d, cMatrix(), cVector3d());
    // Unlike the fade, the colour is taken after the step: age 1 of 2 gives t = 0.5, and 127.5 is
    // cut to 127, or 0x7F.
    EXPECT_TRUE(half.Update(1.0F, CurrentBillboardCorners()));
    EXPECT_EQ(half.vertices[0].diffuse, 0xFF7F007FU) << "half red, half blue, 8 bits each";

    d.lifetimeSpread = 0.5F;
    sParticle shorter(&d, cMatrix(), cVector3d());
    // Set by hand because the spread makes the life random. The colour still runs on 2 + 0.5, so t
    // is 0.6 / 2.5 = 0.24 and not 0.6 / 1.2 = 0.5.
    shorter.lifetime = 1.2F;
    EXPECT_TRUE(shorter.Update(0.6F, CurrentBillboardCorners()));
    const float t = 0.6F / 2.5F;
    EXPECT_EQ(shorter.vertices[0].diffuse, PackColor(1, 1 - t, 0, t)) << "t = age / (base + spread)";
    // The second step brings the age to 1.2, equal to the lifetime, and that already ends the
    // particle.
    EXPECT_FALSE(shorter.Update(0.6F, CurrentBillboardCorners()));

    // Past the last key, then the definition is read again with fewer keys: the cursor stays inside.
    d.colorKeys = {{0.0F, 1, 0, 0, 1}, {0.1F, 0, 1, 0, 1}, {0.2F, 0, 0, 1, 1}};
    sParticle late(&d, cMatrix(), cVector3d());
    // Life 10 carries it through the 5 s step. Then t = 5 / 2.5 = 2 lies beyond the last key at
    // 0.2, so the cursor equals the key count and the last colour holds.
    late.lifetime = 10.0F;
    late.Update(5.0F, CurrentBillboardCorners());
    EXPECT_EQ(late.colorCursor, 3U);
    EXPECT_EQ(late.vertices[0].diffuse, 0xFF0000FFU);
    // The particle refers to the definition rather than to a copy of the keys, so this change
    // reaches it in mid-life, with a cursor of 3 and one key left.
    d.colorKeys = {{0.0F, 0, 1, 0, 1}};
    late.Update(0.1F, CurrentBillboardCorners());
    EXPECT_EQ(late.vertices[0].diffuse, 0xFF00FF00U);
}

TEST(Particle, DirectionAndSpin)
{
    SeedRandomWith(7);
    sParticleSystemDef d;
    d.lifetimeBase = 1.0F;
    d.speedBase = 1.0F;
    d.polarSpread = 3.1415927F;
    d.azimuthSpread = 3.1415927F;
    d.startAngleBase = 0.5F;
    for (int i = 0; i < 200; ++i) {
        sParticle still(&d, cMatrix(), cVector3d());
        EXPECT_GE(still.velocity.y, 0.0F) << "a still system never starts one downward";
        EXPECT_FLOAT_EQ(still.spinRate, 0.0F) << "spin base 0";
        still.Update(0.5F, CurrentBillboardCorners());
        EXPECT_FLOAT_EQ(still.angle, 0.5F);
    }
    d.polarSpread = 0.0F;
    d.azimuthSpread = 0.0F;
    // Only the direction of the movement counts: (0, 0, 3) becomes (0, 0, 1). The sum (0, 1, 1) is
    // not brought back to unit length, so times 10 it gives (0, 10, 10).
    sParticle moving(&d, cMatrix(), cVector3d(0, 0, 3));
    // Straight up (polar 0) plus the unit movement along z, times speed 10.
    EXPECT_NEAR(moving.velocity.y, 10.0F, 1e-4F);
    EXPECT_NEAR(moving.velocity.z, 10.0F, 1e-4F);
}

TEST(Particle, AccelerationActsInProportionToSpeed)
{
    sParticleSystemDef d;
    d.lifetimeBase = 10.0F;
    d.speedBase = 1.0F; // speed 10: straight up at 10
    d.acceleration[1] = -2.0F;
    cMatrix at;
    at.MakeTranslation(5, 0, 0);
    sParticle p(&d, at, cVector3d());
    ASSERT_NEAR(p.velocity.y, 10.0F, 1e-5F);
    // One step of 0.1: the velocity gains a x speed x dt x 10 = -20, then the offset moves by velocity x dt.
    p.Update(0.1F, CurrentBillboardCorners());
    EXPECT_NEAR(p.velocity.y, -10.0F, 1e-4F);
    // The offset moves by the new velocity; the old one, 10, would have given +1.
    EXPECT_NEAR(p.offset.y, -1.0F, 1e-5F);
    EXPECT_NEAR((p.vertices[0].x + p.vertices[2].x) / 2, 5.0F, 1e-4F) << "from where it was made";
    EXPECT_NEAR((p.vertices[0].y + p.vertices[2].y) / 2, -1.0F, 1e-4F);
}

TEST(Particle, ABurstSpreadsAlongOnePeriodOfItsPathAndTheSystemsMotion)
{
    SeedRandomWith(11);
    sParticleSystemDef d;
    d.lifetimeBase = 10.0F;
    d.speedBase = 1.0F;
    d.period = 0.25F;
    d.polarBase = 1.5707964F; // level, along x at speed 10
    // Still: the start lies up to one period of the level motion before or after the point: x in [-2.5, 2.5].
    // Moving 2 along z: the direction leans by the motion, velocity (10, 0, 10), and the start also spreads
    // over the motion: offset (2.5u, 0, 2.5u + 2u) for one u in [-1, 1].
    for (const cVector3d motion : {cVector3d(), cVector3d(0, 0, 2)}) {
        float lowest = 1.0F;
        float highest = -1.0F;
        for (int i = 0; i < 200; ++i) {
            sParticle p(&d, cMatrix(), motion);
            // Dividing by 2.5 gets the random factor back, and z is then checked against the same
            // factor, since one draw spreads both parts.
            const float u = p.offset.x / 2.5F;
            ASSERT_LE(std::fabs(u), 1.0F + 1e-5F);
            EXPECT_NEAR(p.offset.y, 0.0F, 1e-5F);
            EXPECT_NEAR(p.offset.z, motion.z == 0.0F ? 0.0F : 4.5F * u, 1e-4F);
            lowest = std::min(lowest, u);
            highest = std::max(highest, u);
        }
        EXPECT_LT(lowest, -0.9F) << "spread over the whole window";
        EXPECT_GT(highest, 0.9F);
    }
}

// psys files.
std::vector<std::uint8_t> PsysFile(const sParticleSystemDef& d)
{
    cMemoryStream out;
    // The ASSERT_ macros of gtest need a function that returns void, so a helper with a result
    // uses EXPECT_.
    EXPECT_TRUE(WriteParticleDefinition(out, d));
    return out.Detach();
}

TEST(ParticleFile, ReadsItsFieldsAndRefusesDamagedFiles)
{
    sParticleSystemDef d = BurstDef(5, 0.5F, true, 2.0F);
    d.spinBase = 2;
    d.texture = "spark";
    d.colorKeys = {{0.0F, 1, 0, 0, 1}, {1.0F, 0, 0, 1, 0}};
    std::vector<std::uint8_t> bytes = PsysFile(d);
    // After the fixed part: texture length and 5 letters, key count and two keys of five floats,
    // animation count, then name length, "run", the animation's length and a loop byte.
    EXPECT_EQ(bytes.size(), kParticleDefinitionFixedSize + 4 + 5 + 4 + 40 + 4 + 4 + 3 + 4 + 1);
    // The spin base is the int32 at offset 48.
    EXPECT_EQ(bytes[48], 2);
    sParticleSystemDef read;
    cMemoryStream in(bytes);
    ASSERT_TRUE(ReadParticleDefinition(in, read));
    EXPECT_EQ(read.spinBase, 2);
    EXPECT_EQ(read.count, 5);
    EXPECT_EQ(read.texture, "spark");
    ASSERT_EQ(read.colorKeys.size(), 2U);
    EXPECT_FLOAT_EQ(read.colorKeys[1].b, 1.0F);
    ASSERT_EQ(read.animations.size(), 1U);
    EXPECT_EQ(read.animations[0].name, "run");
    EXPECT_TRUE(read.animations[0].loop);
    EXPECT_EQ(PsysFile(read), bytes);

    sParticleSystemDef empty;
    cMemoryStream emptyIn(PsysFile(empty));
    // The target still holds two keys and one animation from above; a successful read must replace
    // them, not add to them.
    ASSERT_TRUE(ReadParticleDefinition(emptyIn, read));
    EXPECT_TRUE(read.colorKeys.empty());
    EXPECT_TRUE(read.animations.empty());

    const std::size_t keysAt = kParticleDefinitionFixedSize + 4 + 5;
    struct sCase
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<sCase> cases = {{"empty", {}},
                                {"fixed part cut", {bytes.begin(), bytes.begin() + 100}},
                                {"last byte missing", {bytes.begin(), bytes.end() - 1}}};
    std::vector<std::uint8_t> hugeKeys = bytes;
    // Counts are little-endian, so byte 3 is the top one: 2 becomes 0x7F000002, far more keys than
    // the file has bytes for.
    hugeKeys[keysAt + 3] = 0x7F;
    cases.push_back({"huge colour key count", hugeKeys});
    std::vector<std::uint8_t> hugeAnimations = bytes;
    // Steps over the key count and its 40 bytes of keys to the top byte of the animation count.
    hugeAnimations[keysAt + 4 + 40 + 3] = 0x7F;
    cases.push_back({"huge animation count", hugeAnimations});
    std::vector<std::uint8_t> hugeName = bytes;
    hugeName[kParticleDefinitionFixedSize + 3] = 0x7F;
    cases.push_back({"huge texture name", hugeName});
    for (const auto& c : cases) {
        sParticleSystemDef kept = d;
        cMemoryStream stream(c.bytes);
        EXPECT_FALSE(ReadParticleDefinition(stream, kept)) << c.what;
        EXPECT_EQ(kept.texture, "spark") << c.what << ": unchanged";
    }
}

TEST(ParticleResource, KeepsItsDefinitionWhenReleased)
{
    cResourceManager::Instance();
    RegisterParticleResource();
    qd7test::TempDir dir;
    const auto path = dir.Path() / "burst.psys";
    auto bytes = PsysFile(BurstDef(5, 0.5F, true, 2.0F));
    qd7test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    cResource* resource =
        cResourceManager::Instance().CreateResourceByExtension("psys", "burst", cResourceSource(path.string()));
    // The cast gives null unless the extension led to the particle class.
    auto* particle = dynamic_cast<cParticleResource*>(resource);
    ASSERT_NE(particle, nullptr);
    resource->Register();
    EXPECT_EQ(cResourceManager::Instance().GetResource<cParticleResource>(""), nullptr);
    ASSERT_EQ(cResourceManager::Instance().GetResource<cParticleResource>("burst"), particle);
    EXPECT_EQ(particle->GetDefinition().count, 5);
    cResourceManager::Release(particle);
    EXPECT_EQ(particle->GetDefinition().count, 5) << "still readable with no references";
    qd7test::WriteFile(path, "damaged");
    ASSERT_EQ(cResourceManager::Instance().GetResource<cParticleResource>("burst"), particle);
    EXPECT_EQ(particle->GetDefinition().count, 5) << "a damaged file leaves the definition";
    cResourceManager::Release(particle);
    // The test deletes the object itself, so it is first taken out of the manager, which must not
    // keep a pointer to it.
    resource->Unregister();
    delete resource;
}

} // namespace
