#pragma once
// Keyed curves of one value type that write one quantity of an emitter instance or of its particles every
// frame, and the evaluations they share. Keys stay in file order and are expected to ascend in time.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/vector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class cEmitterInstance;
class cStream;

template <class T>
struct sTrackData
{
    T value{};
    float time = 0.0F;
};

// Variants 1, 2, 4, 5, 7 and 8 keep two keys per time (lower, upper).
constexpr bool IsPairVariant(int variant)
{
    return variant == 1 || variant == 2 || variant == 4 || variant == 5 || variant == 7 || variant == 8;
}

class cTrackBase
{
public:
    cTrackBase(int kind, int variant, bool flag) : m_kind(kind), m_variant(variant), m_flag(flag) {}
    virtual ~cTrackBase() = default;
    cTrackBase(const cTrackBase&) = delete;
    cTrackBase& operator=(const cTrackBase&) = delete;

    virtual void Apply(cEmitterInstance& instance) = 0;
    // The key part of a track record; false when the stream ends early. A pair track with an odd count keeps
    // its whole pairs. A track left without keys contributes nothing; either is logged.
    virtual bool Load(cStream& stream) = 0;
    virtual bool Save(cStream& stream) const = 0;
    // The interchange layout; false when the stream ends early.
    virtual bool Import(cStream& stream) = 0;
    // The largest key time; 0 without keys.
    virtual float GetDuration() const = 0;
    virtual std::size_t GetKeyCount() const = 0;

    int GetKind() const { return m_kind; }
    int GetVariant() const { return m_variant; }
    bool GetFlag() const { return m_flag; }
    int GetRandomSlot() const { return m_randomSlot; }
    void SetRandomSlot(int slot) { m_randomSlot = slot; }
    int GetListIndex() const { return m_listIndex; }
    void SetListIndex(int index) { m_listIndex = index; }

private:
    int m_randomSlot = 0;
    int m_listIndex = -1;
    int m_kind;
    int m_variant;
    bool m_flag;
};

// a + m (b - a) per component. Colours are interpolated as floats, packed to ARGB bytes and unpacked, so
// every interpolated colour holds 8-bit channels.
inline float LerpValue(float m, float a, float b)
{
    return a + m * (b - a);
}
inline cVector3d LerpValue(float m, const cVector3d& a, const cVector3d& b)
{
    return a + (b - a) * m;
}
sColor LerpValue(float m, const sColor& a, const sColor& b);

// The index of the first key from first on whose time is greater than x (binary search).
template <class T>
std::size_t UpperKey(const std::vector<sTrackData<T>>& keys, float x, std::size_t first = 0)
{
    auto found = std::upper_bound(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.end(), x,
                                  [](float value, const sTrackData<T>& key) { return value < key.time; });
    return static_cast<std::size_t>(found - keys.begin());
}

// Holds the first value before the first key and the last after the last key; linear between.
template <class T>
T EvaluateCurve(const std::vector<sTrackData<T>>& keys, float x)
{
    if (keys.empty()) {
        return T{};
    }
    if (keys.size() == 1) {
        return keys[0].value;
    }
    std::size_t u = UpperKey(keys, x);
    if (u == keys.size()) {
        return keys.back().value;
    }
    if (u == 0) {
        return keys.front().value;
    }
    const sTrackData<T>& before = keys[u - 1];
    float f = (x - before.time) / (keys[u].time - before.time);
    return LerpValue(f, before.value, keys[u].value);
}

// Interleaved pairs (lower, upper, ...), mixed by m. Before the first pair the first key is mixed with the
// last one.
template <class T>
T EvaluatePair(const std::vector<sTrackData<T>>& keys, float x, float m)
{
    const std::size_t n = keys.size();
    if (n < 2) {
        return n == 1 ? keys[0].value : T{};
    }
    if (n == 2) {
        return LerpValue(m, keys[0].value, keys[1].value);
    }
    std::size_t u = UpperKey(keys, x);
    if (u >= n - 1) {
        return LerpValue(m, keys[n - 2].value, keys[n - 1].value);
    }
    if (u <= 1) {
        return LerpValue(m, keys[0].value, keys[n - 1].value);
    }
    float f = (x - keys[u - 1].time) / (keys[u].time - keys[u - 1].time);
    T lower = LerpValue(f, keys[u - 2].value, keys[u].value);
    T upper = LerpValue(f, keys[u - 1].value, keys[u + 1].value);
    return LerpValue(m, lower, upper);
}

// The first key in the window (t - dt, t]; only one fires per frame.
template <class T>
bool FindImpulseKey(const std::vector<sTrackData<T>>& keys, float t, float dt, std::size_t& index)
{
    std::size_t r = UpperKey(keys, t - dt);
    if (r == keys.size() || UpperKey(keys, t, r) == r) {
        return false;
    }
    index = r;
    return true;
}

template <class T>
bool FindImpulse(const std::vector<sTrackData<T>>& keys, float t, float dt, T& value)
{
    std::size_t r = 0;
    if (!FindImpulseKey(keys, t, dt, r)) {
        return false;
    }
    value = keys[r].value;
    return true;
}

template <class T>
bool FindImpulsePair(const std::vector<sTrackData<T>>& keys, float t, float dt, float m, T& value)
{
    std::size_t r = 0;
    if (!FindImpulseKey(keys, t, dt, r) || r + 1 >= keys.size()) {
        return false;
    }
    value = LerpValue(m, keys[r].value, keys[r + 1].value);
    return true;
}

template <class T>
float KeysDuration(const std::vector<sTrackData<T>>& keys)
{
    float duration = keys.empty() ? 0.0F : keys.front().time;
    for (const auto& key : keys) {
        duration = std::max(duration, key.time);
    }
    return duration;
}

// The key parts, one body per value type. Reading replaces the keys only when the whole part is there; the
// kind and variant name the track in the log.
bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<float>>& keys, int kind, int variant);
bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<cVector3d>>& keys, int kind, int variant);
bool ReadTrackKeys(cStream& stream, std::vector<sTrackData<sColor>>& keys, int kind, int variant);
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<float>>& keys);
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<cVector3d>>& keys);
bool WriteTrackKeys(cStream& stream, const std::vector<sTrackData<sColor>>& keys);
// The interchange layout: angle kinds arrive in degrees, colours packed, vectors as three float curves.
bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<float>>& keys, int kind, int variant);
bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<cVector3d>>& keys, int kind, int variant);
bool ImportTrackKeys(cStream& stream, std::vector<sTrackData<sColor>>& keys, int kind, int variant);
