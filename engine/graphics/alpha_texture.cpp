/*
 * Builds a texture from a colour picture and a separate mask whose grey becomes the alpha.
 * LoadAlphaTexture reads both from the stream, DecodeMask pads the mask to powers of two, and
 * CombineAlphaMask writes the alpha. The default format picks the path: for DXT3 the alpha is
 * merged into the decoded pixels before the texture is made, otherwise the texture is made first
 * and its locked texels are changed. Without a usable mask the colour picture's alpha stays.
 */
#include "engine/graphics/alpha_texture.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/graphics/graphics.h"
#include "engine/platform/image.h"

#include <algorithm>
#include <vector>

namespace image = platform::image;

void CombineAlphaMask(std::uint8_t* colour, std::size_t pitch, int colourWidth, int colourImageHeight,
                      const image::sImage& mask, int maskImageHeight)
{
    int rows = std::min({colourImageHeight, maskImageHeight, mask.height});
    // The mask's width includes its padding: a mask image 100 texels wide is padded to 128, so
    // columns 100 to 127 get alpha 0 and later ones keep theirs. Rows end at the mask image's real
    // height instead.
    int columns = std::min(colourWidth, mask.width);
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = colour + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < columns; ++x) {
            std::uint32_t m = mask.pixels[static_cast<std::size_t>(y) * mask.width + x];
            // The division rounds down: 255, 128 and 0 give 383 / 3 = 127.
            std::uint32_t grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
            row[x * 4 + 3] = static_cast<std::uint8_t>(grey);
        }
    }
}

namespace {

// The mask as the texture loader would make it: padded to powers of two with transparent black.
bool DecodeMask(const std::vector<std::uint8_t>& bytes, image::sImage& padded, int& imageHeight)
{
    image::sImage mask;
    std::string error;
    if (bytes.empty() || !image::Decode(bytes, mask, error)) {
        return false;
    }
    imageHeight = mask.height;
    padded = image::Pad(mask, image::NextPowerOfTwo(mask.width), image::NextPowerOfTwo(mask.height));
    return true;
}

} // namespace

std::unique_ptr<cTexture> LoadAlphaTexture(cStream& stream)
{
    std::uint32_t colourLength = 0;
    // Checked before the buffer is allocated, so a wrong length cannot ask for up to 4 GiB.
    if (!stream.ReadU32(colourLength) || colourLength > static_cast<std::uint64_t>(stream.Remaining())) {
        LOG_ERROR("Alpha texture refused: its colour image of %u bytes is longer than the file\n", colourLength);
        return nullptr;
    }
    std::vector<std::uint8_t> colourBytes(colourLength);
    if (!stream.ReadBytes(colourBytes.data(), colourBytes.size())) {
        return nullptr;
    }
    // The mask follows its own length field; without room for that there is no mask.
    std::vector<std::uint8_t> maskBytes;
    std::uint32_t maskLength = 0;
    if (stream.ReadU32(maskLength)) {
        maskBytes.resize(static_cast<std::size_t>(stream.Remaining()));
        if (!stream.ReadBytes(maskBytes.data(), maskBytes.size())) {
            maskBytes.clear();
        }
    }
    image::sImage mask;
    int maskHeight = 0;
    bool hasMask = DecodeMask(maskBytes, mask, maskHeight);

    if (g_defaultTextureFormat.load() == kTextureFormatDXT3) {
        image::sImage colour;
        std::string error;
        if (!image::Decode(colourBytes, colour, error)) {
            LOG_ERROR("Alpha texture refused: %s\n", error.c_str());
            return nullptr;
        }
        int width = image::NextPowerOfTwo(colour.width);
        image::sImage padded = image::Pad(colour, width, image::NextPowerOfTwo(colour.height));
        if (hasMask) {
            std::vector<std::uint8_t> bytes(padded.pixels.size() * 4);
            // CombineAlphaMask works on bytes in B, G, R, A order, so 0x80112233 is laid out as 33
            // 22 11 80 whatever the byte order of the machine.
            for (std::size_t i = 0; i < padded.pixels.size(); ++i) {
                std::uint32_t v = padded.pixels[i];
                for (int b = 0; b < 4; ++b) {
                    bytes[i * 4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
                }
            }
            CombineAlphaMask(bytes.data(), static_cast<std::size_t>(width) * 4, width, colour.height, mask, maskHeight);
            for (std::size_t i = 0; i < padded.pixels.size(); ++i) {
                // Only the alpha byte is taken back; the colour bits come from the padded picture.
                padded.pixels[i] = (padded.pixels[i] & 0x00FFFFFFU) | static_cast<std::uint32_t>(bytes[i * 4 + 3])
                                                                          << 24;
            }
        }
        auto texture = CreatePictureTexture(padded, platform::gpu::eFormat::DXT3);
        if (!texture) {
            return nullptr;
        }
        auto result = std::make_unique<cTexture>();
        // The unpadded size is passed, since the texture itself may be larger than the picture.
        result->Adopt(std::move(texture), colour.width, colour.height, kPoolManaged);
        return result;
    }

    cMemoryStream colourStream(std::move(colourBytes));
    auto result = std::make_unique<cTexture>(colourStream, kTextureFormatA8R8G8B8, true);
    if (result->IsEmpty()) {
        return nullptr;
    }
    const auto& gpuTexture = result->GetTexture();
    // The byte layout that CombineAlphaMask expects is tied to this format; with another one the
    // colour picture stays as loaded.
    if (hasMask && gpuTexture->Format() == platform::gpu::eFormat::A8R8G8B8) {
        std::uint8_t* bytes = gpuTexture->Lock();
        if (bytes != nullptr) {
            CombineAlphaMask(bytes, gpuTexture->Pitch(), gpuTexture->Width(), result->GetUsedRect().bottom, mask,
                             maskHeight);
            gpuTexture->Unlock();
        }
    }
    return result;
}
