/*
 * Sets up the textures for a particle effect and draws its quads. The draw binds no texture
 * itself, so callers bind first and pass the same effect to both functions.
 */
#include "engine/particles/particle_quads.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/shader_effect.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/types.h"

#include <algorithm>

void BindParticleTexture(const cTextureResource* texture, cShaderEffect* effect)
{
    cTexture* picture = texture != nullptr ? texture->GetTexture() : nullptr;
    if (picture != nullptr && effect != nullptr) {
        effect->SetTexture(0, picture);
    } else if (picture != nullptr) {
        picture->Bind(0);
    } else {
        UnbindTexture(0);
    }
    for (std::uint32_t stage = 1; stage < platform::gpu::kStageCount; ++stage) {
        UnbindTexture(stage);
    }
}

bool DrawParticleQuads(cVertexBuffer& buffer, std::uint32_t quadCount,
                       const std::function<void(std::uint8_t* bytes, std::uint32_t count)>& fill, cShaderEffect* effect)
{
    quadCount = std::min(quadCount, kMaxParticlesPerDraw);
    // Four vertices and two triangles per quad: 10 quads take 40 vertices and 20 triangles.
    const std::uint32_t vertexCount = quadCount * 4;
    buffer.Resize(vertexCount);
    std::uint8_t* bytes = buffer.Lock(0, vertexCount);
    // Leaving here comes before any change of device state, so there is nothing to restore.
    if (bytes == nullptr) {
        return false;
    }
    fill(bytes, quadCount);
    buffer.Unlock();
    buffer.Bind();
    cGraphics& graphics = cGraphics::Instance();
    graphics.GetQuadIndexBuffer().Bind();
    // The caller's depth setting is remembered and put back after the last pass, so later draws
    // are not affected.
    const bool depth = graphics.IsDepthOn();
    graphics.EnableZBuffer(false);
    if (effect != nullptr) {
        while (effect->NextPass()) {
            graphics.DrawIndexedTriangles(vertexCount, quadCount * 2);
        }
    } else {
        graphics.DrawIndexedTriangles(vertexCount, quadCount * 2);
    }
    graphics.EnableZBuffer(depth);
    return true;
}
