#pragma once
// The per-instance state of one model material: its index range, texture offsets, stage matrices, the
// texture resources its names refer to, and per-stage texture overrides.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"

#include <cstdint>
#include <string>
#include <vector>

struct sModelMaterial;
class cShaderEffect;

class cMaterialController
{
public:
    explicit cMaterialController(const sModelMaterial& material);
    cMaterialController(const cMaterialController& other) = default;
    cMaterialController& operator=(const cMaterialController& other) = default;
    virtual ~cMaterialController() = default;

    // Replaces the texture of a stage below the number of texture names (null restores the material's
    // own); any other stage is ignored. Returns the stage.
    std::uint32_t SetStageTexture(std::uint32_t stage, cTexture* texture);
    // The resource name of the stage's texture, or empty.
    std::string GetTextureName(std::uint32_t stage) const;
    // The texture a stage draws with: the override, else the stage texture, else none.
    cTexture* GetStageTexture(std::uint32_t stage) const;
    // Fixed-function binding: every stage of the material bound or unbound, the stages above up to 7
    // unbound.
    void BindStages() const;
    // Effect binding: each stage with a texture goes to the effect; the others stay as they are. A null
    // effect binds the stages for fixed function.
    void SetEffectTextures(cShaderEffect* effect) const;

    std::uint32_t m_startIndex = 0;
    std::uint32_t m_triangleCount = 0;
    float m_offsetU = 0.0f;
    float m_offsetV = 0.0f;
    std::vector<cMatrix> m_stageMatrices;
    std::vector<cResourcePtr<cTextureResource>> m_stageTextures; // one per non-empty texture name
    std::vector<cTexture*> m_overrides;                          // one per texture name, not owned

private:
    void BindTexture(cTexture& texture, std::uint32_t stage) const;
};
