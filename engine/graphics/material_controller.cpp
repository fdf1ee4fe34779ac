/*
 * Works out which texture each stage of a model material draws with and hands it to the device or
 * to an effect. The constructor turns the material's texture names into resources, SetStageTexture
 * lays an override over them, and GetStageTexture chooses between the two. Both binding paths ask
 * it at every call, so a changed override shows at the next bind.
 */
#include "engine/graphics/material_controller.h"

#include "engine/graphics/shader_effect.h"

#include "engine/foundation/io/file_system.h"
#include "engine/foundation/text/text.h"
#include "engine/graphics/model.h"
#include "engine/platform/gpu/types.h"

cMaterialController::cMaterialController(const sModelMaterial& material)
    : m_startIndex(material.startIndex), m_triangleCount(material.triangleCount),
      m_stageMatrices(material.stageMatrices), m_overrides(material.textureNames.size(), nullptr)
{
    for (const std::string& path : material.textureNames) {
        // Lower case makes names that differ only in case ask for the same resource.
        std::string name = ToLower(cFileInfo(path).GetBaseName());
        if (!name.empty()) {
            m_stageTextures.emplace_back(name);
        }
    }
}

std::uint32_t cMaterialController::SetStageTexture(std::uint32_t stage, cTexture* texture)
{
    if (stage < m_overrides.size()) {
        m_overrides[stage] = texture;
    }
    return stage;
}

std::string cMaterialController::GetTextureName(std::uint32_t stage) const
{
    // Overrides are not consulted, so the name can differ from the texture drawn.
    if (stage < m_stageTextures.size() && m_stageTextures[stage]) {
        return m_stageTextures[stage]->GetName();
    }
    return {};
}

cTexture* cMaterialController::GetStageTexture(std::uint32_t stage) const
{
    if (stage < m_overrides.size() && m_overrides[stage] != nullptr) {
        return m_overrides[stage];
    }
    if (stage < m_stageTextures.size() && m_stageTextures[stage]) {
        return m_stageTextures[stage]->GetTexture();
    }
    return nullptr;
}

void cMaterialController::BindTexture(cTexture& texture, std::uint32_t stage) const
{
    // The offset counts whole pictures, whatever power-of-two enlargement the texture has.
    cMatrix& matrix = texture.GetMatrix();
    // The matrix belongs to the texture, so every bind writes this controller's offsets again
    // before Bind. With _11 at 0.5, an offset of 0.5 becomes 0.25.
    matrix._31 = m_offsetU * matrix._11;
    matrix._32 = m_offsetV * matrix._22;
    texture.Bind(stage);
}

void cMaterialController::SetEffectTextures(cShaderEffect* effect) const
{
    if (effect == nullptr) {
        BindStages();
        return;
    }
    for (std::uint32_t stage = 0; stage < m_overrides.size(); ++stage) {
        if (cTexture* texture = GetStageTexture(stage)) {
            effect->SetTexture(stage, texture);
        }
    }
}

void cMaterialController::BindStages() const
{
    auto stages = static_cast<std::uint32_t>(m_overrides.size());
    for (std::uint32_t stage = 0; stage < stages; ++stage) {
        if (cTexture* texture = GetStageTexture(stage)) {
            BindTexture(*texture, stage);
        } else {
            UnbindTexture(stage);
        }
    }
    // Without this, textures bound for an earlier draw would stay on the stages this material does
    // not use.
    for (std::uint32_t stage = stages; stage < platform::gpu::kStageCount; ++stage) {
        UnbindTexture(stage);
    }
}
