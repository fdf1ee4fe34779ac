/*
 * Hands the scene two creators, the particle system's first and the emitter's second; each returns
 * a new object made from a name and a parent.
 */
#include "engine/particles/particle_object_types.h"

#include "engine/particles/emitter_object.h"
#include "engine/particles/particle_system_object.h"
#include "engine/scene/placeholder_objects.h"

void RegisterParticleObjectTypes()
{
    SetParticleObjectCreators(
        [](const std::string& name, cGameObject* parent) -> cGameObject* {
            return new cParticleSystemObject(name, parent);
        },
        [](const std::string& name, cGameObject* parent) -> cGameObject* { return new cEmitterObject(name, parent); });
}
