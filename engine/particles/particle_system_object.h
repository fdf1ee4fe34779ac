#pragma once
// The object type "psystem": runs a particle system of a particle resource at the object, emitting from the
// object's position or, in parent mode, from the shape of the parent's model, and drawn over the scene
// without the depth test.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/particles/particle_resource.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

#include <memory>
#include <string>

class cParticleSystemController : public cObjectController
{
public:
    explicit cParticleSystemController(cGameObject* object) : cObjectController(object) {}

    // Without a system every operation does nothing or answers 0 or false. Names are those of the
    // definition's animations; only Play reads them.
    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& animation) override;
    void SetLoop(const std::string& animation, bool loop) override;
    // Ends a loop by giving the system one more full run; a system that does not loop runs on as it was.
    void Stop() override;
    bool IsPlaying() override;
    bool IsLooping() override;
    cParticleSystem* GetParticleSystem() override { return m_system.get(); }
    void Draw() override;
    // The first update after construction is skipped.
    void Update(float dt) override;
    // The particle resource of that name; the running system is replaced by a new, idle one (none when no
    // resource has the name).
    void SetModel(const std::string& model) override;
    // The system's running time: its duration and time left.
    void SetSpeed(const std::string& animation, float seconds) override;

    cParticleResource* GetResource() const { return m_resource.Get(); }

    // Emit from the shape of the parent object's model.
    bool parentMode = false;

private:
    // The resource outlives the system that points at its definition.
    cResourcePtr<cParticleResource> m_resource;
    std::unique_ptr<cParticleSystem> m_system;
    bool m_skipUpdate = true;
};

class cParticleSystemObject : public cGameObject
{
public:
    cParticleSystemObject(const std::string& objectName, cGameObject* parent);
    const char* GetTypeName() const override { return "psystem"; }

    cParticleSystemController* particles;

private:
    void SetParticles(const std::string& resource) { particles->SetModel(resource); }
    void SetEmissionMode(const std::string& mode) { particles->parentMode = mode == "parent"; }
};
