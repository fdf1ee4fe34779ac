/*
 * Evaluates a track's keys each time it is applied and hands the result to a functor fixed at
 * compile time by the kind. Variants 0 to 2 sample at the instance's time, 3 to 5 fire single keys
 * as that time passes them, and 6 to 8 sample at each particle's fraction of life. Within each
 * group the first uses one curve, the second mixes pairs by a random slot and the third by a fresh
 * draw. Both the order of tracks and the number of draws therefore affect the outcome.
 */
#pragma once
// The track classes: one template over variant, kind, key storage and the functor that writes the kind's
// quantity. Only the factory names them.

#include "engine/foundation/math/random.h"
#include "engine/particles/emitter_set.h"
#include "engine/particles/track.h"

#include <type_traits>

namespace track_functors {

// Writes into the instance's state for variants 0-5 and into each matching particle for variants 6-8.
template <class Derived, class T>
struct sFieldFunctor
{
    using Value = T;
    // Tells ApplyToParticles whether to evaluate and write at all; the instance-only functors set
    // it to false.
    static constexpr bool kParticles = true;
    static void WriteInstance(cEmitterInstance& instance, const T& value, bool /*impulse*/)
    {
        // The state is passed as an sEmitterParticle, so one Write serves both the instance and
        // its particles. The impulse flag is ignored here: the value is applied whole, without
        // scaling by the step.
        Derived::Write(instance.state, value);
    }
};

// Adds instead of assigning, so tracks that write the same field sum up: 2 from one and 3 from
// another raise it by 5.
#define QD7_ADDING_VECTOR(name, field)                                                                                 \
    struct name : sFieldFunctor<name, cVector3d>                                                                       \
    {                                                                                                                  \
        static void Write(sEmitterParticle& p, const cVector3d& v) { p.field = p.field + v; }                          \
    };
// The field is pasted in as tokens, which is why a member path such as position.x works as well as
// a plain name.
#define QD7_ADDING_FLOAT(name, field)                                                                                  \
    struct name : sFieldFunctor<name, float>                                                                           \
    {                                                                                                                  \
        static void Write(sEmitterParticle& p, float v) { p.field += v; }                                              \
    };

QD7_ADDING_VECTOR(sPositionFunctor, position)
QD7_ADDING_VECTOR(sVelocityFunctor, velocity)
QD7_ADDING_VECTOR(sAccelerationFunctor, acceleration)
QD7_ADDING_FLOAT(sAngleFunctor, angle)
QD7_ADDING_FLOAT(sAngularVelocityFunctor, angularVelocity)
QD7_ADDING_FLOAT(sAngularAccelerationFunctor, angularAcceleration)
QD7_ADDING_FLOAT(sMassFunctor, mass)
QD7_ADDING_FLOAT(sScaleFunctor, scale)
QD7_ADDING_FLOAT(sPositionXFunctor, position.x)
QD7_ADDING_FLOAT(sPositionYFunctor, position.y)
QD7_ADDING_FLOAT(sPositionZFunctor, position.z)
QD7_ADDING_FLOAT(sVelocityXFunctor, velocity.x)
QD7_ADDING_FLOAT(sVelocityYFunctor, velocity.y)
QD7_ADDING_FLOAT(sVelocityZFunctor, velocity.z)
QD7_ADDING_FLOAT(sAccelerationXFunctor, acceleration.x)
QD7_ADDING_FLOAT(sAccelerationYFunctor, acceleration.y)
QD7_ADDING_FLOAT(sAccelerationZFunctor, acceleration.z)
#undef QD7_ADDING_VECTOR
#undef QD7_ADDING_FLOAT

struct sColorFunctor : sFieldFunctor<sColorFunctor, sColor>
{
    // Replaces the colour, so the last track applied wins.
    static void Write(sEmitterParticle& p, const sColor& v) { p.color = v; }
};

// The instance-only kinds: nothing for particles.
struct sEmitFunctor
{
    using Value = float;
    static constexpr bool kParticles = false;
    static void WriteInstance(cEmitterInstance& instance, float value, bool impulse)
    {
        // A sampled value is a rate and is scaled by the step: 50 with a step of 0.02 adds 1. A
        // fired key is an amount, so 50 adds 50 at once.
        instance.accumulator += impulse ? value : value * instance.step;
    }
    static void Write(sEmitterParticle& /*p*/, float /*v*/) {}
};

struct sLifeTimeFunctor
{
    using Value = float;
    static constexpr bool kParticles = false;
    static void WriteInstance(cEmitterInstance& instance, float value, bool /*impulse*/)
    {
        // Assigned, not summed: a later lifetime track overrides an earlier one.
        instance.state.lifetime = value;
    }
    static void Write(sEmitterParticle& /*p*/, float /*v*/) {}
};

struct sBoundingBoxFunctor
{
    using Value = cVector3d;
    static constexpr bool kParticles = false;
    static void WriteInstance(cEmitterInstance& instance, const cVector3d& value, bool /*impulse*/)
    {
        instance.SetEmissionBox(value);
    }
    static void Write(sEmitterParticle& /*p*/, const cVector3d& /*v*/) {}
};

// Declared without a body, so a kind that has no entry below fails to compile.
template <int Kind>
struct sKindFunctor;
#define QD7_KIND(kind, functor)                                                                                        \
    template <>                                                                                                        \
    struct sKindFunctor<kind>                                                                                          \
    {                                                                                                                  \
        using Type = functor;                                                                                          \
    };
// The numbers are shared with other code: ImportTrackKeys converts kinds 3, 4 and 5 from degrees,
// and particles index their chosen tracks by kind. Renumbering here alone would break both.
QD7_KIND(0, sPositionFunctor)
QD7_KIND(1, sVelocityFunctor)
QD7_KIND(2, sAccelerationFunctor)
QD7_KIND(3, sAngleFunctor)
QD7_KIND(4, sAngularVelocityFunctor)
QD7_KIND(5, sAngularAccelerationFunctor)
QD7_KIND(6, sMassFunctor)
QD7_KIND(7, sScaleFunctor)
QD7_KIND(8, sColorFunctor)
QD7_KIND(9, sEmitFunctor)
QD7_KIND(10, sLifeTimeFunctor)
QD7_KIND(11, sPositionXFunctor)
QD7_KIND(12, sPositionYFunctor)
QD7_KIND(13, sPositionZFunctor)
QD7_KIND(14, sVelocityXFunctor)
QD7_KIND(15, sVelocityYFunctor)
QD7_KIND(16, sVelocityZFunctor)
QD7_KIND(17, sAccelerationXFunctor)
QD7_KIND(18, sAccelerationYFunctor)
QD7_KIND(19, sAccelerationZFunctor)
QD7_KIND(20, sBoundingBoxFunctor)
#undef QD7_KIND

} // namespace track_functors

template <int Variant, int Kind, class Data, class Functor>
class cTrack;

template <int Variant, int Kind, class T, class Functor>
class cTrack<Variant, Kind, sTrackData<T>, Functor> final : public cTrackBase
{
public:
    // The base takes the kind before the variant, the reverse of the template's order. Both are
    // ints, so a swap would still compile.
    explicit cTrack(bool flag) : cTrackBase(Kind, Variant, flag) {}

    void Apply(cEmitterInstance& instance) override
    {
        // Without this an empty track would evaluate to a default value, and the kinds that
        // assign, such as colour and lifetime, would be overwritten with it. It also returns
        // before any random draw.
        if (m_keys.empty()) {
            return;
        }
        if constexpr (Variant <= 5) {
            ApplyToState(instance);
        } else {
            ApplyToParticles(instance);
        }
    }
    bool Load(cStream& stream) override { return ReadTrackKeys(stream, m_keys, Kind, Variant); }
    bool Save(cStream& stream) const override { return WriteTrackKeys(stream, m_keys); }
    bool Import(cStream& stream) override { return ImportTrackKeys(stream, m_keys, Kind, Variant); }
    // In the units of the key times, which for variants 6 to 8 are fractions of a particle's life.
    float GetDuration() const override { return KeysDuration(m_keys); }
    std::size_t GetKeyCount() const override { return m_keys.size(); }
    std::vector<sTrackData<T>>& Keys() { return m_keys; }

private:
    void ApplyToState(cEmitterInstance& instance)
    {
        const float t = instance.time;
        if constexpr (Variant == 0) {
            Functor::WriteInstance(instance, EvaluateCurve(m_keys, t), false);
        } else if constexpr (Variant == 1) {
            Functor::WriteInstance(instance, EvaluatePair(m_keys, t, instance.state.Random(GetRandomSlot())), false);
        } else if constexpr (Variant == 2) {
            Functor::WriteInstance(instance, EvaluatePair(m_keys, t, RandomUnit()), false);
        } else {
            T value{};
            bool found = false;
            if constexpr (Variant == 3) {
                // The window is the last step, open at its start. With a step of 0.1, a key at
                // 0.95 fires at time 1.0 and not again at 1.1, whose window starts at 1.0.
                found = FindImpulse(m_keys, t, instance.step, value);
            } else if constexpr (Variant == 4) {
                found = FindImpulsePair(m_keys, t, instance.step, instance.state.Random(GetRandomSlot()), value);
            } else {
                const float mix = RandomUnit(); // drawn every frame, whether a key fires or not
                found = FindImpulsePair(m_keys, t, instance.step, mix, value);
            }
            if (found) {
                Functor::WriteInstance(instance, value, true);
            }
        }
    }

    void ApplyToParticles(cEmitterInstance& instance)
    {
        const int index = GetListIndex();
        for (auto& particle : instance.particles) {
            sEmitterParticle& p = *particle;
            // Written as a negation so that a NaN lifetime is skipped along with zero and negative
            // ones, which keeps the division below valid. Skipped particles use up no random draw.
            if (!(p.lifetime > 0.0F) || p.chosen[Kind] != index) {
                continue;
            }
            if constexpr (!Functor::kParticles) {
                if constexpr (Variant == 8) {
                    RandomUnit(); // the draw still happens, so the sequence matches the other kinds
                }
            } else {
                // An age of 1.5 in a lifetime of 3 samples the keys at 0.5. Past the last key time
                // its value, or its pair, is held.
                const float x = p.age / p.lifetime;
                if constexpr (Variant == 6) {
                    Functor::Write(p, EvaluateCurve(m_keys, x));
                } else if constexpr (Variant == 7) {
                    Functor::Write(p, EvaluatePair(m_keys, x, p.Random(GetRandomSlot())));
                } else {
                    Functor::Write(p, EvaluatePair(m_keys, x, RandomUnit()));
                }
            }
        }
    }

    std::vector<sTrackData<T>> m_keys;
};

// Derives the value type and the functor from the kind, so the two cannot disagree: kind 8 gives
// sColor keys with sColorFunctor.
template <int Variant, int Kind>
using cTrackOf = cTrack<Variant, Kind, sTrackData<typename track_functors::sKindFunctor<Kind>::Type::Value>,
                        typename track_functors::sKindFunctor<Kind>::Type>;
