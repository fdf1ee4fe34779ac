#pragma once
// Effects as the engine draws with them: every effect gets the same named parameters (transforms, colour, four
// textures with their texture matrices, lights), and the light techniques RenderNoLight and RenderLight1 to
// RenderLight4 are chosen by the number of lights on. Drawers call NextPass in a loop and draw once after each
// call that returns true.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/effect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cShaderEffect;
class cStream;
class cTexture;

// A parameter (or pass annotation) of an effect; every setter does nothing when the effect has no such one.
class cShaderParameter
{
public:
    cShaderParameter() = default;
    cShaderParameter(cShaderEffect* effect, int handle) : m_effect(effect), m_handle(handle) {}
    explicit cShaderParameter(const platform::gpu::sEffectAnnotation* annotation) : m_annotation(annotation) {}

    bool IsValid() const { return m_annotation != nullptr || (m_effect != nullptr && m_handle >= 0); }
    void SetFloat(float value) const;
    void SetVector(const std::array<float, 4>& value) const;
    void SetVectorArray(const std::array<float, 4>* values, std::uint32_t count) const;
    void SetMatrix(const cMatrix& value) const;
    // Cut to the array size the effect declares.
    void SetMatrixArray(const cMatrix* values, std::uint32_t count) const;
    // Elements the effect declares (0 for no array or no parameter).
    std::uint32_t GetArraySize() const;
    // The first number of an annotation (or of a parameter's values); fallback when there is none.
    float GetFloat(float fallback) const;

private:
    platform::gpu::cGpuEffect* Gpu() const;

    cShaderEffect* m_effect = nullptr;
    int m_handle = -1;
    const platform::gpu::sEffectAnnotation* m_annotation = nullptr;
};

class cShaderEffect : public cDirectXGraphicsObject
{
public:
    static constexpr std::size_t kTextureCount = 4;
    static constexpr std::size_t kLightTechniqueCount = 5;

    // Compiles the effect file the stream holds; the compiler's text goes to the log as an error.
    explicit cShaderEffect(cStream& stream);
    ~cShaderEffect() override;

    bool HasEffect() const { return m_effect != nullptr; }
    bool NextPass();
    void SetTexture(std::uint32_t stage, cTexture* texture);
    void SetColor(const sColor& color);
    cShaderParameter GetParameter(const std::string& name);
    std::uint32_t GetPassCount() const;
    cShaderParameter GetPassAnnotation(std::uint32_t pass, const std::string& name) const;
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    platform::gpu::cGpuEffect* GetGpuEffect() const { return m_effect.get(); }
    // The technique the last pass sequence used (-1 before the first).
    int GetTechniqueSetLast() const { return m_techniqueSetLast; }
    int GetLightTechnique(std::size_t lights) const { return m_lightTechniques[lights]; }

private:
    void SetParameters();

    std::shared_ptr<platform::gpu::cGpuEffect> m_effect;
    std::uint32_t m_passCount = 0;
    std::uint32_t m_nextPass = 0;
    int m_chosenTechnique = -1;
    int m_defaultTechnique = -1;
    int m_techniqueSetLast = -1;
    std::array<int, kLightTechniqueCount> m_lightTechniques{};
    std::array<int, kTextureCount> m_textures{};
    std::array<int, kTextureCount> m_textureOffsets{};
    int m_world = -1;
    int m_view = -1;
    int m_projection = -1;
    int m_worldViewProjection = -1;
    int m_color = -1;
    int m_lightPosition = -1;
    int m_lightColor = -1;
};
