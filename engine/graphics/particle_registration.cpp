#include "engine/graphics/particle_registration.h"

// The "particle" and "emitter" kinds are not built yet; their registration is a no-op until they are.
void RegisterParticleResource() {}

void RegisterEmitterResource() {}
