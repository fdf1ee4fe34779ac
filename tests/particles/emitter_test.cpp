/*
 * Checks the particle emitter from key tracks up to a controller that finds its set by resource
 * name. Tracks are built in memory or read from file bytes, gathered in a cTrackSet and indexed,
 * then played by a cEmitterInstance, which a cEmitterSet drives with its own clock and colour. An
 * update first emits the whole particles owed in the accumulator and then adds what the current
 * step earns, so emission runs one step behind. Index has to follow the adding of tracks, since it
 * gives out random slots and alternatives. The random generator is shared, so tests that depend on
 * its draws seed it first.
 */
#include "particle_test_support.h"
#include "test_support.h"

#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/particles/emitter_controller.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

using namespace particles_test;

namespace {

// Colours are multiplied together, so white leaves the other factor unchanged.
const sColor kWhite{1, 1, 1, 1};

// A set whose one emitter track (mass, constant) lasts the given time; 0 gives a set without tracks.
std::unique_ptr<cTrackSet> SetOfDuration(float duration)
{
    auto set = std::make_unique<cTrackSet>();
    if (duration > 0.0F) {
        // The time of the last key gives the set its duration. The values do not matter here, and
        // without a track of kind 9 the emission stays at the default 100 per second.
        set->AddEmitterTrack(MakeTrack(0, 6, {{0.0F, {0}}, {duration, {0}}}));
    }
    set->Index();
    return set;
}

void Step(cEmitterInstance& instance, float dt, bool loop)
{
    // Emit takes what it uses out of room, so each step starts with the full allowance and the cap
    // does not carry over from the step before.
    std::uint32_t counter = 0;
    std::uint32_t room = kMaxParticlesPerDraw;
    instance.Update(cVector3d(), CurrentBillboardCorners(), dt, counter, loop, kWhite, room);
}

TEST(TrackSet, IndexingAssignsSlotsAndAlternatives)
{
    cTrackSet set;
    for (int variant : {1, 0, 4, 1}) {
        // The longest track, 3.5 s, belongs to variant 0 and stands second, so the duration must
        // be the maximum and not the first or last track's.
        set.AddEmitterTrack(MakeTrack(variant, 6, {{0.0F, {0}}, {variant == 0 ? 3.5F : 2.0F, {0}}}));
    }
    for (auto [kind, flag] : {std::pair{8, true}, {8, true}, {8, false}, {3, true}}) {
        // Kind 8 takes four values a key and kind 3 takes one. The key time of 9 s lies far past
        // 3.5 s, so it would show in the duration if particle tracks counted.
        std::vector<sKey> keys = kind == 8 ? std::vector<sKey>{{9.0F, {1, 1, 1, 1}}} : std::vector<sKey>{{9.0F, {0}}};
        set.AddParticleTrack(MakeTrack(0, kind, keys, flag));
    }
    set.Index();
    std::vector<int> slots;
    for (const auto& track : set.GetEmitterTracks()) {
        slots.push_back(track->GetRandomSlot());
    }
    // Variants 1 and 4 mix by a stored random and take the next slot each: 0, 1 and 2. The variant
    // 0 track in second place uses none and stays at 0.
    EXPECT_EQ(slots, (std::vector<int>{0, 0, 1, 2}));
    std::vector<int> indexes;
    for (const auto& track : set.GetParticleTracks()) {
        indexes.push_back(track->GetListIndex());
    }
    // Flagged tracks are numbered within their own kind, so kind 3 starts again at 0. The
    // unflagged track of kind 8 applies to every particle and has no number.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, -1, 0}));
    EXPECT_EQ(set.GetAlternatives(8).size(), 2U);
    EXPECT_EQ(set.GetAlternatives(3).size(), 1U);
    EXPECT_FLOAT_EQ(set.GetDuration(), 3.5F) << "particle tracks do not count";

    // Slots stay within the 32 stored randoms.
    cTrackSet many;
    // Forty tracks ask for more slots than there are randoms. The last track gets the final slot
    // instead of an index past the end of the array.
    for (int i = 0; i < 40; ++i) {
        many.AddEmitterTrack(MakeTrack(1, 6, {{0.0F, {0}}, {0.0F, {1}}}));
    }
    many.Index();
    EXPECT_EQ(many.GetEmitterTracks().back()->GetRandomSlot(), kParticleRandomCount - 1);
}

TEST(TrackSet, DefaultsAndFrameReset)
{
    cTrackSet empty;
    // The lifetime of 3 and the position set below differ from the defaults, so the checks show
    // that ApplyDefaults overwrites old values.
    sEmitterParticle state(cVector3d(), 0, 3.0F);
    state.position = cVector3d(1, 2, 3);
    empty.ApplyDefaults(state);
    EXPECT_FLOAT_EQ(state.mass, 1.0F);
    EXPECT_FLOAT_EQ(state.scale, 100.0F);
    EXPECT_FLOAT_EQ(state.lifetime, 1.0F);
    EXPECT_EQ(state.position, cVector3d());
    EXPECT_EQ(state.color, kWhite);
    float accumulator = 0.0F;
    empty.BeginFrame(state, accumulator, 0.25F, sColor{0.5F, 0.5F, 0.5F, 1});
    // A set without tracks earns 100 particles per second: 0.25 s gives 25.
    EXPECT_FLOAT_EQ(accumulator, 25.0F);
    EXPECT_FLOAT_EQ(state.color.r, 0.5F);

    cTrackSet onlyX;
    onlyX.AddEmitterTrack(MakeTrack(0, 11, {{0.0F, {4}}}));
    onlyX.Index();
    // ApplyDefaults resets just what no track drives: y and z go to 0 while x keeps its 1.
    // BeginFrame then clears x as well, so that the track's value is added to zero in every frame
    // and does not pile up.
    state.position = cVector3d(1, 2, 3);
    onlyX.ApplyDefaults(state);
    EXPECT_EQ(state.position, cVector3d(1, 0, 0));
    onlyX.BeginFrame(state, accumulator, 0.0F, kWhite);
    EXPECT_EQ(state.position, cVector3d());
}

TEST(EmitterInstance, LoopTable)
{
    struct sCase
    {
        const char* what;
        bool loop;
        float duration, start, dt;
        float time, step;
        bool emits;
    };
    // The last three numbers are the clock, the step that counts and whether particles come out. A
    // wrap keeps just the part after the restart: 1.95 + 0.1 - 2 = 0.05, for both clock and step.
    // A step longer than the duration restarts with the whole step, so 1 + 3 gives 3 and not 4 - 2
    // = 2.
    const sCase cases[] = {
        {"looping, past the end: wraps", true, 2.0F, 1.95F, 0.1F, 0.05F, 0.05F, true},
        {"looping, duration 0: restarts every frame", true, 0.0F, 0.0F, 0.1F, 0.1F, 0.1F, true},
        {"looping, inside", true, 2.0F, 0.5F, 0.1F, 0.6F, 0.1F, true},
        {"looping, a step longer than the duration", true, 2.0F, 1.0F, 3.0F, 3.0F, 3.0F, true},
        {"not looping, past the end: nothing", false, 2.0F, 1.95F, 0.1F, 2.05F, 0.1F, false},
        {"not looping, inside", false, 2.0F, 1.0F, 0.1F, 1.1F, 0.1F, true},
    };
    for (const auto& c : cases) {
        auto set = SetOfDuration(c.duration);
        cEmitterInstance instance(set.get());
        instance.time = c.start;
        instance.accumulator = 1.5F;
        Step(instance, c.dt, c.loop);
        EXPECT_NEAR(instance.time, c.time, 1e-5F) << c.what;
        EXPECT_NEAR(instance.step, c.step, 1e-5F) << c.what;
        // Emitting spends 1 of the 1.5 owed; a finished instance owes nothing. Then the default 100 per second.
        EXPECT_NEAR(instance.accumulator - 100.0F * instance.step, c.emits ? 0.5F : 0.0F, 1e-4F) << c.what;
    }
}

TEST(EmitterInstance, EmitsWholeParticlesAndKeepsTheFraction)
{
    auto set = SetOfDuration(0.0F);
    cEmitterInstance instance(set.get());
    std::uint32_t room = kMaxParticlesPerDraw;
    // The fraction must survive the call, or a rate below one particle per frame would emit
    // nothing at all.
    instance.accumulator = 2.7F;
    EXPECT_EQ(instance.Emit(cVector3d(), room), 2U);
    EXPECT_NEAR(instance.accumulator, 0.7F, 1e-6F);
    EXPECT_EQ(room, kMaxParticlesPerDraw - 2);

    // Neither value may reach a conversion to an unsigned count, which is undefined for a float
    // out of range. NaN must also be reset, because adding to it gives NaN again and emission
    // would stop for good.
    instance.accumulator = -3.0F;
    EXPECT_EQ(instance.Emit(cVector3d(), room), 0U);
    instance.accumulator = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(instance.Emit(cVector3d(), room), 0U);
    EXPECT_EQ(instance.accumulator, 0.0F) << "cleared, so emission starts again";
    // Far more than the quad index buffer can draw: capped at the room left.
    instance.accumulator = 1e30F;
    // The two particles from the first call are still alive and have used 2 of the room, so the
    // total comes out at exactly kMaxParticlesPerDraw. With no room left, the next call emits
    // nothing however much is owed.
    EXPECT_EQ(instance.Emit(cVector3d(), room), kMaxParticlesPerDraw - 2);
    EXPECT_EQ(instance.particles.size(), kMaxParticlesPerDraw);
    instance.accumulator = 5.0F;
    EXPECT_EQ(instance.Emit(cVector3d(), room), 0U);
}

TEST(EmitterInstance, EmitTracksAndAlternatives)
{
    cTrackSet set;
    // The second key stretches the set to 10 s. Without it the burst at 0.5 s would be the end of
    // the set, and the looping clock would restart during the three steps.
    set.AddEmitterTrack(MakeTrack(0, 9, {{0.0F, {20}}, {10.0F, {20}}})); // 20 per second for 10 s
    set.AddEmitterTrack(MakeTrack(3, 9, {{0.5F, {7}}}));                 // a burst of 7 at 0.5 s
    set.AddEmitterTrack(MakeTrack(0, 10, {{0.0F, {5}}}));                // lifetime 5
    // The flag makes the two tracks rivals: a particle picks one when it is emitted and stores the
    // pick in chosen, indexed by kind. Kind 3 has no tracks here, hence the -1 checked below.
    set.AddParticleTrack(MakeTrack(6, 7, {{0.0F, {10}}}, true));
    set.AddParticleTrack(MakeTrack(6, 7, {{0.0F, {30}}}, true));
    set.Index();
    cEmitterInstance instance(&set);
    // Each step earns 20 x 0.25 = 5. The first emits nothing, the second emits 5 and owes 5 + 7 =
    // 12, the third emits those 12 for 17 in all. With a lifetime of 5 s none of them dies on the
    // way.
    Step(instance, 0.25F, true);
    EXPECT_FLOAT_EQ(instance.accumulator, 5.0F);
    Step(instance, 0.25F, true); // emits 5; the window (0.25, 0.5] holds the burst key
    EXPECT_EQ(instance.particles.size(), 5U);
    EXPECT_FLOAT_EQ(instance.accumulator, 5.0F + 7.0F);
    Step(instance, 0.25F, true);
    EXPECT_EQ(instance.particles.size(), 17U);
    EXPECT_FLOAT_EQ(instance.accumulator, 5.0F) << "the burst fired once";
    for (const auto& p : instance.particles) {
        int chosen = p->chosen[7];
        ASSERT_TRUE(chosen == 0 || chosen == 1);
        EXPECT_FLOAT_EQ(p->scale, chosen == 0 ? 10.0F : 30.0F) << "only its own alternative applies";
        EXPECT_EQ(p->chosen[3], -1);
        EXPECT_FLOAT_EQ(p->lifetime, 5.0F);
    }
}

TEST(EmitterInstance, AlternativesAreChosenEvenlyOverASeededRun)
{
    // The fixed seed makes the run repeatable. The expected share is 200 with a standard deviation
    // of about 11.5, so the limits of 150 and 250 lie more than four deviations away.
    SeedRandomWith(5);
    cTrackSet set;
    for (float scale : {10.0F, 20.0F, 30.0F}) {
        set.AddParticleTrack(MakeTrack(6, 7, {{0.0F, {scale}}}, true));
    }
    set.Index();
    cEmitterInstance instance(&set);
    instance.accumulator = 600.0F;
    std::uint32_t room = kMaxParticlesPerDraw;
    // The picks are made by Emit itself, so no update is needed before reading them.
    ASSERT_EQ(instance.Emit(cVector3d(), room), 600U);
    std::array<int, 3> chosen{};
    for (const auto& p : instance.particles) {
        ASSERT_GE(p->chosen[7], 0);
        ASSERT_LT(p->chosen[7], 3);
        ++chosen[static_cast<std::size_t>(p->chosen[7])];
    }
    for (int count : chosen) {
        EXPECT_GT(count, 150) << "each of three about a third of 600";
        EXPECT_LT(count, 250);
    }
}

TEST(EmitterInstance, StoredAndFreshRandomsMixPairs)
{
    // Variant 7 mixes each particle's pair by its own stored random, one slot per variant 7 track in order;
    // variant 8 by a fresh random per particle and frame. Every pair is (0 | 1), so the value is the mix.
    SeedRandomWith(3);
    cTrackSet set;
    // Without this zero rate the default of 100 per second would owe 10 more particles after the
    // first step, and the count would not stay at 50.
    set.AddEmitterTrack(MakeTrack(0, 9, {{0.0F, {0}}}));                // emits nothing more
    set.AddParticleTrack(MakeTrack(7, 6, {{0.0F, {0}}, {0.0F, {1}}}));  // mass: slot 0
    set.AddParticleTrack(MakeTrack(7, 7, {{0.0F, {0}}, {0.0F, {1}}}));  // scale: slot 1
    set.AddParticleTrack(MakeTrack(8, 12, {{0.0F, {0}}, {0.0F, {1}}})); // position y: fresh
    set.Index();
    cEmitterInstance instance(&set);
    instance.accumulator = 50.0F;
    std::uint32_t room = kMaxParticlesPerDraw;
    instance.Emit(cVector3d(), room);
    Step(instance, 0.1F, true);
    ASSERT_EQ(instance.particles.size(), 50U);
    std::map<const sEmitterParticle*, float> firstFrame;
    for (const auto& p : instance.particles) {
        EXPECT_FLOAT_EQ(p->mass, p->randoms[0]);
        EXPECT_FLOAT_EQ(p->scale, p->randoms[1]);
        EXPECT_NE(p->scale, p->mass);
        // Keyed by address, because an update sorts the particles by depth and their place in the
        // vector may change. The particles are held by pointer, so sorting does not move them.
        firstFrame[p.get()] = p->position.y;
    }
    Step(instance, 0.1F, true);
    ASSERT_EQ(instance.particles.size(), 50U);
    int changed = 0;
    for (const auto& p : instance.particles) {
        changed += p->position.y != firstFrame.at(p.get()) ? 1 : 0;
    }
    EXPECT_GT(changed, 40) << "drawn afresh each frame";
}

TEST(EmitterInstance, FreshImpulseMixIsDrawnEveryFrame)
{
    // Variant 5 on the emission count: a pair (0 | 10) every 0.125 s, mixed by a random drawn each frame.
    std::vector<sKey> keys;
    // Steps of 0.125 s are exact in binary, so each frame's clock lands precisely on its pair of
    // keys with no rounding to miss one.
    for (int i = 1; i <= 40; ++i) {
        keys.push_back({static_cast<float>(i) * 0.125F, {0}});
        keys.push_back({static_cast<float>(i) * 0.125F, {10}});
    }
    cTrackSet set;
    set.AddEmitterTrack(MakeTrack(5, 9, keys));
    set.Index();
    SeedRandomWith(9);
    cEmitterInstance instance(&set);
    std::vector<float> bursts;
    for (int frame = 0; frame < 40; ++frame) {
        // With the debt cleared, the accumulator after the step holds that frame's burst alone. A
        // rate track replaces the default 100 per second, which would otherwise add 12.5.
        instance.accumulator = 0.0F; // nothing emitted, so nothing else draws
        Step(instance, 0.125F, false);
        bursts.push_back(instance.accumulator);
    }
    const auto [low, high] = std::minmax_element(bursts.begin(), bursts.end());
    EXPECT_GE(*low, 0.0F);
    EXPECT_LE(*high, 10.0F);
    EXPECT_GT(*high - *low, 5.0F) << "a new mix for every burst";

    // The draw happens in frames where no key fires too: the generator moves on once per frame.
    cTrackSet late;
    // The pair lies at 100 s and five frames reach 0.625 s, so no burst fires and the accumulator
    // stays at 0.
    late.AddEmitterTrack(MakeTrack(5, 9, {{100.0F, {0}}, {100.0F, {10}}}));
    late.Index();
    cEmitterInstance idle(&late);
    SeedRandomWith(9);
    for (int frame = 0; frame < 5; ++frame) {
        Step(idle, 0.125F, false);
    }
    EXPECT_FLOAT_EQ(idle.accumulator, 0.0F);
    // After five frames the next number must be the sixth of the seeded sequence. Drawing just
    // when a key fires would give the first here, and a second draw per frame would give the
    // eleventh.
    const int next = Random();
    SeedRandomWith(9);
    for (int draw = 0; draw < 5; ++draw) {
        Random();
    }
    EXPECT_EQ(next, Random());
}

TEST(EmitterInstance, DepthSortAndClosedFormMotion)
{
    cTrackSet set;
    set.AddEmitterTrack(MakeTrack(0, 1, {{0.0F, {1, 0, 0}}})); // velocity (1, 0, 0)
    set.AddEmitterTrack(MakeTrack(0, 10, {{0.0F, {10}}}));
    set.Index();
    cEmitterInstance instance(&set);
    for (float z : {5.0F, -3.0F, 1.0F}) {
        // The particles are put in by hand, out of depth order. The set has duration 0 and does
        // not loop, so the steps below add none to these three.
        instance.particles.push_back(std::make_unique<sEmitterParticle>(cVector3d(0, 0, z), 0, 10.0F));
    }
    Step(instance, 0.5F, false);
    std::vector<float> depths;
    for (const auto& p : instance.particles) {
        depths.push_back(p->depth);
    }
    EXPECT_EQ(depths, (std::vector<float>{-3.0F, 1.0F, 5.0F}));
    // The position is computed from the age, so two steps of 0.5 s must give the same place as one
    // of 1 s. The particle at index 0 is the one sorted first, with z -3.
    Step(instance, 0.5F, false);
    const sParticleQuad& quad = instance.particles[0]->vertices;
    // Age 1 at velocity 1: centre x 1; half size 50 by default; corner 0 is -R-U.
    EXPECT_FLOAT_EQ(quad[0].x, 1.0F - 50.0F);
    EXPECT_FLOAT_EQ(quad[0].y, -50.0F);
    EXPECT_FLOAT_EQ(quad[2].x, 1.0F + 50.0F);
}

TEST(EmitterParticle, PositionUnderAccelerationAndMass)
{
    // p = p0 + v t + a (m t^2 / 2) + spawn, each term the emitter's plus the particle's own.
    sEmitterParticle state(cVector3d(), 0, 10.0F);
    state.acceleration = cVector3d(0, 2, 0);
    state.velocity = cVector3d(0, 0, 1);
    state.mass = 1.5F;
    state.scale = 4.0F;
    sEmitterParticle p(cVector3d(10, 0, 0), 0, 10.0F);
    p.acceleration = cVector3d(1, 0, 0);
    p.mass = 0.5F;
    ASSERT_TRUE(p.Update(state, CurrentBillboardCorners(), 2.0F));
    // Acceleration (1, 2, 0), mass 2, t 2: (1, 2, 0) x 4; velocity (0, 0, 1) x 2.
    const sParticleQuad& quad = p.vertices;
    // The middle of two opposite corners is the centre of the quad whatever its size. For x that
    // is the spawn point 10 plus 1 x 4, which makes 14.
    EXPECT_FLOAT_EQ((quad[0].x + quad[2].x) / 2, 14.0F);
    EXPECT_FLOAT_EQ((quad[0].y + quad[2].y) / 2, 8.0F);
    EXPECT_FLOAT_EQ((quad[0].z + quad[2].z) / 2, 2.0F);
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 4.0F) << "half the scale on either side";
}

TEST(EmitterParticle, ColourLifeAndBox)
{
    sEmitterParticle state(cVector3d(), 0, 1.0F);
    state.color = {1, 0.5F, 1, 1};
    sEmitterParticle p(cVector3d(), 0, 1.0F);
    p.color = {0.5F, 1, 1, 1};
    const sBillboardCorners corners = CurrentBillboardCorners();
    EXPECT_TRUE(p.Update(state, corners, 0.5F));
    // The emitter's colour multiplies the particle's component by component: (1 x 0.5, 0.5 x 1, 1,
    // 1).
    EXPECT_EQ(p.vertices[0].diffuse, PackColor(1, 0.5F, 0.5F, 1));
    EXPECT_TRUE(p.Update(state, corners, 0.25F));
    // The ages are 0.5, 0.75 and 1. The lifetime is exclusive, so reaching 1 exactly already ends
    // the particle.
    EXPECT_FALSE(p.Update(state, corners, 0.25F)) << "dead once its age reaches the lifetime";

    auto set = SetOfDuration(0.0F);
    cEmitterInstance instance(set.get());
    // The extent reaches to both sides of the emitter, and a negative one counts by its size: x =
    // 100 gives 90 to 110. Extents of 0 leave y and z exactly where the emitter stands.
    instance.SetEmissionBox(cVector3d(-10, 0, 0));
    instance.accumulator = 50.0F;
    std::uint32_t room = kMaxParticlesPerDraw;
    instance.Emit(cVector3d(100, 5, 7), room);
    for (const auto& particle : instance.particles) {
        EXPECT_GE(particle->spawnPoint.x, 90.0F);
        EXPECT_LE(particle->spawnPoint.x, 110.0F);
        EXPECT_EQ(particle->spawnPoint.y, 5.0F);
        EXPECT_EQ(particle->spawnPoint.z, 7.0F);
    }
}

// Emitter files and the set built from them.
std::vector<std::uint8_t> EmitterFile(const std::function<void(cStream&)>& tracks, const std::string& texture = "",
                                      bool loop = true)
{
    // The layout is the number of track sets, the sets, the texture name, the emitter name and the
    // loop flag. The count is fixed at 1, so the callback must write exactly one set: a count and
    // records of emitter tracks, then the same for particle tracks.
    cMemoryStream out;
    out.WriteU32(1);
    tracks(out);
    WriteString(out, texture);
    WriteString(out, "sparkle");
    out.WriteU8(loop ? 1 : 0);
    return out.Detach();
}

void OneTrack(cStream& out, int kind, int variant, const std::vector<sKey>& keys)
{
    out.WriteU32(1);
    WriteRecord(out, kind, variant, false, keys);
    // The count of particle tracks has to be written even when it is 0, or the reader would take
    // the texture name for it.
    out.WriteU32(0);
}

TEST(EmitterFile, ReadsAndRefusesDamagedFiles)
{
    // The same object is read into again by every damaged case below, so a failed read must also
    // drop what the good file left in it.
    cEmitterData data;
    auto good = EmitterFile([](cStream& out) { OneTrack(out, 9, 0, {{0.0F, {20}}, {2.0F, {20}}}); });
    cMemoryStream goodStream(good);
    ASSERT_TRUE(data.Read(goodStream));
    ASSERT_EQ(data.GetTrackSets().size(), 1U);
    EXPECT_FLOAT_EQ(data.GetTrackSets()[0]->GetDuration(), 2.0F);
    EXPECT_EQ(data.GetEmitterName(), "sparkle");
    EXPECT_TRUE(data.GetLoop());

    struct sCase
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<sCase> cases = {
        {"empty", {}},
        {"unknown kind", EmitterFile([](cStream& out) {
             // The round trip test below uses kind 20 and variant 8, so 21 and 9 are the first
             // values past them.
             OneTrack(out, 21, 0, {{0.0F, {1}}});
         })},
        {"negative kind", EmitterFile([](cStream& out) {
             OneTrack(out, -1, 0, {{0.0F, {1}}});
         })},
        {"unknown variant", EmitterFile([](cStream& out) {
             OneTrack(out, 6, 9, {{0.0F, {1}}});
         })},
        {"huge track count", EmitterFile([](cStream& out) { out.WriteU32(0xFFFFFFFF); })},
    };
    std::vector<std::uint8_t> hugeSets = good;
    // Byte 3 belongs to the set count at the start of the file. One set follows, so the enlarged
    // count has no data behind it and must be refused.
    hugeSets[3] = 0x7F;
    cases.push_back({"huge set count", hugeSets});
    std::vector<std::uint8_t> cut = good;
    // Everything before the flag reads well in this case, so the sets and the name already taken
    // in have to be discarded.
    cut.pop_back();
    cases.push_back({"loop flag missing", cut});
    for (const auto& c : cases) {
        cMemoryStream stream(c.bytes);
        EXPECT_FALSE(data.Read(stream)) << c.what;
        EXPECT_TRUE(data.GetTrackSets().empty()) << c.what;
        EXPECT_TRUE(data.GetEmitterName().empty()) << c.what;
    }
}

TEST(EmitterFile, ATrackWithoutKeysOrWithAnOddPairCountCostsOnlyItself)
{
    // The record counts include the bad tracks. The reader must still consume their bytes to find
    // the next record, even though it keeps nothing of them.
    auto bytes = EmitterFile([](cStream& out) {
        out.WriteU32(3);
        WriteRecord(out, 6, 0, false, {});                                       // mass, no keys
        WriteRecord(out, 10, 1, false, {{0.0F, {2}}, {0.0F, {4}}, {1.0F, {9}}}); // lifetime pair, one key over
        WriteRecord(out, 9, 0, false, {{0.0F, {20}}, {2.0F, {20}}});
        out.WriteU32(2);
        WriteRecord(out, 7, 6, true, {{0.0F, {30}}});
        WriteRecord(out, 7, 6, true, {});
    });
    cEmitterData data;
    cMemoryStream in(bytes);
    // The warnings are written while the file is read, so capturing has to start before Read.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(data.Read(in));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("kind 6, variant 0 has no keys: it contributes nothing"), std::string::npos) << log;
    EXPECT_NE(log.find("kind 10, variant 1 has an odd key count (3)"), std::string::npos) << log;
    EXPECT_NE(log.find("kind 7, variant 6 has no keys"), std::string::npos) << log;
    ASSERT_EQ(data.GetTrackSets().size(), 1U);
    const cTrackSet& set = *data.GetTrackSets()[0];
    // The track without keys is gone and the lifetime track moves up to index 0, with its complete
    // pair of two keys and without the third.
    ASSERT_EQ(set.GetEmitterTracks().size(), 2U);
    EXPECT_EQ(set.GetEmitterTracks()[0]->GetKeyCount(), 2U);
    EXPECT_FALSE(set.HasKind(6)) << "the mass keeps its default";
    EXPECT_EQ(set.GetAlternatives(7).size(), 1U) << "no place among the alternatives";
    EXPECT_FLOAT_EQ(set.GetDuration(), 2.0F);

    cEmitterInstance instance(&set);
    Step(instance, 0.1F, true);
    EXPECT_FLOAT_EQ(instance.state.mass, 1.0F);
    // The lifetime is a random mix of 2 and 4. The leftover key held 9, so a value above 4 would
    // show that it was used.
    EXPECT_GE(instance.state.lifetime, 2.0F) << "the whole pair (2 | 4)";
    EXPECT_LE(instance.state.lifetime, 4.0F);
}

TEST(EmitterFile, WriterRoundTrip)
{
    auto bytes = EmitterFile([](cStream& out) {
        out.WriteU32(2);
        WriteRecord(out, 0, 6, false, {{0.0F, {1, 2, 3}}});
        WriteRecord(out, 8, 8, true, {{0.0F, {1, 0, 0, 0}}, {0.0F, {1, 1, 1, 1}}});
        out.WriteU32(1);
        WriteRecord(out, 20, 3, false, {{0.5F, {4, 5, 6}}});
    });
    cEmitterData data;
    cMemoryStream in(bytes);
    ASSERT_TRUE(data.Read(in));
    cMemoryStream out;
    ASSERT_TRUE(cEmitterData::Write(out, {data.GetTrackSets()[0].get()}, "", "sparkle", true));
    // Comparing bytes also covers what the test does not ask for one by one: kinds, variants,
    // flags, key times and the order of the tracks.
    EXPECT_EQ(out.Detach(), bytes);
}

TEST(EmitterSet, LoopingSetWithoutTracksEmitsTheDefault)
{
    for (bool loop : {true, false}) {
        cEmitterData data;
        auto bytes = EmitterFile([](cStream& out) {
            // Both track counts are 0, so the duration is 0 as well. Without looping, the first
            // step is already past the end, and with no particles alive the set stops at once.
            out.WriteU32(0);
            out.WriteU32(0);
        });
        cMemoryStream in(bytes);
        ASSERT_TRUE(data.Read(in));
        cEmitterSet set(&data);
        set.loop = loop;
        set.position = cVector3d(3, 4, 5);
        set.Play();
        set.Update(0.1F, sColor{1, 0, 0, 1});
        if (!loop) {
            EXPECT_FALSE(set.active) << "ends in its first update";
            EXPECT_EQ(set.particleCount, 0U);
            continue;
        }
        EXPECT_EQ(set.particleCount, 0U) << "emission uses what the previous frame owed";
        // The first update owes 100 x 0.1 = 10, and this one emits them with the default lifetime
        // and size at the set's position.
        set.Update(0.1F, sColor{1, 0, 0, 1});
        ASSERT_EQ(set.particleCount, 10U);
        const sEmitterParticle& p = *set.instances[0]->particles[0];
        EXPECT_FLOAT_EQ(p.lifetime, 1.0F);
        EXPECT_EQ(p.spawnPoint, cVector3d(3, 4, 5));
        EXPECT_EQ(p.vertices[0].diffuse, 0xFFFF0000U) << "the object's colour";
        EXPECT_FLOAT_EQ(p.vertices[2].x - p.vertices[0].x, 100.0F);
        EXPECT_TRUE(set.active);
    }
}

TEST(EmitterSet, NonLoopingSetEndsWhenItsLastParticleDies)
{
    auto bytes = EmitterFile([](cStream& out) { OneTrack(out, 6, 0, {{0.0F, {1}}, {0.5F, {1}}}); }, "", false);
    cEmitterData data;
    cMemoryStream in(bytes);
    ASSERT_TRUE(data.Read(in));
    cEmitterSet set(&data);
    set.loop = data.GetLoop();
    set.Play();
    int updates = 0;
    // The limit of 100 turns a set that does not end into a failed check instead of a hang.
    while (set.active && updates < 100) {
        set.Update(0.125F, kWhite);
        ++updates;
    }
    // Emits at 0.25 (owed 12.5 from the first frame) and 0.375; the last particles, lifetime 1, die in the
    // update that takes the clock to 1.25.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(set.particleCount, 0U);
    EXPECT_FLOAT_EQ(set.elapsed, 0.0F);
}

TEST(EmitterResource, ControllerBuildsASetFromTheNamedResource)
{
    cResourceManager::Instance();
    RegisterEmitterResource();
    qd7test::TempDir dir;
    const auto path = dir.Path() / "spark.emitter";
    auto bytes = EmitterFile([](cStream& out) { OneTrack(out, 9, 0, {{0.0F, {20}}, {2.0F, {20}}}); });
    qd7test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    cResource* resource =
        cResourceManager::Instance().CreateResourceByExtension("emitter", "spark", cResourceSource(path.string()));
    ASSERT_NE(dynamic_cast<cEmitterResource*>(resource), nullptr);
    // Registering makes the resource findable by its name, which is how SetEmitter reaches it
    // below.
    resource->Register();
    {
        cEmitterController controller(nullptr);
        controller.SetEmitter("spark");
        ASSERT_NE(controller.GetEmitter(), nullptr);
        EXPECT_TRUE(controller.GetEmitter()->loop);
        EXPECT_FLOAT_EQ(controller.GetEmitter()->duration, 2.0F);
        EXPECT_EQ(resource->GetRefCount(), 1);
        // A name that is not found still gives up the set held before, so the count falls to 0 and
        // the data is unloaded.
        controller.SetEmitter("missing");
        EXPECT_EQ(controller.GetEmitter(), nullptr);
        EXPECT_EQ(resource->GetRefCount(), 0);
        EXPECT_EQ(static_cast<cEmitterResource*>(resource)->GetData(), nullptr) << "unloaded with its last reference";
        // The data is gone by now, so this has to load the file from disk a second time. The
        // controller's end then releases it again, which the damaged file below relies on: data
        // still in memory would hide the change.
        controller.SetEmitter("spark");
        EXPECT_EQ(controller.GetEmitter()->instances.size(), 1U) << "read again";
    }
    // A damaged file gives no data, so no set.
    qd7test::WriteFile(path, "\x01");
    {
        cEmitterController controller(nullptr);
        controller.SetEmitter("spark");
        EXPECT_EQ(controller.GetEmitter(), nullptr);
    }
    // Both controllers have gone out of scope and hold no reference. The resource leaves the
    // manager before it is deleted, so its name cannot lead to freed memory.
    resource->Unregister();
    delete resource;
}

} // namespace
