#pragma once
// Effects: HLSL effect files with their parameters, samplers, techniques and passes. Creating one parses the
// file and compiles each pass's entry points (any thread); the GL programs are linked at first use on the main
// thread. Setters and passes are main thread only.
//
// A pass sequence: Begin saves the device's state block, textures, render target and viewport; each BeginPass
// applies a pass (its render states, its textures on the stages of its samplers, its program), and draws through
// the device then use it instead of fixed function; End restores what Begin saved.

#include "engine/platform/gpu/effect_parser.h"
#include "engine/platform/gpu/objects.h"
#include "engine/platform/gpu/types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gpu {

namespace internal {
struct sEffectProgram;
}

class cGpuEffect
{
public:
    // Null with the parser's or compiler's text in errors when the file is not a working effect.
    static std::shared_ptr<cGpuEffect> Create(std::string_view source, std::string& errors);
    ~cGpuEffect();
    cGpuEffect(const cGpuEffect&) = delete;
    cGpuEffect& operator=(const cGpuEffect&) = delete;

    const sEffectDescription& Description() const { return m_description; }
    int FindTechnique(std::string_view name) const; // -1 when there is none
    int Technique() const { return m_technique; }   // the first one after creation
    void SetTechnique(int technique);
    std::uint32_t PassCount(int technique) const;
    const sEffectAnnotation* PassAnnotation(int technique, std::uint32_t pass, std::string_view name) const;

    // Parameters by index; -1 when there is none, and every setter ignores -1.
    int FindParameter(std::string_view name) const;
    // Elements of an array parameter as declared (0 when it is no array).
    int ArraySize(int parameter) const;
    // Values in declaration order (row after row of each element); extra values are dropped.
    void SetFloats(int parameter, std::span<const float> values);
    void SetVector(int parameter, const std::array<float, 4>& value);
    void SetVectorArray(int parameter, std::span<const std::array<float, 4>> values);
    void SetMatrix(int parameter, const sMatrix& value);
    // Cut to the size the file declares.
    void SetMatrixArray(int parameter, std::span<const sMatrix> values);
    // A texture parameter, or a sampler directly.
    void SetTexture(int parameter, std::shared_ptr<cGpuTexture> texture);
    std::vector<float> Values(int parameter) const;

    // Begin gives the current technique's pass count; false when a sequence already runs or it has none.
    bool Begin(std::uint32_t& passes);
    // False when the pass does not exist or its program cannot be linked (a log line says why).
    bool BeginPass(std::uint32_t pass);
    void EndPass();
    void End();
    bool InSequence() const { return m_inSequence; }

    // Layer use.
    struct sSlot
    {
        std::vector<float> values;
        std::shared_ptr<cGpuTexture> texture;
    };
    const std::vector<sSlot>& Slots() const { return m_slots; }
    std::uint64_t Version() const { return m_version; }
    int SamplerUnit(int parameter) const;

private:
    cGpuEffect() = default;
    bool Build(std::string& errors);

    sEffectDescription m_description;
    std::vector<sSlot> m_slots;      // one per parameter
    std::vector<int> m_samplerUnits; // per parameter: the stage of a sampler, else -1
    std::vector<std::unique_ptr<internal::sEffectProgram>> m_programs;
    std::vector<std::vector<int>> m_passPrograms; // per technique, per pass
    int m_technique = 0;
    std::uint64_t m_version = 1;
    bool m_inSequence = false;
    bool m_inPass = false;
    struct sSaved;
    std::unique_ptr<sSaved> m_saved;
};

} // namespace platform::gpu
