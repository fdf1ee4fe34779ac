#pragma once
// aimg pictures: a u32 byte length, a colour image file of that length, a u32 (the mask's length, not
// needed), then a mask image file to the end whose grey level becomes the picture's opacity.

#include "engine/graphics/texture.h"

#include <memory>

class cStream;
namespace platform::image {
struct sImage;
}

// The picture of an aimg file from the stream's position; null (with a log line) for a file whose lengths
// do not fit its data or whose colour image cannot be read. A mask that cannot be read leaves the colour
// image as it is.
std::unique_ptr<cTexture> LoadAlphaTexture(cStream& stream);

// Sets the alpha of each colour texel within the first rows and columns both pictures cover to the mask
// texel's (red + green + blue) / 3. colour is rows of pitch bytes, 4 per texel (B, G, R, A); mask is a
// power-of-two picture whose texels beyond the mask image are transparent black.
void CombineAlphaMask(std::uint8_t* colour, std::size_t pitch, int colourWidth, int colourImageHeight,
                      const platform::image::sImage& mask, int maskImageHeight);
