#pragma once
// The scene object types that run particle effects, "psystem" and "emitter". The scene registers their
// keywords in its own order; this hands it their creators. Called once before any scene is built.

void RegisterParticleObjectTypes();
