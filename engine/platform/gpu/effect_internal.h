#pragma once
// Effect programs inside the GPU layer: what the draw path asks of the effect pass in use.

#include "engine/platform/gpu/effect_compiler.h"
#include "engine/platform/gpu/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gpu {
class cGpuEffect;
}

namespace platform::gpu::internal {

// One GL program of a pair of stages: with no alpha test, or with the one of a comparison.
struct sEffectVariant
{
    unsigned program = 0;
    bool failed = false;
    int pixelOffset = -1;
    int clipPlanes = -1;
    int clipMask = -1;
    int alphaRef = -1;
};

// Alpha-test keys: 0 for none (or one that always passes), else the comparison's eCompare + 1.
constexpr std::size_t kAlphaKeyCount = 9;
unsigned AlphaKey(const sRenderState& state);

// A linked pair of stages. The compiled text is made on any thread, the GL programs on the main thread.
struct sEffectProgram
{
    std::string vertexEntry;
    std::string pixelEntry;
    std::array<sCompiledStage, 2> stages;
    std::array<sEffectVariant, kAlphaKeyCount> variants{}; // by alpha-test key, linked when first drawn with
    unsigned generation = 0;
    std::array<unsigned, 2> buffers{};           // uniform buffers of the two parameter blocks, shared by variants
    std::array<std::uint64_t, 2> uploaded{};     // the effect version each last received
    std::array<std::vector<int>, 2> memberSlots; // per block member: the parameter index, or -1
    std::vector<std::uint8_t> scratch;
    ~sEffectProgram();
};

// Links the variant of an alpha-test key on first use (or after the device was made again); false when it
// cannot be.
bool LinkEffectProgram(sEffectProgram& program, const cGpuEffect& effect, unsigned alphaKey, std::string& errors);

// The pass the next draws go through (null for fixed function).
void SetActiveEffect(const cGpuEffect* effect, sEffectProgram* program);
bool EffectPassActive();
// Applies GL state, the program and its parameters for a draw with the active pass.
void ApplyEffect(const sRenderState& state, const sViewport& viewport);
// The raster states of a state block (depth, culling, blending, clip planes), as fixed function sets them.
void ApplyGLState(const sRenderState& state);

} // namespace platform::gpu::internal
