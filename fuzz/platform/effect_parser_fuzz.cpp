// Effect-framework parser: any text must be refused with a message or parsed within bounds, and the plain
// HLSL it leaves keeps the preprocessed source's size and line breaks.

#include "engine/platform/gpu/effect_compiler.h"
#include "engine/platform/gpu/effect_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::gpu::sEffectDescription description;
    std::string error;
    if (!platform::gpu::ParseEffect(text, description, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::string preprocessed;
    if (!platform::gpu::internal::PreprocessHlsl(text, preprocessed, error)) {
        std::abort(); // the parser had it preprocessed
    }
    const std::string& hlsl = description.hlsl;
    if (hlsl.size() != preprocessed.size() ||
        std::count(hlsl.begin(), hlsl.end(), '\n') != std::count(preprocessed.begin(), preprocessed.end(), '\n')) {
        std::abort();
    }
    std::vector<std::string> unknown;
    for (const platform::gpu::sEffectTechnique& technique : description.techniques) {
        for (const platform::gpu::sEffectPass& pass : technique.passes) {
            platform::gpu::sRenderState state;
            platform::gpu::ApplyPassStates(pass.states, state, &unknown);
        }
    }
    return 0;
}
