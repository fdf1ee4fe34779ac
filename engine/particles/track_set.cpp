/*
 * Loads an emitter's two track lists from a stream and works out which particle fields those
 * tracks drive. Read fills both lists through the track factory, then Index derives the duration,
 * random slots and alternatives from them. Both lists mark their kinds in the one bitset m_kinds,
 * so a kind counts as driven whichever list holds its track. ApplyDefaults and BeginFrame read
 * that bitset in opposite senses: the first fills fields whose kind has no track, the second
 * resets fields whose kind has one.
 */
#include "engine/particles/track_set.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/particles/track_factory.h"

#include <algorithm>

namespace {

// Position, velocity and acceleration are kinds 0, 1, 2.
constexpr int kKindPosition = 0;
constexpr int kKindMass = 6;
constexpr int kKindScale = 7;
constexpr int kKindColor = 8;
constexpr int kKindEmit = 9;
constexpr int kKindLifetime = 10;
// The component kinds of position, velocity and acceleration: x, y, z.
constexpr int kFirstComponentKind[3] = {11, 14, 17};

// Stored-random slots stay within the particle's 32 randoms.
int NextSlot(int& counter)
{
    // The counter keeps growing while the result stops at the last slot: with 32 randoms, counter
    // values 31, 32 and 33 all give slot 31.
    return std::min(counter++, kParticleRandomCount - 1);
}

} // namespace

void cTrackSet::Clear()
{
    m_emitterTracks.clear();
    m_particleTracks.clear();
    m_kinds.reset();
    // These lists hold raw pointers to tracks owned by m_particleTracks, which were just
    // destroyed, so they have to be emptied together with it.
    for (auto& list : m_alternatives) {
        list.clear();
    }
    m_duration = 0.0F;
}

bool cTrackSet::Read(cStream& stream)
{
    Clear();
    if (!ReadTrackList(stream, m_emitterTracks) || !ReadTrackList(stream, m_particleTracks)) {
        // A failure in the second list also drops the first, along with the kind bits set while
        // reading.
        Clear();
        return false;
    }
    Index();
    return true;
}

bool cTrackSet::ReadTrackList(cStream& stream, TrackList& list)
{
    std::uint32_t count = 0;
    // The count is checked against the smallest record, 13 bytes, and a refused count returns
    // before reserve allocates anything for it.
    if (!stream.ReadCount(count, kMinTrackRecordSize)) {
        LOG_ERROR("Emitter track count does not fit the file\n");
        return false;
    }
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        std::int32_t variant = 0;
        std::uint8_t flag = 0;
        if (!stream.ReadI32(kind) || !stream.ReadI32(variant) || !stream.ReadU8(flag)) {
            LOG_ERROR("Emitter track record cut short\n");
            return false;
        }
        // The stream holds kind before variant while Create takes variant first; both are
        // integers, so a swap would still compile.
        std::unique_ptr<cTrackBase> track = cTrackFactory::Instance().Create(variant, kind, flag != 0);
        if (!track) {
            LOG_ERROR("Emitter track of kind %d, variant %d is unknown\n", kind, variant);
            return false;
        }
        if (!track->Load(stream)) {
            LOG_ERROR("Emitter track of kind %d, variant %d has damaged keys\n", kind, variant);
            return false;
        }
        if (track->GetKeyCount() == 0) {
            continue; // logged by the track: the set reads as if it were not there
        }
        // Create returned a track, so kind is one of the registered 0 to 20 and a negative number
        // cannot reach this cast.
        m_kinds.set(static_cast<std::size_t>(kind));
        list.push_back(std::move(track));
    }
    return true;
}

void cTrackSet::AddEmitterTrack(std::unique_ptr<cTrackBase> track)
{
    m_kinds.set(static_cast<std::size_t>(track->GetKind()));
    m_emitterTracks.push_back(std::move(track));
}

void cTrackSet::AddParticleTrack(std::unique_ptr<cTrackBase> track)
{
    m_kinds.set(static_cast<std::size_t>(track->GetKind()));
    m_particleTracks.push_back(std::move(track));
}

void cTrackSet::Index()
{
    // Duration, slot counters and alternatives all restart here, so indexing again after adding
    // tracks does not accumulate old results.
    m_duration = 0.0F;
    int emitterSlots = 0;
    for (auto& track : m_emitterTracks) {
        // Only emitter tracks count towards the duration; the longest one decides it, and particle
        // tracks leave it alone.
        m_duration = std::max(m_duration, track->GetDuration());
        if (track->GetVariant() == 1 || track->GetVariant() == 4) {
            track->SetRandomSlot(NextSlot(emitterSlots));
        }
    }
    for (auto& list : m_alternatives) {
        list.clear();
    }
    int particleSlots = 0;
    for (auto& track : m_particleTracks) {
        if (track->GetFlag()) {
            // Flagged tracks of one kind form a group and are numbered in list order: three
            // flagged tracks of kind 8 get indices 0, 1 and 2.
            auto& alternatives = m_alternatives[static_cast<std::size_t>(track->GetKind())];
            track->SetListIndex(static_cast<int>(alternatives.size()));
            alternatives.push_back(track.get());
        }
        if (track->GetVariant() == 7) {
            track->SetRandomSlot(NextSlot(particleSlots));
        }
    }
    if (!(m_duration > 0.0F)) {
        m_duration = 0.0F;
    }
}

void cTrackSet::ApplyDefaults(sEmitterParticle& state) const
{
    if (!HasKind(kKindMass)) {
        state.mass = 1.0F;
    }
    if (!HasKind(kKindScale)) {
        state.scale = 100.0F;
    }
    if (!HasKind(kKindLifetime)) {
        state.lifetime = 1.0F;
    }
    cVector3d* vectors[3] = {&state.position, &state.velocity, &state.acceleration};
    for (int v = 0; v < 3; ++v) {
        // A track for the whole vector covers x, y and z, so the component kinds need no look.
        if (HasKind(kKindPosition + v)) {
            continue;
        }
        float* components[3] = {&vectors[v]->x, &vectors[v]->y, &vectors[v]->z};
        for (int c = 0; c < 3; ++c) {
            // With kind 14 as the only velocity track, x is left to that track while y and z
            // become 0.
            if (!HasKind(kFirstComponentKind[v] + c)) {
                *components[c] = 0.0F;
            }
        }
    }
    float* angles[3] = {&state.angle, &state.angularVelocity, &state.angularAcceleration};
    for (int a = 0; a < 3; ++a) {
        if (!HasKind(3 + a)) {
            *angles[a] = 0.0F;
        }
    }
    if (!HasKind(kKindColor)) {
        state.color = {1.0F, 1.0F, 1.0F, 1.0F};
    }
}

void cTrackSet::BeginFrame(sEmitterParticle& state, float& accumulator, float step, const sColor& color) const
{
    cVector3d* vectors[3] = {&state.position, &state.velocity, &state.acceleration};
    for (int v = 0; v < 3; ++v) {
        int first = kFirstComponentKind[v];
        // One component track is enough to reset the whole vector, including components that no
        // track drives.
        if (HasKind(kKindPosition + v) || HasKind(first) || HasKind(first + 1) || HasKind(first + 2)) {
            *vectors[v] = cVector3d();
        }
    }
    const std::pair<int, float*> scalars[] = {
        {3, &state.angle},        {4, &state.angularVelocity}, {5, &state.angularAcceleration},
        {kKindMass, &state.mass}, {kKindScale, &state.scale},  {kKindLifetime, &state.lifetime}};
    for (const auto& [kind, field] : scalars) {
        if (HasKind(kind)) {
            *field = 0.0F;
        }
    }
    // Without an emit track the accumulator grows at a fixed rate: a step of 0.02 adds 2. With
    // one, it is left untouched here.
    if (!HasKind(kKindEmit)) {
        accumulator += step * 100.0F;
    }
    // Color is set whether or not a color track exists, so it replaces the white from
    // ApplyDefaults if that ran earlier.
    state.color = color;
}
