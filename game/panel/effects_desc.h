#pragma once
// The named particle effects of "effects_desc", started as particle systems at a position. The panel keeps one
// running effect (the last item flight's), advances it each frame and frees it once its length has passed.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/particles/particle_resource.h"

#include <map>
#include <memory>
#include <string>

class cParticleSystem;

struct sEffectDesc
{
    cResourcePtr<cParticleResource> particles;
    cMatrix matrix;
    float length = 1.0F;
};

class cEffectsDesc
{
public:
    // Reads "effects_desc"; a missing resource leaves the table empty.
    cEffectsDesc();
    ~cEffectsDesc();
    cEffectsDesc(const cEffectsDesc&) = delete;
    cEffectsDesc& operator=(const cEffectsDesc&) = delete;

    // Null when no effect has the name or its particle resource is missing.
    std::unique_ptr<cParticleSystem> Play(const std::string& name, const cVector3d& position);
    // The effect becomes the running one; the one running before is freed.
    void SetRunning(std::unique_ptr<cParticleSystem> effect);
    void Update(float dt);
    void Draw();

    cParticleSystem* Running() const { return m_running.get(); }
    const std::map<std::string, sEffectDesc>& Effects() const { return m_effects; }

private:
    std::map<std::string, sEffectDesc> m_effects;
    std::unique_ptr<cParticleSystem> m_running;
    float m_runningLeft = 0.0F;
};
