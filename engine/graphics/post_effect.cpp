#include "engine/graphics/post_effect.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"

#include <sstream>

namespace {

constexpr float kScreenWidth = 1024.0F;
constexpr float kScreenHeight = 768.0F;
constexpr std::uint32_t kInitialVertices = 40;

void AppendQuad(std::vector<cPostEffect::sQuadVertex>& quads, float x1, float y1, float u1, float v0)
{
    // A, B, C, D: drawn as A B C and C D A by the quad index buffer.
    quads.push_back({-0.5F, 0.5F, 0.0F, 0.0F, 1.0F});
    quads.push_back({-0.5F, y1, 0.0F, 0.0F, v0});
    quads.push_back({x1, y1, 0.0F, u1, v0});
    quads.push_back({x1, 0.5F, 0.0F, u1, 1.0F});
}

cShaderEffect* EffectOf(const cResourcePtr<cShaderResource>& resource)
{
    return resource ? resource->GetEffect() : nullptr;
}

} // namespace

cPostEffect::cPostEffect() : m_quadBuffer(kFvfPosition | FvfTexCoords(1), nullptr, 0)
{
    m_quadBuffer.Reserve(kInitialVertices);
    m_quadBuffer.Resize(kInitialVertices);
    m_default.Assign("pe_default");
}

cPostEffect::~cPostEffect() = default;

void cPostEffect::SetEffects(const std::string& list)
{
    std::stringstream parts(list);
    std::string name;
    while (std::getline(parts, name, ',')) {
        cResourcePtr<cShaderResource> resource;
        resource.Assign(name);
        // A resource whose file did not compile has no effect: drawing through it would draw nothing, and
        // its render target would only hide the picture, so it stays out of the chain.
        if (EffectOf(resource) != nullptr) {
            m_chain.push_back(std::move(resource));
        }
    }
    m_quads.clear();
    float sx = 1.0F;
    float sy = 1.0F;
    for (const cResourcePtr<cShaderResource>& resource : m_chain) {
        cShaderEffect* effect = EffectOf(resource);
        for (std::uint32_t pass = 0; pass < effect->GetPassCount(); ++pass) {
            float nx = sx * effect->GetPassAnnotation(pass, "fScaleX").GetFloat(1.0F);
            float ny = sy * effect->GetPassAnnotation(pass, "fScaleY").GetFloat(1.0F);
            AppendQuad(m_quads, nx * kScreenWidth - 0.5F, ny * kScreenHeight + 0.5F, sx, 1.0F - sy);
            sx = nx;
            sy = ny;
        }
    }
    AppendQuad(m_quads, kScreenWidth - 0.5F, kScreenHeight + 0.5F, 1.0F, 0.0F);
    m_quadBuffer.SetData(m_quads.data(), static_cast<std::uint32_t>(m_quads.size()));
}

void cPostEffect::Begin()
{
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        cGraphics::Instance().PushRenderTarget();
    }
}

void cPostEffect::DrawQuad(std::uint32_t quad)
{
    // A technique chosen at draw time may have more passes than the quads were built for: those draw the
    // last (full-screen) quad rather than reading past the buffer.
    auto quadCount = static_cast<std::uint32_t>(m_quads.size() / 4);
    if (quadCount == 0) {
        return;
    }
    quad = std::min(quad, quadCount - 1);
    cGraphics::Instance().DrawIndexedTriangles(static_cast<std::int32_t>(4 * quad), m_quadBuffer.GetCount(), 0, 2);
}

std::uint32_t cPostEffect::RenderChain()
{
    cGraphics& graphics = cGraphics::Instance();
    m_quadBuffer.Bind();
    graphics.GetQuadIndexBuffer().Bind();
    graphics.SetWorldMatrix(cMatrix());
    std::uint32_t quad = 0;
    for (const cResourcePtr<cShaderResource>& resource : m_chain) {
        cTexture* source = graphics.PopRenderTarget();
        if (source == nullptr) {
            break;
        }
        cShaderEffect* effect = EffectOf(resource);
        effect->SetTexture(0, source);
        while (effect->NextPass()) {
            DrawQuad(quad);
            ++quad;
        }
    }
    return quad;
}

void cPostEffect::Render()
{
    if (!m_chain.empty()) {
        RenderChain();
        cGraphics::Instance().RestoreScreenViewport();
    }
}

void cPostEffect::RenderFade(float fade)
{
    if (m_chain.empty()) {
        return;
    }
    cTexture* picture = cGraphics::Instance().TopRenderTarget();
    std::uint32_t quad = RenderChain();
    if (cShaderEffect* effect = EffectOf(m_default)) {
        effect->SetTexture(0, picture);
        effect->SetColor(sColor{1.0F, 1.0F, 1.0F, 1.0F - fade});
        while (effect->NextPass()) {
            DrawQuad(quad);
            ++quad;
        }
    }
    cGraphics::Instance().RestoreScreenViewport();
}
