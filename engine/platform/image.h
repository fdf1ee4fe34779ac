#pragma once
// Picture files: PNG, JPEG, BMP and TGA through stb_image, DDS through our own reader, DXT through libsquish,
// and PNG writing. Pixels are ARGB words (BGRA bytes), rows top first. Safe on any thread.

#include "engine/platform/gpu/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::image {

enum class eKind
{
    Unknown,
    Png,
    Jpeg,
    Bmp,
    Tga,
    Dds,
};

struct sImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height ARGB words
};

struct sInfo
{
    eKind kind = eKind::Unknown;
    int width = 0;
    int height = 0;
};

// The largest side a picture may have.
constexpr int kMaxSide = 16384;
// Lowers the largest side to what the drawing device takes (any thread; clamped to 1..kMaxSide).
void SetMaxSide(int side);
int MaxSide();
// Whether a compressed file of fileBytes can hold width x height pixels: deflate gives at most 1032 bytes per
// byte, and one byte holds 8 pixels at 1 bit, so anything past that (plus a 1024x1024 allowance) is a lie.
bool PlausibleSize(std::size_t fileBytes, int width, int height);

// The kind by signature (TGA has none: a plausible header counts).
eKind Sniff(std::span<const std::uint8_t> data);
// Kind and size without decoding; false for data that is no picture we read.
bool Info(std::span<const std::uint8_t> data, sInfo& info);
// Decodes any kind to ARGB; false with a reason for bad data.
bool Decode(std::span<const std::uint8_t> data, sImage& image, std::string& error);

// A DDS file's first level as stored.
struct sDds
{
    int width = 0;
    int height = 0;
    gpu::eFormat format =
        gpu::eFormat::Unknown; // DXT1, DXT3, A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, A8
    bool dxt5 = false;         // DXT5 blocks (format Unknown); decoded only
    // Uncompressed layouts: bits per pixel and channel masks (any layout decodes, known ones set format).
    int bitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    bool luminance = false;
    std::vector<std::uint8_t> data; // level 0, rows (of blocks) top first, tightly packed
};
// Reads a DDS file's header and first level. Every size is checked against the data.
bool ReadDds(std::span<const std::uint8_t> data, sDds& dds, std::string& error);
// Expands a DDS level to ARGB.
bool DdsToImage(const sDds& dds, sImage& image, std::string& error);

// Smallest power of two not below n (n >= 1).
int NextPowerOfTwo(int n);
// Copies the picture into the top-left of a width x height one; the rest is transparent black.
sImage Pad(const sImage& image, int width, int height);

// DXT1 or DXT3 blocks of the picture (libsquish), rows of blocks top first.
std::vector<std::uint8_t> EncodeDxt(const sImage& image, gpu::eFormat format);
// ARGB pixels of DXT1 or DXT3 blocks.
sImage DecodeDxt(std::span<const std::uint8_t> blocks, int width, int height, gpu::eFormat format);

// A PNG file of the picture (alpha kept).
bool WritePng(const sImage& image, std::vector<std::uint8_t>& file);

} // namespace platform::image
