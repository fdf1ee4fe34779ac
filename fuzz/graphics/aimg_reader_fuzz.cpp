// Reads arbitrary bytes as an aimg picture (colour image, mask image). A picture that loads covers its used
// rectangle.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/alpha_texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<cTexture> texture = LoadAlphaTexture(stream);
    if (texture && (texture->IsEmpty() || texture->GetUsedRect().right > texture->GetDesc().width ||
                    texture->GetUsedRect().bottom > texture->GetDesc().height)) {
        std::abort();
    }
    return 0;
}
