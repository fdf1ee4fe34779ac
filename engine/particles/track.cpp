/*
 * Moves track keys between streams and memory in two layouts, and blends colours. The stored
 * layout goes through the ReadKeys and WriteKeys templates, which pick the matching ReadValue or
 * WriteValue overload by value type; the public overloads only forward to them. The interchange
 * layout is converted on import into the same key vectors, with vector tracks rebuilt from three
 * separate float curves. Reading fills a local vector first, whereas importing clears the caller's
 * keys at the start, so a failed import does not keep the old ones.
 */
#include "engine/particles/track.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/graphics/graphics.h"

#include <cmath>
#include <type_traits>

sColor LerpValue(float m, const sColor& a, const sColor& b)
{
    std::uint32_t packed =
        PackColor(LerpValue(m, a.a, b.a), LerpValue(m, a.r, b.r), LerpValue(m, a.g, b.g), LerpValue(m, a.b, b.b));
    sColor out;
    out.SetArgb(packed);
    return out;
}

namespace {

bool ReadValue(cStream& stream, float& value)
{
    return stream.ReadF32(value);
}

bool ReadValue(cStream& stream, cVector3d& value)
{
    // The chain fixes the stored order x, y, z and stops at the first failed read. A half-filled
    // value never leaves ReadKeys, which returns before handing over its local vector.
    return stream.ReadF32(value.x) && stream.ReadF32(value.y) && stream.ReadF32(value.z);
}

// Stored alpha, red, green, blue.
bool ReadValue(cStream& stream, sColor& value)
{
    return stream.ReadF32(value.a) && stream.ReadF32(value.r) && stream.ReadF32(value.g) && stream.ReadF32(value.b);
}

bool WriteValue(cStream& stream, float value)
{
    return stream.WriteF32(value);
}

bool WriteValue(cStream& stream, const cVector3d& value)
{
    return stream.WriteF32(value.x) && stream.WriteF32(value.y) && stream.WriteF32(value.z);
}

bool WriteValue(cStream& stream, const sColor& value)
{
    return stream.WriteF32(value.a) && stream.WriteF32(value.r) && stream.WriteF32(value.g) && stream.WriteF32(value.b);
}

// Floats stored per value: 1, 3 or 4. With the time in front, a key takes 8, 16 or 20 bytes, the
// size ReadKeys passes to ReadCount. It has to match what ReadValue consumes.
template <class T>
constexpr std::size_t kStoredValueSize = sizeof(float) * (std::is_same_v<T, float>       ? 1
                                                          : std::is_same_v<T, cVector3d> ? 3
                                                                                         : 4);

template <class T>
bool ReadKeys(cStream& stream, std::vector<sTrackData<T>>& keys, int kind, int variant)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(float) + kStoredValueSize<T>)) {
        return false;
    }
    std::vector<sTrackData<T>> read(count);
    for (auto& key : read) {
        if (!stream.ReadF32(key.time) || !ReadValue(stream, key.value)) {
            return false;
        }
    }
    // A damaged track costs only itself: the evaluations read whole pairs, so an unpaired last key is left out.
    if (count == 0) {
        LOG_WARNING("Emitter track of kind %d, variant %d has no keys: it contributes nothing\n", kind, variant);
    } else if (IsPairVariant(variant) && count % 2 != 0) {
        // Five keys become four, and a single key becomes none. Past the end EvaluatePair mixes
        // the last two keys, which are a lower and an upper of the same pair only when the count
        // is even.
        read.pop_back();
        if (read.empty()) {
            LOG_WARNING("Emitter track of kind %d, variant %d has one key and no pair: it contributes nothing\n", kind,
                        variant);
        } else {
            LOG_WARNING("Emitter track of kind %d, variant %d has an odd key count (%u): its unpaired last key is "
                        "left out\n",
                        kind, variant, count);
        }
    }
    keys = std::move(read);
    return true;
}

template <class T>
bool WriteKeys(cStream& stream, const std::vector<sTrackData<T>>& keys)
{
    if (!stream.WriteU32(static_cast<std::uint32_t>(keys.size()))) {
        return false;
    }
    for (const auto& key : keys) {
        // The time goes before the value, as ReadKeys expects, although sTrackData declares them
        // the other way round.
        if (!stream.WriteF32(key.time) || !WriteValue(stream, key.value)) {
            return false;
        }
    }
    return true;
}

// A float curve of the interchange layout: count, then time and value per key.
bool ReadFloatCurve(cStream& stream, std::vector<sTrackData<float>>& keys)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 2 * sizeof(float))) {
        return false;
    }
    keys.assign(count, {});
    for (auto& key : keys) {
        if (!stream.ReadF32(key.time) || !stream.ReadF32(key.value)) {
            return false;
        }
    }
    return true;
}

// Keys 0, 2, 4, ... (half 0) or 1, 3, 5, ... (half 1) of a curve.
std::vector<sTrackData<float>> HalfOf(const std::vector<sTrackData<float>>& keys, std::size_t half)
{
    std::vector<sTrackData<float>> out;
    // Of five keys, half 0 takes 0, 2 and 4 and half 1 takes 1 and 3. A curve with one key has an
    // empty half 1, which EvaluateCurve turns into 0.
    for (std::size_t i = half; i < keys.size(); i += 2) {
        out.push_back(keys[i]);
    }
    return out;
}

} // namespace

bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<float>>& keys, int kind, int variant)
{
    return ReadKeys(stream, keys, kind, variant);
}
bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<cVector3d>>& keys, int kind, int variant)
{
    return ReadKeys(stream, keys, kind, variant);
}
bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<sColor>>& keys, int kind, int variant)
{
    return ReadKeys(stream, keys, kind, variant);
}
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<float>>& keys)
{
    return WriteKeys(stream, keys);
}
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<cVector3d>>& keys)
{
    return WriteKeys(stream, keys);
}
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<sColor>>& keys)
{
    return WriteKeys(stream, keys);
}

bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<float>>& keys, int kind, int /*variant*/)
{
    keys.clear();
    if (!ReadFloatCurve(stream, keys)) {
        return false;
    }
    // These kinds are the angle, the angular velocity and the angular acceleration. The factor is
    // pi / 180, so 90 becomes about 1.5708 radians.
    if (kind == 3 || kind == 4 || kind == 5) {
        for (auto& key : keys) {
            key.value *= 0.017453292F;
        }
    }
    return true;
}

bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<sColor>>& keys, int /*kind*/, int /*variant*/)
{
    keys.clear();
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 2 * sizeof(std::uint32_t))) {
        return false;
    }
    keys.assign(count, {});
    for (auto& key : keys) {
        std::uint32_t packed = 0;
        if (!stream.ReadF32(key.time) || !stream.ReadU32(packed)) {
            return false;
        }
        key.value.SetArgb(packed);
    }
    return true;
}

bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<cVector3d>>& keys, int /*kind*/, int variant)
{
    keys.clear();
    std::vector<sTrackData<float>> x;
    std::vector<sTrackData<float>> y;
    std::vector<sTrackData<float>> z;
    if (!ReadFloatCurve(stream, x) || !ReadFloatCurve(stream, y) || !ReadFloatCurve(stream, z)) {
        return false;
    }
    std::vector<float> times;
    // The axes may be keyed at different times, so the result gets a key at every time found on
    // any axis, and EvaluateCurve fills in the axes without one there. With x keyed at 0 and 1, y
    // at 0.5 and z at 0, the times are 0, 0.5 and 1, and x at 0.5 is halfway between its keys.
    for (const auto* curve : {&x, &y, &z}) {
        for (const auto& key : *curve) {
            times.push_back(key.time);
        }
    }
    // The sort is needed twice: the loop below compares only with the last kept time, and the
    // binary search in UpperKey needs ascending keys. Comparing with the kept time stops close
    // times from chaining: of 0, 0.000006 and 0.000012 the second is dropped and the third stays.
    std::sort(times.begin(), times.end());
    std::vector<float> kept;
    for (float t : times) {
        if (kept.empty() || std::fabs(t - kept.back()) >= 0.00001F) {
            kept.push_back(t);
        }
    }
    // Single-curve variants (0, 3, 6) take one key per time; the pair variants a lower and an upper key.
    if (!IsPairVariant(variant)) {
        for (float t : kept) {
            keys.push_back({{EvaluateCurve(x, t), EvaluateCurve(y, t), EvaluateCurve(z, t)}, t});
        }
        return true;
    }
    // Indexed by axis, then lower or upper. Each half is evaluated as a curve of its own, since
    // interpolating the interleaved keys would blend a lower value into an upper one.
    const std::vector<sTrackData<float>> halves[3][2] = {
        {HalfOf(x, 0), HalfOf(x, 1)}, {HalfOf(y, 0), HalfOf(y, 1)}, {HalfOf(z, 0), HalfOf(z, 1)}};
    for (float t : kept) {
        // Lower then upper at the same time gives the interleaving EvaluatePair reads, and an even
        // count. Two kept times yield four keys.
        for (std::size_t half = 0; half < 2; ++half) {
            keys.push_back({{EvaluateCurve(halves[0][half], t), EvaluateCurve(halves[1][half], t),
                             EvaluateCurve(halves[2][half], t)},
                            t});
        }
    }
    return true;
}
