/*
 * Checks emitter tracks from the bare key arithmetic up to whole records. The first tests call the
 * evaluation functions on plain key vectors, for single curves, for pairs of curves mixed by a
 * factor, and for impulses that fire in a time window. The later ones create tracks through
 * cTrackFactory, fill them by Load or Import from a memory stream that must first be rewound to
 * its start, and compare what Save writes. Key order differs between the layers: sTrackData puts
 * the value before the time, while streams and sKey put the time first.
 */
#include "particle_test_support.h"

#include "engine/foundation/math/random.h"
#include "engine/particles/emitter_set.h"
#include "engine/particles/track.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace particles_test;

namespace {

struct sCase
{
    const char* what;
    float x;
    float expected;
};

TEST(TrackEvaluation, FloatCurve)
{
    // Value first, then time: 10 at time 1 and 30 at time 3, so x = 2 lies halfway and gives 20.
    // Outside the keys the nearest end value holds.
    const std::vector<sTrackData<float>> keys = {{0.0F, 0.0F}, {10.0F, 1.0F}, {30.0F, 3.0F}};
    const sCase cases[] = {
        {"before the first key", -1.0F, 0.0F}, {"at the first key", 0.0F, 0.0F}, {"between", 0.5F, 5.0F},
        {"at an inner key", 1.0F, 10.0F},      {"second segment", 2.0F, 20.0F},  {"after the last key", 9.0F, 30.0F}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(EvaluateCurve(keys, c.x), c.expected) << c.what;
    }
    const std::vector<sTrackData<float>> one = {{7.0F, 2.0F}};
    for (float x : {-5.0F, 2.0F, 100.0F}) {
        EXPECT_FLOAT_EQ(EvaluateCurve(one, x), 7.0F);
    }
    // Without keys the result is 0, not a read from an empty vector.
    EXPECT_FLOAT_EQ(EvaluateCurve(std::vector<sTrackData<float>>{}, 1.0F), 0.0F);
}

TEST(TrackEvaluation, FloatPairs)
{
    // Two pairs: (0 | 10) at time 0 and (100 | 200) at time 1.
    const std::vector<sTrackData<float>> keys = {{0.0F, 0.0F}, {10.0F, 0.0F}, {100.0F, 1.0F}, {200.0F, 1.0F}};
    struct sPairCase
    {
        const char* what;
        float x, m, expected;
    };
    // Inside, the lower curve gives 50 and the upper 10 + 0.5 x 190 = 105, and m blends from one
    // to the other. Before the first pair the blend is between keys 0 and 200, giving 100, where
    // the first pair alone would have given 5. After the end the last pair is blended: 150.
    const sPairCase cases[] = {
        {"before the first pair: first key with the last", -1.0F, 0.5F, 100.0F},
        {"inside: lower and upper curves mixed", 0.5F, 0.0F, 50.0F},
        {"inside, upper", 0.5F, 1.0F, 105.0F},
        {"after the last pair", 2.0F, 0.5F, 150.0F},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(EvaluatePair(keys, c.x, c.m), c.expected) << c.what;
    }
    const std::vector<sTrackData<float>> single = {{2.0F, 0.0F}, {4.0F, 0.0F}};
    // With a single pair the time has no effect: 2 + 0.25 x (4 - 2) = 2.5.
    EXPECT_FLOAT_EQ(EvaluatePair(single, 9.0F, 0.25F), 2.5F);
}

TEST(TrackEvaluation, VectorCurve)
{
    const std::vector<sTrackData<cVector3d>> keys = {{{0, 0, 0}, 0.0F}, {{10, 0, 0}, 1.0F}};
    EXPECT_EQ(EvaluateCurve(keys, 0.5F), cVector3d(5, 0, 0));
    EXPECT_EQ(EvaluateCurve(keys, -1.0F), cVector3d(0, 0, 0));
    EXPECT_EQ(EvaluateCurve(keys, 2.0F), cVector3d(10, 0, 0));
    const std::vector<sTrackData<cVector3d>> one = {{{1, 2, 3}, 4.0F}};
    EXPECT_EQ(EvaluateCurve(one, 0.0F), cVector3d(1, 2, 3));
}

TEST(TrackEvaluation, ColourCurveIsQuantised)
{
    const std::vector<sTrackData<sColor>> keys = {{{1, 1, 1, 1}, 0.0F}, {{0, 0, 0, 0}, 1.0F}};
    sColor mid = EvaluateCurve(keys, 0.5F);
    // Each channel is cut to 8 bits on the way: 0.5 x 255 = 127.5 becomes 127, so the result is a
    // little under one half.
    EXPECT_FLOAT_EQ(mid.r, 127.0F / 255.0F);
    EXPECT_FLOAT_EQ(mid.a, 127.0F / 255.0F);
    EXPECT_EQ(EvaluateCurve(keys, 0.0F), (sColor{1, 1, 1, 1}));
    const std::vector<sTrackData<sColor>> one = {{{0.3F, 0.2F, 0.1F, 0.9F}, 0.0F}};
    // A lone key is returned as it stands, without the 8-bit step, which would have turned 0.3
    // into 76 / 255.
    EXPECT_EQ(EvaluateCurve(one, 5.0F), (sColor{0.3F, 0.2F, 0.1F, 0.9F}));
}

TEST(TrackEvaluation, ImpulsesFireOncePerKey)
{
    // The arguments are the current time and the step, and the window runs from time - step, left
    // out, to time, included. Back-to-back windows therefore share no key. At 0.6 with step 0.2
    // both 0.5 and 0.55 fall inside and only the value 20 is reported; with step 0.05 the key at
    // 0.55 sits on the open end and is missed.
    const std::vector<sTrackData<float>> keys = {{5.0F, 0.0F}, {20.0F, 0.5F}, {30.0F, 0.55F}};
    float value = 0.0F;
    EXPECT_FALSE(FindImpulse(keys, 0.1F, 0.1F, value)) << "a key at 0 never fires";
    EXPECT_FALSE(FindImpulse(keys, 0.4F, 0.1F, value));
    ASSERT_TRUE(FindImpulse(keys, 0.6F, 0.2F, value)) << "two keys in one window: the earlier";
    EXPECT_FLOAT_EQ(value, 20.0F);
    ASSERT_TRUE(FindImpulse(keys, 0.5F, 0.1F, value)) << "the window is closed at its upper end";
    EXPECT_FALSE(FindImpulse(keys, 0.6F, 0.05F, value));

    const std::vector<sTrackData<float>> pairs = {{10.0F, 0.5F}, {30.0F, 0.5F}};
    ASSERT_TRUE(FindImpulsePair(pairs, 0.5F, 0.1F, 0.5F, value));
    // Both keys of the pair share the time 0.5, and the factor 0.5 blends 10 and 30 into 20.
    EXPECT_FLOAT_EQ(value, 20.0F);
}

TEST(TrackEvaluation, Duration)
{
    EXPECT_FLOAT_EQ(KeysDuration(std::vector<sTrackData<float>>{}), 0.0F);
    // The largest time counts, not that of the last key, so the order of the keys does not matter.
    EXPECT_FLOAT_EQ(KeysDuration(std::vector<sTrackData<float>>{{0, 0.0F}, {0, 2.5F}, {0, 1.0F}}), 2.5F);
}

TEST(TrackFactory, EveryPairMakesItsClass)
{
    cTrackFactory& factory = cTrackFactory::Instance();
    for (int variant = 0; variant < kTrackVariantCount; ++variant) {
        for (int kind = 0; kind < kTrackKindCount; ++kind) {
            // Create takes the variant before the kind. Alternating the flag with the kind shows
            // that it is passed through, both set and clear.
            auto track = factory.Create(variant, kind, kind % 2 == 0);
            ASSERT_NE(track, nullptr) << variant << "," << kind;
            EXPECT_EQ(track->GetKind(), kind);
            EXPECT_EQ(track->GetVariant(), variant);
            EXPECT_EQ(track->GetFlag(), kind % 2 == 0);
            EXPECT_EQ(track->GetListIndex(), -1);
            EXPECT_EQ(track->GetRandomSlot(), 0);
            EXPECT_EQ(track->GetKeyCount(), 0U);
        }
    }
    // A variant or kind outside its range, negative ones included, yields null, so callers have to
    // check the result.
    for (auto [variant, kind] : {std::pair{9, 0}, {0, 21}, {0, -1}, {-1, 0}, {100, 100}}) {
        EXPECT_EQ(factory.Create(variant, kind, false), nullptr) << variant << "," << kind;
    }
}

// The keys a track holds, as Save writes them: per key the time, then the value's floats.
std::vector<float> SavedKeys(const cTrackBase& track)
{
    cMemoryStream saved;
    EXPECT_TRUE(track.Save(saved));
    saved.Seek(0, cStream::kSeekBegin);
    std::uint32_t count = 0;
    EXPECT_TRUE(saved.ReadU32(count));
    std::vector<float> floats;
    float f = 0.0F;
    // Reads to the end of the stream instead of trusting the count, so surplus floats would show
    // up in the comparison.
    while (saved.ReadF32(f)) {
        floats.push_back(f);
    }
    return floats;
}

TEST(TrackLoad, DamagedRecordsKeepWhatTheyCanAndSaySo)
{
    struct sLoadCase
    {
        const char* what;
        int variant, kind;
        std::vector<sKey> keys;
        std::vector<float> kept; // as saved
        const char* logged;      // nullptr: nothing
    };
    // In variants 1, 4 and 7 keys count in twos, so a leftover key is dropped: three keys keep the
    // first two, and one key keeps none. Variant 0 has single keys and takes three as they are.
    // Dropping keys is still a successful load and shows only in the log.
    const std::vector<sLoadCase> cases = {
        {"no keys", 0, 6, {}, {}, "kind 6, variant 0 has no keys: it contributes nothing"},
        {"odd pair count: the unpaired last key goes",
         1,
         6,
         {{0, {1}}, {0, {2}}, {1, {3}}},
         {0, 1, 0, 2},
         "kind 6, variant 1 has an odd key count (3)"},
        {"one key of a pair track", 4, 6, {{0, {1}}}, {}, "kind 6, variant 4 has one key and no pair"},
        {"single-curve odd count", 0, 6, {{0, {1}}, {0, {2}}, {1, {3}}}, {0, 1, 0, 2, 1, 3}, nullptr},
        {"whole pairs", 7, 6, {{0, {1}}, {0, {2}}}, {0, 1, 0, 2}, nullptr},
        {"colour", 0, 8, {{0, {1, 0.5F, 0.25F, 0.125F}}}, {0, 1, 0.5F, 0.25F, 0.125F}, nullptr},
    };
    for (const auto& c : cases) {
        auto track = cTrackFactory::Instance().Create(c.variant, c.kind, false);
        cMemoryStream stream;
        WriteKeys(stream, c.keys);
        stream.Seek(0, cStream::kSeekBegin);
        // The capture encloses Load alone, so a message from creating or saving a track cannot be
        // mistaken for one about its keys.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(track->Load(stream)) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SavedKeys(*track), c.kept) << c.what;
        if (c.logged != nullptr) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        } else {
            EXPECT_EQ(log.find("Emitter track"), std::string::npos) << c.what << ": " << log;
        }
    }
    // A count larger than the bytes left is refused before anything is reserved; so is a key cut short.
    auto track = cTrackFactory::Instance().Create(0, 0, false);
    cMemoryStream huge;
    huge.WriteU32(0x40000000);
    huge.Seek(0, cStream::kSeekBegin);
    EXPECT_FALSE(track->Load(huge));
    cMemoryStream cut;
    WriteKeys(cut, {{0, {1, 2, 3}}});
    // One vector key takes 16 bytes, a time and three floats; after the cut only 15 follow the
    // count.
    cut.SetSize(cut.GetSize() - 1);
    cut.Seek(0, cStream::kSeekBegin);
    EXPECT_FALSE(track->Load(cut));
}

TEST(TrackLoad, SaveWritesTheLoadLayout)
{
    auto track = MakeTrack(0, 8, {{0.0F, {1, 0.5F, 0.25F, 0.125F}}, {2.0F, {0, 0, 0, 1}}});
    cMemoryStream first;
    WriteKeys(first, {{0.0F, {1, 0.5F, 0.25F, 0.125F}}, {2.0F, {0, 0, 0, 1}}});
    cMemoryStream saved;
    ASSERT_TRUE(track->Save(saved));
    // The sizes have to match before memcmp, which reads the same number of bytes from both
    // buffers.
    ASSERT_EQ(saved.GetSize(), first.GetSize());
    EXPECT_EQ(0, std::memcmp(saved.GetData(), first.GetData(), static_cast<std::size_t>(first.GetSize())));
}

// The interchange layout of a float curve: count, then time and value per key.
void WriteCurve(cStream& out, const std::vector<std::pair<float, float>>& curve)
{
    out.WriteU32(static_cast<std::uint32_t>(curve.size()));
    for (auto [t, v] : curve) {
        out.WriteF32(t);
        out.WriteF32(v);
    }
}

TEST(TrackImport, KeysFromTheInterchangeLayout)
{
    // Vectors: X keys at 0 and 1, Y one key at 0.5, Z none; one key per time, each component its own curve.
    auto vector = cTrackFactory::Instance().Create(0, 0, false);
    cMemoryStream in;
    WriteCurve(in, {{0.0F, 0.0F}, {1.0F, 10.0F}});
    WriteCurve(in, {{0.5F, 3.0F}});
    WriteCurve(in, {});
    in.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(vector->Import(in));
    // The key times are the union 0, 0.5 and 1. At 0.5 X is interpolated to 5, Y keeps its single
    // value 3 throughout, and the empty Z gives 0. Each row is time, x, y, z.
    EXPECT_EQ(SavedKeys(*vector), (std::vector<float>{0, 0, 3, 0, 0.5F, 5, 3, 0, 1, 10, 3, 0}));

    // Angles arrive in degrees.
    auto angle = cTrackFactory::Instance().Create(0, 3, false);
    cMemoryStream degrees;
    WriteCurve(degrees, {{0.0F, 180.0F}, {2.0F, -90.0F}});
    degrees.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(angle->Import(degrees));
    const std::vector<float> radians = SavedKeys(*angle);
    ASSERT_EQ(radians.size(), 4U);
    // Odd places hold the values, even ones the times, which are not converted.
    EXPECT_FLOAT_EQ(radians[1], 3.1415927F);
    EXPECT_FLOAT_EQ(radians[3], -1.5707964F);
    // Other float kinds keep their values.
    auto mass = cTrackFactory::Instance().Create(0, 6, false);
    cMemoryStream plain;
    WriteCurve(plain, {{0.0F, 180.0F}});
    plain.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(mass->Import(plain));
    EXPECT_EQ(SavedKeys(*mass), (std::vector<float>{0, 180}));

    // Colours arrive packed: alpha in the top byte, then red, green, blue; saved as alpha, red, green, blue.
    auto colour = cTrackFactory::Instance().Create(6, 8, false);
    cMemoryStream packed;
    packed.WriteU32(2);
    packed.WriteF32(0.0F);
    packed.WriteU32(0x80FF4000U);
    packed.WriteF32(1.0F);
    // Four different bytes, so that two swapped channels would show; above, 0x80 is alpha 128 /
    // 255 and 0x40 is green 64 / 255.
    packed.WriteU32(0x01020304U);
    packed.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(colour->Import(packed));
    EXPECT_EQ(SavedKeys(*colour), (std::vector<float>{0, 128 / 255.0F, 1, 64 / 255.0F, 0, 1, 1 / 255.0F, 2 / 255.0F,
                                                      3 / 255.0F, 4 / 255.0F}));
}

} // namespace
