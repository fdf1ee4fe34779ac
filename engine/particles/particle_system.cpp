/*
 * Runs a parametric particle effect from a shared definition. Play() picks a named animation and
 * starts the clocks. Each update advances them, emits a burst when the period and the emission
 * window allow it, then moves, removes and sorts the particles. A particle draws its random values
 * once, at birth, and rebuilds its quad each update; drawing only copies those quads. The
 * definition is held by pointer, so it must outlive the system and may change between frames.
 */
#include "engine/particles/particle_system.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/model_controller_base.h"
#include "engine/particles/particle_quads.h"

#include <algorithm>
#include <cmath>

namespace {

float Spread(float base, float spread)
{
    return base * (1.0F + spread * (2.0F * RandomUnit() - 1.0F));
}

} // namespace

std::uint32_t EstimateParticleCount(const sParticleSystemDef& d)
{
    const float burst = static_cast<float>(std::max(d.count, 0));
    float estimate = burst;
    if (d.period > 0.0F) {
        // The bursts alive at once, times their size: lifetime terms adding up to 2, a burst of 10
        // and a period of 0.5 give 40.
        estimate = (d.lifetimeBase + d.lifetimeSpread) * burst / d.period;
    }
    if (!std::isfinite(estimate) || estimate < 0.0F) {
        estimate = burst;
    }
    // The limit is applied while the value is still a float, because casting one too large for the
    // integer is undefined.
    return static_cast<std::uint32_t>(std::min(estimate, static_cast<float>(kMaxParticlesPerDraw)));
}

sParticle::sParticle(const sParticleSystemDef* d, const cMatrix& transform, const cVector3d& motion)
    : definition(d), spawnRotation(transform), spawnPosition(transform.GetTranslation())
{
    // With the translation row cleared, the matrix only turns vectors; the position was already
    // taken in the initialiser.
    spawnRotation.SetRow(3, cVector3d());
    lifetime = Spread(d->lifetimeBase, d->lifetimeSpread);
    const float u = 2.0F * RandomUnit() - 1.0F;
    angle = Spread(d->startAngleBase, d->startAngleSpread);
    const float spinTime =
        static_cast<float>(d->spinBase) * d->spinFactor * (1.0F + d->spinSpread * (2.0F * RandomUnit() - 1.0F));
    // The spin time is the time for half a turn, so 2 gives about 1.57 radians per unit of time.
    // Times near zero mean no spin and avoid the division.
    spinRate = std::fabs(spinTime) < 0.00001F ? 0.0F : 3.1415927F / spinTime;
    const float polar = d->polarBase + d->polarSpread * (2.0F * RandomUnit() - 1.0F);
    const float azimuth = d->azimuthBase + d->azimuthSpread * (2.0F * RandomUnit() - 1.0F);
    // The polar angle is measured from the y axis: 0 points straight up, whatever the azimuth.
    cVector3d direction(std::cos(azimuth) * std::sin(polar), std::cos(polar), std::sin(azimuth) * std::sin(polar));
    // A resting emitter throws its particles into the upper half. A moving one adds its unit
    // direction of travel; the sum is not normalised again, so its length, and with it the
    // velocity, varies from 0 to twice the speed.
    if (motion == cVector3d()) {
        direction.y = std::fabs(direction.y);
    } else {
        direction = direction.Normalized() + motion.Normalized();
    }
    size = Spread(d->sizeBase, d->sizeSpread);
    speed = d->speedBase * 10.0F * (1.0F + d->speedSpread * (2.0F * RandomUnit() - 1.0F));
    velocity = direction * speed;
    // The same random u scales both terms, which spreads a burst along its path instead of
    // starting it all at one point.
    offset = cVector3d(velocity.x, 0.0F, velocity.z) * (u * d->period) + motion * u;
}

// A linear ramp at both ends of life: with fadeIn 0.5, an age of 0.1 gives 0.2. The fade-in is
// tested first and wins where the two overlap.
float sParticle::GetFade() const
{
    const sParticleSystemDef* d = definition;
    float fade = 1.0F;
    if (age < d->fadeIn) {
        fade = age / d->fadeIn;
    } else if (age > lifetime - d->fadeOut) {
        fade = (lifetime - age) / d->fadeOut;
    }
    return Clamp(fade, 0.0F, 1.0F);
}

void sParticle::UpdateColor()
{
    const std::vector<sColorKey>& keys = definition->colorKeys;
    const std::size_t n = keys.size();
    if (n == 0) {
        return;
    }
    // A reload may have shortened the keys.
    colorCursor = std::min(colorCursor, n);
    previousColorKey = std::min(previousColorKey, n - 1);
    float t = age / lifetime;
    if (definition->lifetimeBase > lifetime) {
        t = age / (definition->lifetimeBase + definition->lifetimeSpread);
    }
    // The cursor only moves forward, so each update resumes where the last one stopped. This
    // relies on keys sorted by time.
    while (colorCursor < n && keys[colorCursor].time < t) {
        previousColorKey = colorCursor++;
    }
    sColorKey c;
    // Past the last key its colour holds; before the first key both indices are equal and that
    // key's colour is used.
    if (colorCursor == n) {
        c = keys[previousColorKey];
    } else if (colorCursor == previousColorKey) {
        c = keys[colorCursor];
    } else {
        const sColorKey& from = keys[previousColorKey];
        const sColorKey& to = keys[colorCursor];
        const float span = to.time - from.time;
        // For keys at 0 and 0.5 and t 0.25, the weight is 1 - 0.25 / 0.5 = 0.5. Keys at the same
        // time would divide by zero, so the later one is taken whole.
        const float w = span > 0.0F ? 1.0F - (to.time - t) / span : 1.0F;
        c.r = from.r + w * (to.r - from.r);
        c.g = from.g + w * (to.g - from.g);
        c.b = from.b + w * (to.b - from.b);
        c.a = from.a + w * (to.a - from.a);
    }
    color = PackColor(c.a, c.r, c.g, c.b);
}

bool sParticle::Update(float dt, const sBillboardCorners& corners)
{
    const float half = GetFade() * size * 0.5F;
    age += dt;
    const float* a = definition->acceleration;
    velocity = velocity + cVector3d(a[0], a[1], a[2]) * (speed * dt * 10.0F);
    // Velocity and acceleration are in the emitter's space at birth; only the step is turned by
    // the spawn rotation. A later turn of the emitter leaves this particle's path alone.
    offset = offset + TransformPoint(velocity * dt, spawnRotation);
    angle += dt * spinRate;
    UpdateColor();
    // The quad takes in the colour, so this must follow UpdateColor().
    PlaceQuad(vertices, spawnPosition + offset, half, angle, corners, color);
    return lifetime > age;
}

cParticleSystem::cParticleSystem(const sParticleSystemDef* definition)
    : m_definition(definition), m_buffer(kParticleVertexFormat, nullptr, 0)
{
    m_buffer.SetDynamic(true);
    if (definition == nullptr) {
        return;
    }
    for (const auto& animation : definition->animations) {
        m_animations[animation.name] = {animation.length, animation.loop};
    }
    const std::uint32_t estimate = EstimateParticleCount(*definition);
    m_buffer.Reserve(estimate * 4);
    m_particles.reserve(estimate);
    m_texture.Assign(definition->texture);
}

cParticleSystem::~cParticleSystem() = default;

void cParticleSystem::Play(const std::string& name)
{
    auto found = m_animations.find(name);
    // An unknown name changes nothing, so a running animation goes on.
    if (found == m_animations.end()) {
        return;
    }
    active = true;
    // The first burst comes one period after the start, not at once.
    timeSinceEmission = 0.0F;
    loop = found->second.second;
    duration = timeLeft = found->second.first;
    animationTime = 0.0F;
}

bool cParticleSystem::EmissionDue() const
{
    const sParticleSystemDef& d = *m_definition;
    // A run that does not loop stops emitting when less than a base lifetime is left: with 1.5
    // left and a base of 2, nothing is emitted.
    if (!(timeSinceEmission >= d.period) || !(loop || timeLeft - d.lifetimeBase > 0.0F)) {
        return false;
    }
    const float from = animationTime - timeSinceEmission;
    const float to = animationTime;
    const float start = d.windowStart;
    const float end = d.windowStart + d.windowLength;
    // The time since the last burst must touch the window: its start or its end lies in the span,
    // or the current time lies in the window. A span from 0.9 to 1.1 catches a window from 1.0 to
    // 1.05, which a test of the current time alone would miss.
    return (start >= from && start <= to) || (end >= from && end <= to) || (to >= start && to <= end);
}

void cParticleSystem::EmitBurst()
{
    const std::uint32_t live = static_cast<std::uint32_t>(m_particles.size());
    const std::uint32_t room = live < kMaxParticlesPerDraw ? kMaxParticlesPerDraw - live : 0;
    const std::uint32_t count = std::min(static_cast<std::uint32_t>(std::max(m_definition->count, 0)), room);
    if (emissionShape != nullptr && emissionShape->GetModel() != nullptr) {
        EmitFromShape(count);
        return;
    }
    // The first burst has nothing to compare with, so its motion is zero and its particles count
    // as coming from a resting emitter.
    if (!m_previousKnown) {
        m_previousTransform = m_transform;
        m_previousKnown = true;
    }
    const cVector3d motion = m_transform.GetTranslation() - m_previousTransform.GetTranslation();
    for (std::uint32_t i = 0; i < count; ++i) {
        m_particles.push_back(std::make_unique<sParticle>(m_definition, m_transform, motion));
    }
    // Motion is measured from burst to burst, not from frame to frame.
    m_previousTransform = m_transform;
}

// Each particle starts where a random line through the model's middle, in its x-y plane, leaves the
// outline: on it with the surface flag, else somewhere between the middle and there.
void cParticleSystem::EmitFromShape(std::uint32_t count)
{
    const cVector3d size = emissionShape->GetModel()->m_box.GetSize();
    // Half the diagonal puts the ray's start at or beyond the box's outline: a 6 by 8 box gives 5,
    // and the ray runs from 5 on one side to 5 on the other.
    const float radius = 0.5F * std::sqrt(size.x * size.x + size.y * size.y);
    const cVector3d origin = m_transform.GetTranslation();
    for (std::uint32_t i = 0; i < count; ++i) {
        cVector3d dir(RandomRange(-1.0F, 1.0F), RandomRange(-1.0F, 1.0F), 0.0F);
        dir.Normalize();
        cVector3d offset;
        cVector3d hit;
        if (emissionShape->PickPoint(sRay{dir * radius, dir * (-2.0F * radius)}, hit)) {
            float d = hit.Length();
            if (!surface) {
                d = RandomRange(0.0F, d);
            }
            offset = dir * d;
        }
        cMatrix at;
        // The matrix carries no rotation, so these particles ignore how the emitter is turned. If
        // the ray misses, they start at its origin.
        at.MakeTranslation(origin + offset);
        m_particles.push_back(std::make_unique<sParticle>(m_definition, at, cVector3d()));
    }
}

void cParticleSystem::Update(float dt)
{
    if (m_definition == nullptr || !active) {
        return;
    }
    animationTime += dt;
    if (!loop) {
        timeLeft -= dt;
        if (timeLeft < 0.0F) {
            // When time runs out, the particles still alive go at once, without fading.
            m_particles.clear();
            active = false;
            return;
        }
    }
    // Wrapping keeps the remainder: 5.3 with a duration of 2 becomes 1.3. The time since the last
    // burst is not wrapped, so the span tested by EmissionDue() can begin below 0 and still catch
    // a window at the start.
    if (duration < animationTime) {
        // A zero-length animation has no clock to wrap into.
        animationTime = duration > 0.0F ? std::fmod(animationTime, duration) : 0.0F;
    }
    timeSinceEmission += dt;
    if (EmissionDue()) {
        timeSinceEmission = 0.0F;
        EmitBurst();
    }
    const sBillboardCorners corners = CurrentBillboardCorners();
    // New particles are updated in the frame of their birth, which gives them a filled quad before
    // the sort and the draw read it.
    std::erase_if(m_particles, [&](const std::unique_ptr<sParticle>& p) { return !p->Update(dt, corners); });
    std::sort(m_particles.begin(), m_particles.end(),
              [](const auto& a, const auto& b) { return a->vertices[0].z < b->vertices[0].z; });
}

void cParticleSystem::Draw()
{
    BindParticleTexture(m_texture.Get());
    // The quads already hold placed positions, so the emitter's transform must not be applied
    // again.
    cGraphics::Instance().SetWorldMatrix(cMatrix());
    DrawParticleQuads(m_buffer, static_cast<std::uint32_t>(m_particles.size()),
                      [this](std::uint8_t* bytes, std::uint32_t count) {
                          for (std::uint32_t i = 0; i < count; ++i) {
                              WriteQuad(bytes, m_particles[i]->vertices);
                          }
                      });
}
