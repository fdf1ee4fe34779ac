#pragma once
// A chain of full-screen effects over what a scene drew into render-target textures. Each effect reads the
// target its Begin pushed; each of its passes draws a quad that the pass annotations fScaleX and fScaleY may
// shrink towards the lower left. RenderFade blends the untouched picture over the result.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/graphics/shader_resource.h"
#include "engine/graphics/vertex_buffer.h"

#include <string>
#include <vector>

class cPostEffect : public cDirectXGraphicsObject
{
public:
    // One quad vertex: position and one texture coordinate.
    struct sQuadVertex
    {
        float x, y, z;
        float u, v;
    };

    cPostEffect();
    ~cPostEffect() override;

    // Appends the effects of a comma-separated list (names without a working effect are skipped) and
    // rebuilds every quad.
    void SetEffects(const std::string& list);
    void Begin();
    void Render();
    void RenderFade(float fade);

    std::size_t GetChainLength() const { return m_chain.size(); }
    const std::vector<sQuadVertex>& GetQuads() const { return m_quads; }

private:
    // Runs the chain; gives the number of quads drawn.
    std::uint32_t RenderChain();
    void DrawQuad(std::uint32_t quad);

    std::vector<cResourcePtr<cShaderResource>> m_chain;
    cResourcePtr<cShaderResource> m_default;
    cVertexBuffer m_quadBuffer;
    std::vector<sQuadVertex> m_quads;
};
