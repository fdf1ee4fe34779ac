#pragma once
// The legacy PowerVR texture container: a 44- or 52-byte header and the first surface's texels, either
// uncompressed 16-, 24- or 32-bit or PVRTC blocks (decoded here in software).

#include "engine/platform/gpu/objects.h"

#include <cstdint>
#include <memory>
#include <vector>

class cStream;

struct sPvrImage
{
    int width = 0;
    int height = 0;
    int formatIndex = 0;
    std::uint32_t pixelType = 0;
    // The texels of the first surface: as stored, or RGBA bytes when decompressed.
    std::vector<std::uint8_t> texels;
    bool decompressed = false;
};

// The texture format index for a pixel type, 0 for one that is not read.
int PvrPixelFormat(std::uint32_t pixelType);
// Reads the header and the first surface from the stream's position. Every size is checked against the data;
// false (with a log line) for anything this reader does not take.
bool LoadPvrImage(cStream& stream, sPvrImage& image);
// PVRTC 1 blocks (twiddled, at least 2 in each direction) of a power-of-two image into width x height RGBA
// bytes; the image is taken to tile. The blocks must hold BlockBytes of the image.
void DecompressPvrtc(const std::uint8_t* blocks, bool twoBit, int width, int height, std::uint8_t* out);
std::size_t PvrtcBlockBytes(bool twoBit, int width, int height);
// A one-level texture of the image in its mapped format; null when it cannot be made.
std::shared_ptr<platform::gpu::cGpuTexture> CreatePvrTexture(const sPvrImage& image);
