#pragma once
// One emitter definition: the emitter tracks and the particle tracks of a track set, their indexing, the
// defaults of the kinds no track drives and the start-of-frame reset.

#include "engine/particles/emitter_particle.h"
#include "engine/particles/track.h"

#include <array>
#include <bitset>
#include <memory>
#include <vector>

class cStream;

class cTrackSet
{
public:
    using TrackList = std::vector<std::unique_ptr<cTrackBase>>;

    // Replaces both lists and indexes them. A record whose kind or variant has no track class, or whose
    // keys are cut short, refuses the whole set (false, logged); the set is then left empty. A track without
    // keys is left out, so that it neither drives its kind nor takes an alternative's place.
    bool Read(cStream& stream);
    // Durations, random slots (at most 32 per list: later ones share the last slot) and alternatives.
    void Index();

    bool HasKind(int kind) const
    {
        return kind >= 0 && kind < kTrackKindCount && m_kinds.test(static_cast<std::size_t>(kind));
    }
    void ApplyDefaults(sEmitterParticle& state) const;
    void BeginFrame(sEmitterParticle& state, float& accumulator, float step, const sColor& color) const;

    float GetDuration() const { return m_duration; }
    const TrackList& GetEmitterTracks() const { return m_emitterTracks; }
    const TrackList& GetParticleTracks() const { return m_particleTracks; }
    const std::vector<cTrackBase*>& GetAlternatives(int kind) const
    {
        return m_alternatives[static_cast<std::size_t>(kind)];
    }
    // Adds a track as the file would (used by the writer tool and tests); call Index after the last one.
    void AddEmitterTrack(std::unique_ptr<cTrackBase> track);
    void AddParticleTrack(std::unique_ptr<cTrackBase> track);

private:
    bool ReadTrackList(cStream& stream, TrackList& list);
    void Clear();

    float m_duration = 0.0F;
    TrackList m_emitterTracks;
    TrackList m_particleTracks;
    std::bitset<kTrackKindCount> m_kinds;
    std::array<std::vector<cTrackBase*>, kTrackKindCount> m_alternatives;
};

// The smallest track record: kind, variant, flag and a count of 0.
constexpr std::size_t kMinTrackRecordSize = 4 + 4 + 1 + 4;
