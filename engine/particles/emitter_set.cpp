/*
 * Runs an emitter: the set scales the frame step, shares out the free particle places and updates
 * its instances in order. Each instance advances its clock, emits, lets its tracks write the
 * frame's values, then moves, removes and sorts its particles. The set adds up the survivors in
 * particleCount, which the later draw uses to size the buffer. The instances point into the
 * emitter data, so that data must outlive the set.
 */
#include "engine/particles/emitter_set.h"

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/particle_quads.h"
#include "engine/particles/track_set.h"

#include <algorithm>
#include <cmath>

cEmitterInstance::cEmitterInstance(const cTrackSet* trackSet) : state(cVector3d(), kParticleRandomCount, 3.0F)
{
    SetDefinition(trackSet);
}

void cEmitterInstance::SetDefinition(const cTrackSet* trackSet)
{
    m_trackSet = trackSet;
    trackSet->ApplyDefaults(state);
    // A negative duration, or one that is not a number, becomes 0.
    duration = trackSet->GetDuration() >= 0.0F ? trackSet->GetDuration() : 0.0F;
    boxSwitch = 0;
}

void cEmitterInstance::SetEmissionBox(const cVector3d& halfExtents)
{
    boxSwitch = 1;
    // Absolute values keep the low corner at or below the high one when Emit() draws from the box.
    boxHalfExtents = cVector3d(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
}

// With an accumulator of 2.7 and room for 1, two particles are owed and 0.7 is kept. One is
// created, room drops to 0, and the other is dropped rather than carried to the next frame.
std::uint32_t cEmitterInstance::Emit(const cVector3d& point, std::uint32_t& room)
{
    if (std::isnan(accumulator)) {
        accumulator = 0.0F;
        return 0;
    }
    // Written as a negated comparison, which also turns away anything that does not compare.
    if (!(accumulator >= 1.0F)) {
        return 0;
    }
    // Truncation toward zero, kept within what one draw can show before the cast.
    const auto owed = accumulator >= static_cast<float>(kMaxParticlesPerDraw) ? kMaxParticlesPerDraw
                                                                              : static_cast<std::uint32_t>(accumulator);
    accumulator -= static_cast<float>(owed);
    const std::uint32_t n = std::min(owed, room);
    room -= n;
    const int randomCount = static_cast<int>(std::min<std::size_t>(
        m_trackSet->GetEmitterTracks().size() + m_trackSet->GetParticleTracks().size(), kParticleRandomCount));
    const cVector3d low = point - boxHalfExtents;
    const cVector3d high = point + boxHalfExtents;
    for (std::uint32_t i = 0; i < n; ++i) {
        cVector3d spawn = point;
        if (boxSwitch == 1) {
            spawn.x = RandomRange(low.x, high.x);
            spawn.y = RandomRange(low.y, high.y);
            spawn.z = RandomRange(low.z, high.z);
        }
        auto particle = std::make_unique<sEmitterParticle>(spawn, randomCount, state.lifetime);
        // Each particle picks one alternative per track kind at birth and keeps its index; -1
        // marks a kind that has none.
        for (int k = 0; k < kTrackKindCount; ++k) {
            const std::size_t alternatives = m_trackSet->GetAlternatives(k).size();
            particle->chosen[static_cast<std::size_t>(k)] =
                alternatives == 0 ? -1 : static_cast<std::int32_t>(static_cast<std::size_t>(Random()) % alternatives);
        }
        particles.push_back(std::move(particle));
    }
    return n;
}

void cEmitterInstance::Update(const cVector3d& position, const sBillboardCorners& corners, float dt,
                              std::uint32_t& counter, bool loop, const sColor& color, std::uint32_t& room)
{
    step = dt;
    const float next = time + dt;
    time = next;
    bool restart = false;
    if (loop && next >= duration) {
        // The overshoot carries into the new round: duration 2, time 1.9 and dt 0.2 give a time
        // and step of 0.1. A duration near zero, or a step that overshoots by a whole round or
        // more, restarts at dt instead.
        time = std::fabs(duration) < 0.00001F || next - duration >= duration ? dt : next - duration;
        step = time;
        restart = true;
    }
    if (duration > time || restart) {
        // This spends what the accumulator held before this frame's BeginFrame() and tracks ran.
        // The wrapped time alone may still be past the duration, hence the separate restart flag.
        Emit(position, room);
    } else {
        // Past its end, an instance drops what it still owes, so a later restart does not begin
        // with a leftover burst.
        accumulator = 0.0F;
    }
    m_trackSet->BeginFrame(state, accumulator, step, color);
    for (auto& particle : particles) {
        sEmitterParticle& p = *particle;
        // The tracks supply these values anew each frame, so nothing from the last frame may
        // remain. Particles emitted above pass through here too.
        p.position = p.velocity = p.acceleration = cVector3d();
        p.angle = p.angularVelocity = p.angularAcceleration = p.scale = p.mass = 0.0F;
        p.color = {1.0F, 1.0F, 1.0F, 1.0F};
    }
    for (const auto& track : m_trackSet->GetEmitterTracks()) {
        track->Apply(*this);
    }
    for (const auto& track : m_trackSet->GetParticleTracks()) {
        track->Apply(*this);
    }
    // Removal comes before sorting and counting, so only living particles are ordered and
    // reported. Particles age by the full dt, even when the wrapped step is shorter.
    std::erase_if(particles,
                  [&](const std::unique_ptr<sEmitterParticle>& p) { return !p->Update(state, corners, dt); });
    std::sort(particles.begin(), particles.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    counter += static_cast<std::uint32_t>(particles.size());
}

cEmitterSet::cEmitterSet(const cEmitterData* data) : cVertexBuffer(kParticleVertexFormat, nullptr, 0)
{
    SetDynamic(true);
    Build(data);
}

cEmitterSet::~cEmitterSet() = default;

void cEmitterSet::Build(const cEmitterData* data)
{
    m_data = data;
    m_texture = data->GetTexture();
    duration = 0.0F;
    for (const auto& trackSet : data->GetTrackSets()) {
        // Instances keep a plain pointer to the track set, which the data still owns.
        instances.push_back(std::make_unique<cEmitterInstance>(trackSet.get()));
        duration = std::max(duration, trackSet->GetDuration());
    }
}

// Only the clocks are reset; live particles and accumulators stay as they are.
void cEmitterSet::Play()
{
    active = true;
    for (auto& instance : instances) {
        instance->time = 0.0F;
    }
}

void cEmitterSet::Update(float dt, const sColor& color)
{
    if (!active) {
        return;
    }
    dt *= speed;
    elapsed += dt;
    const sBillboardCorners corners = CurrentBillboardCorners();
    std::uint32_t live = 0;
    for (const auto& instance : instances) {
        live += static_cast<std::uint32_t>(instance->particles.size());
    }
    // All instances draw on one budget, the earlier ones first: with 10 places free, a first
    // instance that emits 7 leaves 3 for the next. Places freed by particles dying in this frame
    // count only from the next one.
    std::uint32_t room = live < kMaxParticlesPerDraw ? kMaxParticlesPerDraw - live : 0;
    particleCount = 0;
    for (auto& instance : instances) {
        instance->Update(position, corners, dt, particleCount, loop, color, room);
    }
    bool finished = true;
    bool busy = false;
    for (const auto& instance : instances) {
        finished = finished && instance->duration <= instance->time;
        busy = busy || !instance->particles.empty();
    }
    // A looping set restarts even with particles alive, while a single run waits until its last
    // particle is gone before it goes inactive.
    if (finished && (loop || !busy)) {
        for (auto& instance : instances) {
            instance->time = 0.0F;
        }
        elapsed = 0.0F;
        if (!loop) {
            active = false;
        }
    }
}

void cEmitterSet::Draw()
{
    if (particleCount == 0) {
        Resize(0);
        return;
    }
    cShaderEffect* effect = GetShaderEffect();
    BindParticleTexture(m_texture.Get(), effect);
    DrawParticleQuads(
        *this, particleCount,
        [this](std::uint8_t* bytes, std::uint32_t count) {
            std::uint32_t written = 0;
            for (const auto& instance : instances) {
                for (const auto& particle : instance->particles) {
                    // The buffer may hold fewer quads than there are particles, so copying stops
                    // once the locked memory is full.
                    if (written++ == count) {
                        return;
                    }
                    WriteQuad(bytes, particle->vertices);
                }
            }
        },
        effect);
}

void cEmitterSet::SetShader(const std::string& name)
{
    if (name.empty()) {
        m_shader.Reset();
    } else {
        m_shader.Assign(name);
    }
}

cShaderEffect* cEmitterSet::GetShaderEffect() const
{
    return g_shaderSupported && m_shader ? m_shader->GetEffect() : nullptr;
}
