#pragma once
// The running form of a particle-system definition: bursts of randomised particles from a point, moved,
// turned, faded and coloured over their life, sorted and drawn in one indexed draw.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/particles/emitter_particle.h"
#include "engine/particles/particle_resource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cModelControllerBase;

struct sParticle
{
    // Draws its randoms in the order of the definition's fields.
    sParticle(const sParticleSystemDef* definition, const cMatrix& transform, const cVector3d& motion);

    // The size factor 0..1 of the fades at the current age.
    float GetFade() const;
    // One step; true while alive.
    bool Update(float dt, const sBillboardCorners& corners);

    const sParticleSystemDef* definition;
    cMatrix spawnRotation;
    cVector3d spawnPosition;
    cVector3d offset;
    cVector3d velocity;
    sParticleQuad vertices = MakeParticleQuad();
    std::uint32_t color = 0xFFFFFFFF;
    // Positions in the definition's colour keys (indices, so a reload of the definition cannot leave them
    // dangling); the cursor equals the key count once past the last key.
    std::size_t colorCursor = 0;
    std::size_t previousColorKey = 0;
    float angle = 0.0F;
    float spinRate = 0.0F;
    float speed = 0.0F;
    float size = 0.0F;
    float age = 0.0F;
    float lifetime = 0.0F;

private:
    void UpdateColor();
};

class cParticleSystem
{
public:
    explicit cParticleSystem(const sParticleSystemDef* definition);
    virtual ~cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    // Starts the named animation; a name the definition lacks changes nothing.
    void Play(const std::string& name);
    void SetTransform(const cMatrix& transform) { m_transform = transform; }
    void Update(float dt);
    // Binds the texture, sets the world matrix to the identity and draws every particle.
    void Draw();

    const std::vector<std::unique_ptr<sParticle>>& GetParticles() const { return m_particles; }
    std::size_t GetReservedParticles() const { return m_particles.capacity(); }
    const cVertexBuffer& GetVertexBuffer() const { return m_buffer; }

    // Read and written by the psystem object.
    float timeLeft = 0.0F;
    float animationTime = 0.0F;
    float timeSinceEmission = 0.0F;
    float duration = 0.0F;
    bool active = false;
    bool loop = false;
    std::uint32_t counter = 0;
    // Bursts come from inside this model's outline instead of from a point; not owned. With the surface flag
    // the particles start on the outline itself.
    const cModelControllerBase* emissionShape = nullptr;
    bool surface = false;

private:
    void EmitBurst();
    void EmitFromShape(std::uint32_t count);
    bool EmissionDue() const;

    std::vector<std::unique_ptr<sParticle>> m_particles;
    std::map<std::string, std::pair<float, bool>> m_animations;
    cResourcePtr<cTextureResource> m_texture;
    bool m_previousKnown = false;
    const sParticleSystemDef* m_definition = nullptr;
    cMatrix m_transform;
    cMatrix m_previousTransform;
    cVertexBuffer m_buffer;
};

// The particles a definition may have alive at once, for reserving: lifetime x count / period, bounded by
// what one draw can show. A period of 0 (a burst every frame) or an estimate that is not finite reserves
// one burst.
std::uint32_t EstimateParticleCount(const sParticleSystemDef& definition);
