// Reads arbitrary bytes as a PVR texture. Whatever the reader takes must fill a texture of its size.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/pvr_texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sPvrImage image;
    if (!LoadPvrImage(stream, image)) {
        return 0;
    }
    auto texture = CreatePvrTexture(image);
    if (texture && (texture->Width() != image.width || texture->Height() != image.height)) {
        std::abort();
    }
    return 0;
}
