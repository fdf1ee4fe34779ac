/*
 * Draws a model instance one material at a time, through its shader effect if it has one and
 * otherwise through fixed-function state. Both paths share the bound buffers and the animator's
 * update, and add to the global draw and triangle counters. The effect path returns early, so the
 * stage setup and the cleanup at the end belong to fixed function alone.
 */
#include "engine/graphics/model_instance.h"

#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"

namespace gpu = platform::gpu;

void cModelInstance::Draw(const sColor& color)
{
    if (m_vertexBuffer == nullptr || m_indexBuffer == nullptr) {
        return;
    }
    m_vertexBuffer->Bind();
    m_indexBuffer->Bind();
    // A shader whose file did not compile has no effect: the instance then draws through fixed function.
    cShaderEffect* effect = GetShaderEffect();
    if (m_animator) {
        // Called with a null effect too, so the animator takes part in both paths.
        m_animator->ApplyToEffect(effect);
    }
    cGraphics& graphics = cGraphics::Instance();
    if (effect != nullptr) {
        effect->SetColor(color);
        std::uint32_t vertexCount = m_vertexBuffer->GetCount();
        for (const cMaterialController& material : m_materials) {
            material.SetEffectTextures(effect);
            ++g_drawCallCount;
            g_triangleCount += static_cast<int>(material.m_triangleCount);
            // Each pass draws the material's full range again, but the counters above rise only
            // once per material.
            while (effect->NextPass()) {
                graphics.DrawIndexedTriangles(0, vertexCount, material.m_startIndex, material.m_triangleCount);
            }
        }
        return;
    }
    gpu::sRenderState& state = gpu::EditState(gpu::kStateMaterial | gpu::kStateStages);
    gpu::sStage& stage0 = state.stages[0];
    if (graphics.IsLightingOn()) {
        // Starts from a fresh material so that nothing set by an earlier draw remains.
        state.material = gpu::sMaterial{};
        state.material.diffuse = gpu::sColorF{color.r, color.g, color.b, color.a};
        state.material.ambient = state.material.diffuse;
        // Specular and emissive black, power 0; the colour comes from the material, not the vertices.
        state.colorVertex = false;
        stage0.colorArg2 = gpu::eStageArg::Diffuse;
        stage0.alphaArg2 = gpu::eStageArg::Diffuse;
    } else {
        // PackColor takes alpha first here.
        state.textureFactor = PackColor(color.a, color.r, color.g, color.b);
        stage0.colorArg2 = gpu::eStageArg::Factor;
        stage0.alphaArg2 = gpu::eStageArg::Factor;
    }
    std::uint32_t vertexCount = m_vertexBuffer->GetCount();
    for (const cMaterialController& material : m_materials) {
        material.BindStages();
        ++g_drawCallCount;
        g_triangleCount += static_cast<int>(material.m_triangleCount);
        graphics.DrawIndexedTriangles(0, vertexCount, material.m_startIndex, material.m_triangleCount);
    }
    // Keeps textures of the higher stages from leaking into the next draw; stage 0 is left bound.
    for (std::uint32_t stage = 1; stage < gpu::kStageCount; ++stage) {
        UnbindTexture(stage);
    }
    graphics.EnableVertexBlend(false);
}
