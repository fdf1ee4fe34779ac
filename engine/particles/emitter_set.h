#pragma once
// The running form of an emitter resource: one instance per track set, each emitting, applying its tracks,
// moving, killing and sorting its particles; the set draws all of them in one indexed draw and is its own
// dynamic vertex buffer.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/shader_resource.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/particles/emitter_particle.h"

#include <memory>
#include <string>
#include <vector>

class cEmitterData;
class cTrackSet;

class cEmitterInstance
{
public:
    explicit cEmitterInstance(const cTrackSet* trackSet);

    // Binds the definition: its defaults, its duration; the box switch goes off. The time stays.
    void SetDefinition(const cTrackSet* trackSet);
    // One frame. room is how many particles the set may still create (the quad index buffer's limit); it
    // shrinks by the particles emitted.
    void Update(const cVector3d& position, const sBillboardCorners& corners, float dt, std::uint32_t& counter,
                bool loop, const sColor& color, std::uint32_t& room);
    // Creates the whole particles the accumulator owes (at most room) and keeps the fraction. Nothing for an
    // accumulator below 1; one that is not a number is cleared. Returns the number created.
    std::uint32_t Emit(const cVector3d& point, std::uint32_t& room);
    void SetEmissionBox(const cVector3d& halfExtents);
    const cTrackSet* GetTrackSet() const { return m_trackSet; }

    // Read and written by the tracks and the emitter object.
    float duration = 0.0F;
    float time = 0.0F;
    float step = 0.0F;
    sEmitterParticle state;
    std::vector<std::unique_ptr<sEmitterParticle>> particles;
    float accumulator = 0.0F;
    std::int32_t boxSwitch = 0;
    cVector3d boxHalfExtents;

private:
    const cTrackSet* m_trackSet = nullptr;
};

class cEmitterSet : public cVertexBuffer
{
public:
    explicit cEmitterSet(const cEmitterData* data);
    ~cEmitterSet() override;

    void Build(const cEmitterData* data);
    // dt is the frame step, the colour the emitter object's world colour. Nothing while inactive.
    void Update(float dt, const sColor& color);
    // All particles of all instances, instance after instance, each in its sorted order; the caller sets the
    // world matrix to the identity. No particles: no device state changes.
    void Draw();
    // Starts every instance from time 0.
    void Play();
    // Draws through the named shader from now on; an empty name, a name without a shader, or a shader that
    // did not compile draws through the fixed pipeline.
    void SetShader(const std::string& name);
    // The effect the next draw goes through; null for the fixed pipeline (also while effects are off).
    cShaderEffect* GetShaderEffect() const;

    const cEmitterData* GetData() const { return m_data; }

    // Read and written by the emitter object.
    cVector3d position;
    std::vector<std::unique_ptr<cEmitterInstance>> instances;
    bool loop = false;
    bool active = false;
    float elapsed = 0.0F;
    float duration = 0.0F;
    float speed = 1.0F;
    std::uint32_t particleCount = 0;

private:
    const cEmitterData* m_data = nullptr;
    cResourcePtr<cTextureResource> m_texture;
    cResourcePtr<cShaderResource> m_shader;
};
