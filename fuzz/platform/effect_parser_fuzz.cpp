// Effect-framework parser: any text must be refused with a message or parsed within bounds, and the plain
// HLSL it leaves keeps the source's size and line breaks.

#include "engine/platform/gpu/effect_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    if (description.hlsl.size() != text.size() || std::count(description.hlsl.begin(), description.hlsl.end(), '\n') !=
                                                      std::count(text.begin(), text.end(), '\n')) {
        std::abort();
    }
    for (const platform::gpu::sEffectTechnique& technique : description.techniques) {
        for (const platform::gpu::sEffectPass& pass : technique.passes) {
            platform::gpu::sRenderState state;
            platform::gpu::ApplyPassStates(pass.states, state, &error);
        }
    }
    return 0;
}
