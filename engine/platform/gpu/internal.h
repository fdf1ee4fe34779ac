#pragma once
// Shared between the GPU layer's own files; not for the engine.

#include <cstdint>

namespace platform::gpu::internal {

// Clears a render-target texture to one ARGB colour (main thread).
void ClearTexture(unsigned name, std::uint32_t argb);
// Counts device creations; a GL name made under an older one is gone with its context.
unsigned Generation();

} // namespace platform::gpu::internal

#include "engine/platform/gpu/types.h"

#include <array>
#include <string>

namespace platform::gpu::internal {

// What the bound vertex layout offers the fixed-function shader.
struct sVertexInputs
{
    bool hasDiffuse = false;
    std::array<int, kStageCount> texDims{}; // components of each coordinate set, 0 when absent
    bool operator==(const sVertexInputs&) const = default;
};

// The uber-shader that stands in for fixed function.
extern const char* const kFixedVertexSource;
// The fragment shader: general (uniforms choose the stage operations) for a null state block, else
// specialised to the block's stage setup.
std::string FixedFragmentSource(const sRenderState* state, const std::array<bool, kStageCount>& textured);
// Names the specialised fragment shader a state block needs.
std::string FixedVariantKey(const sRenderState& state, const std::array<bool, kStageCount>& textured);

bool CreateFixedFunction(std::string& error);
void DestroyFixedFunction();
// Applies the state block, the vertex inputs and the viewport (GL state and uniforms); skips what is unchanged.
void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured);
void AllowVariants(bool allow);
// Forgets what was applied (after other code changed GL state).
void InvalidateFixedFunction();

} // namespace platform::gpu::internal
