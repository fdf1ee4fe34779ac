#pragma once
// The one draw of a particle effect: every quad copied into a dynamic vertex buffer in one lock, then one
// indexed draw through the shared quad index buffer with the z-buffer off.

#include "engine/particles/emitter_particle.h"

#include <cstdint>
#include <cstring>
#include <functional>

class cShaderEffect;
class cTextureResource;

// Binds the resource's texture to stage 0 (stage 0 is left alone without one) and clears stages 1 to 7.
// With an effect the texture goes to the effect's stage 0 instead of the fixed pipeline's.
void BindParticleTexture(const cTextureResource* texture, cShaderEffect* effect = nullptr);

// Sizes the buffer to quadCount quads (at most kMaxParticlesPerDraw), has fill write them, and draws: once
// per pass of the effect, or once through the fixed pipeline without one.
// Nothing is drawn when there is nothing to draw or the lock gives no memory. Returns whether it drew.
// fill gets the locked bytes and the number of quads they hold, and writes them with WriteQuad.
bool DrawParticleQuads(cVertexBuffer& buffer, std::uint32_t quadCount,
                       const std::function<void(std::uint8_t* bytes, std::uint32_t count)>& fill,
                       cShaderEffect* effect = nullptr);

// Copies one quad's 96 bytes and moves out past them.
inline void WriteQuad(std::uint8_t*& out, const sParticleQuad& quad)
{
    std::memcpy(out, quad.data(), sizeof(sParticleQuad));
    out += sizeof(sParticleQuad);
}
