// The picture decoders behind textures (PNG, JPEG, BMP, TGA, DDS): any bytes must be refused with a reason or
// decode to a picture within the largest side, whose pixels fill it exactly; a small one then goes through
// the padding and block compression a texture upload does.

#include "engine/platform/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace image = platform::image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    image::sInfo info;
    const bool known = image::Info(bytes, info);
    image::sImage picture;
    std::string error;
    if (!image::Decode(bytes, picture, error)) {
        if (error.empty() || !picture.pixels.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!known || picture.width != info.width || picture.height != info.height || picture.width > image::MaxSide() ||
        picture.height > image::MaxSide() ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        std::abort();
    }
    if (picture.width <= 64 && picture.height <= 64) {
        const image::sImage padded =
            image::Pad(picture, image::NextPowerOfTwo(picture.width), image::NextPowerOfTwo(picture.height));
        for (platform::gpu::eFormat format : {platform::gpu::eFormat::DXT1, platform::gpu::eFormat::DXT3}) {
            const image::sImage back =
                image::DecodeDxt(image::EncodeDxt(padded, format), padded.width, padded.height, format);
            if (back.pixels.size() != padded.pixels.size()) {
                std::abort();
            }
        }
    }
    return 0;
}
