// The effect compile (the effect parser, then the HLSL compiler for each pass's entry points): any text must
// give an effect, or none with a reason.

#include "engine/platform/gpu/effect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string errors;
    std::shared_ptr<platform::gpu::cGpuEffect> effect = platform::gpu::cGpuEffect::Create(text, errors);
    if (!effect) {
        if (errors.empty()) {
            std::abort();
        }
        return 0;
    }
    if (effect->Description().techniques.empty()) {
        std::abort();
    }
    return 0;
}
