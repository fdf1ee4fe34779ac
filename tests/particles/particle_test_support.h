#pragma once
// Tracks, track sets and emitter files built from key values in tests.

#include "engine/foundation/io/stream.h"
#include "engine/particles/track_factory.h"
#include "engine/particles/track_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace particles_test {

// One key as stored: time, then the value's floats (1, 3, or 4 in the order alpha, red, green, blue).
struct sKey
{
    float time;
    std::vector<float> value;
};

inline void WriteKeys(cStream& out, const std::vector<sKey>& keys)
{
    out.WriteU32(static_cast<std::uint32_t>(keys.size()));
    for (const auto& key : keys) {
        out.WriteF32(key.time);
        for (float f : key.value) {
            out.WriteF32(f);
        }
    }
}

inline void WriteRecord(cStream& out, int kind, int variant, bool flag, const std::vector<sKey>& keys)
{
    out.WriteI32(kind);
    out.WriteI32(variant);
    out.WriteU8(flag ? 1 : 0);
    WriteKeys(out, keys);
}

// A loaded track of the pair; fails the test when the factory or the keys refuse it.
inline std::unique_ptr<cTrackBase> MakeTrack(int variant, int kind, const std::vector<sKey>& keys, bool flag = false)
{
    auto track = cTrackFactory::Instance().Create(variant, kind, flag);
    EXPECT_NE(track, nullptr);
    if (!track) {
        return nullptr;
    }
    cMemoryStream stream;
    WriteKeys(stream, keys);
    stream.Seek(0, cStream::kSeekBegin);
    EXPECT_TRUE(track->Load(stream));
    return track;
}

} // namespace particles_test
