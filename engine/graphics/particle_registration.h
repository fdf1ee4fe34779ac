#pragma once
// The particle system's resource kinds, registered with the graphic kinds when the device object is made.

void RegisterParticleResource();
void RegisterEmitterResource();
