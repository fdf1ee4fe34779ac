/*
 * Reads PVR texture files into plain texels and uploads them as GPU textures. LoadPvrImage checks
 * the header, refuses what it can't handle, reads the texels and, for the two PVRTC types, runs
 * DecompressPvrtc to get 8-bit RGBA. The decoder fetches 8-byte blocks through Twiddle, unpacks
 * their modulation into a grid and uses it to mix two colours interpolated between block centres.
 * CreatePvrTexture then reorders the channels for the texture's format; the decompressed flag in
 * sPvrImage tells it which texel layout it was given.
 */
#include "engine/graphics/pvr_texture.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/graphics/texture.h"
#include "engine/platform/image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gpu = platform::gpu;

namespace {

constexpr std::uint32_t kTypeRgba4444 = 0x10;
constexpr std::uint32_t kTypeRgba5551 = 0x11;
constexpr std::uint32_t kTypeRgba8888 = 0x12;
constexpr std::uint32_t kTypeRgb565 = 0x13;
constexpr std::uint32_t kTypeRgb888 = 0x15;
constexpr std::uint32_t kTypePvrtc2 = 0x18;
constexpr std::uint32_t kTypePvrtc4 = 0x19;
constexpr std::uint32_t kFlagTwiddled = 0x200;
constexpr std::uint32_t kFlagCubeMap = 0x1000;

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int BytesPerStoredTexel(std::uint32_t type)
{
    switch (type) {
    case kTypeRgba8888:
        return 4;
    case kTypeRgb888:
        return 3;
    // The 16-bit types land here. The PVRTC types would too, so their size comes from
    // PvrtcBlockBytes instead.
    default:
        return 2;
    }
}

// A block colour widened to 5 bits per colour channel and 4 bits of alpha.
struct sColor5554
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// Colour A: bit 15 opaque; then RGB 554, or ARGB 3443.
sColor5554 ColorA(std::uint32_t data)
{
    if ((data & 0x8000) != 0) {
        // Blue has four bits, because bit 0 of the word is the modulation mode. Repeating its top
        // bit at the bottom lets full blue reach 31: 0x1E | 0x1 = 0x1F.
        return {static_cast<int>((data >> 10) & 0x1F), static_cast<int>((data >> 5) & 0x1F),
                static_cast<int>((data & 0x1E) | ((data & 0x1E) >> 4)), 0xF};
    }
    // Four-bit channels widen by repeating their top bit, three-bit blue by repeating its top two.
    // Alpha's three bits get a zero below them, so a colour in this form reaches at most 14 of 15.
    return {static_cast<int>(((data >> 7) & 0x1E) | ((data >> 11) & 0x1)),
            static_cast<int>(((data >> 3) & 0x1E) | ((data >> 7) & 0x1)),
            static_cast<int>(((data & 0xE) << 1) | ((data & 0xE) >> 2)), static_cast<int>((data >> 11) & 0xE)};
}

// Colour B: bit 31 opaque; then RGB 555, or ARGB 3444.
sColor5554 ColorB(std::uint32_t data)
{
    if ((data & 0x80000000U) != 0) {
        return {static_cast<int>((data >> 26) & 0x1F), static_cast<int>((data >> 21) & 0x1F),
                static_cast<int>((data >> 16) & 0x1F), 0xF};
    }
    // The same layout as in ColorA, 16 bits higher, except that blue has four bits here since no
    // mode bit takes up its lowest place.
    return {static_cast<int>(((data >> 23) & 0x1E) | ((data >> 27) & 0x1)),
            static_cast<int>(((data >> 19) & 0x1E) | ((data >> 23) & 0x1)),
            static_cast<int>(((data >> 15) & 0x1E) | ((data >> 19) & 0x1)), static_cast<int>((data >> 27) & 0xE)};
}

// Index of block (x, y) in Morton order: y's bits below x's over the smaller side, the larger side's rest above.
std::uint32_t Twiddle(std::uint32_t xSize, std::uint32_t ySize, std::uint32_t x, std::uint32_t y)
{
    std::uint32_t minSide = std::min(xSize, ySize);
    std::uint32_t rest = xSize < ySize ? y : x;
    std::uint32_t index = 0;
    int shift = 0;
    for (std::uint32_t bit = 1; bit < minSide; bit <<= 1, ++shift) {
        if ((y & bit) != 0) {
            index |= 1U << (2 * shift);
        }
        if ((x & bit) != 0) {
            index |= 1U << (2 * shift + 1);
        }
    }
    // In a 4 x 2 block image, block (3, 1) gets index 3 from the one shared bit; the rest, 3 >> 1
    // = 1, goes in above it: 3 | 1 << 2 = 7. With equal sides the rest is zero.
    return index | (rest >> shift) << (2 * shift);
}

// One 8-byte block. Bit 0 of the colour word is the modulation mode, the remainder of its lower
// half is colour A and its upper half colour B.
struct sWord
{
    std::uint32_t modulation = 0;
    std::uint32_t color = 0;
};

// Modulation values (eighths of colour B; 14 = 4 with punch-through alpha) and modes of a 2 x 2 group of
// blocks, indexed [x][y].
struct sModulationGrid
{
    // Sized for two 8-texel blocks across and two 4-texel blocks down. In the two-bit format the
    // values are codes from 0 to 3, which Modulation turns into eighths.
    int values[16][8] = {};
    int modes[16][8] = {};
};

void UnpackModulation(const sWord& word, int offsetX, int offsetY, bool twoBit, sModulationGrid& grid)
{
    std::uint32_t mode = word.color & 1;
    std::uint32_t bits = word.modulation;
    if (!twoBit) {
        static constexpr int kStandard[4] = {0, 3, 5, 8};
        // Code 2 gives 14: the decoder takes 10 off any value above 10, blends half and half with
        // the remaining 4, and sets alpha to 0.
        static constexpr int kPunchThrough[4] = {0, 4, 14, 8};
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                int code = static_cast<int>(bits & 3);
                grid.values[x + offsetX][y + offsetY] = mode != 0 ? kPunchThrough[code] : kStandard[code];
                grid.modes[x + offsetX][y + offsetY] = static_cast<int>(mode);
                bits >>= 2;
            }
        }
        return;
    }
    if (mode == 0) {
        // One bit per texel: 0 or full colour B.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                // 3 is the code that Modulation's table maps to 8 eighths, so both two-bit modes
                // store the same kind of code.
                grid.values[x + offsetX][y + offsetY] = (bits & 1) != 0 ? 3 : 0;
                grid.modes[x + offsetX][y + offsetY] = 0;
                bits >>= 1;
            }
        }
        return;
    }
    // Two bits for every other texel; the others average their neighbours. Bit 0 picks horizontal-only or
    // vertical-only averaging (by bit 20); the texels whose low bit carries that choice read their high bit
    // twice.
    if ((bits & 1) != 0) {
        mode = (bits & (1U << 20)) != 0 ? 3 : 2;
        // Bit 20 is the low bit of the eleventh stored code, the texel at (4, 2). Copying bit 21
        // down over it makes that code 0 or 3.
        bits = (bits & (1U << 21)) != 0 ? bits | (1U << 20) : bits & ~(1U << 20);
    }
    // The same for the first code, at (0, 0). This has to follow the test above, which still needs
    // the original bit 0.
    bits = (bits & 2) != 0 ? bits | 1 : bits & ~1U;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            grid.modes[x + offsetX][y + offsetY] = static_cast<int>(mode);
            // The 32 bits hold 16 codes, four per row: even x in even rows, odd x in odd rows.
            if (((x ^ y) & 1) == 0) {
                grid.values[x + offsetX][y + offsetY] = static_cast<int>(bits & 3);
                bits >>= 2;
            }
        }
    }
}

// Gives colour B's weight in eighths, plus 10 for punch-through. Averaging reads direct
// neighbours, so in the two-bit format (x, y) must not lie on the grid's edge; the decoder asks
// for x from 4 to 11 and y from 2 to 5.
int Modulation(const sModulationGrid& grid, int x, int y, bool twoBit)
{
    if (!twoBit) {
        return grid.values[x][y];
    }
    static constexpr int kValues[4] = {0, 3, 5, 8};
    auto v = [&](int ax, int ay) { return kValues[grid.values[ax][ay]]; };
    int mode = grid.modes[x][y];
    if (mode == 0 || ((x ^ y) & 1) == 0) {
        return v(x, y);
    }
    if (mode == 1) {
        // Direct neighbours have the other parity, so they hold stored codes whatever their
        // block's mode. Adding half the divisor rounds to nearest: 3, 3, 5 and 8 give (19 + 2) / 4
        // = 5.
        return (v(x, y - 1) + v(x, y + 1) + v(x - 1, y) + v(x + 1, y) + 2) / 4;
    }
    if (mode == 2) {
        return (v(x - 1, y) + v(x + 1, y) + 1) / 2;
    }
    return (v(x, y - 1) + v(x, y + 1) + 1) / 2;
}

// Builds the value byte by byte, lowest first, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint32_t ReadWord(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

// The compressed types map to the 32-bit format because LoadPvrImage decodes them;
// kTextureFormatNone is its sign to refuse a type.
int PvrPixelFormat(std::uint32_t pixelType)
{
    switch (pixelType) {
    case kTypeRgba4444:
        return kTextureFormatA4R4G4B4;
    case kTypeRgba5551:
        return kTextureFormatA1R5G5B5;
    case kTypeRgba8888:
    case kTypePvrtc2:
    case kTypePvrtc4:
        return kTextureFormatA8R8G8B8;
    case kTypeRgb565:
        return kTextureFormatR5G6B5;
    case kTypeRgb888:
        return kTextureFormatR8G8B8;
    default:
        return kTextureFormatNone;
    }
}

std::size_t PvrtcBlockBytes(bool twoBit, int width, int height)
{
    // Blocks of 8 x 4 (2 bits per texel) or 4 x 4, at least two each way.
    auto across = static_cast<std::size_t>(std::max(width / (twoBit ? 8 : 4), 2));
    auto down = static_cast<std::size_t>(std::max(height / 4, 2));
    // A 4 x 4 image at 4 bits per texel still takes 2 x 2 blocks, so 32 bytes.
    return across * down * 8;
}

// Needs PvrtcBlockBytes bytes of input and width * height * 4 bytes of output, which it fills with
// RGBA. The sides must be powers of two for the block addresses to be right.
void DecompressPvrtc(const std::uint8_t* blocks, bool twoBit, int width, int height, std::uint8_t* out)
{
    const int wordWidth = twoBit ? 8 : 4;
    const int wordHeight = 4;
    const int fullWidth = std::max(width, 2 * wordWidth);
    const int fullHeight = std::max(height, 2 * wordHeight);
    const int wordsX = fullWidth / wordWidth;
    const int wordsY = fullHeight / wordHeight;
    // Images below the minimum of 2 x 2 blocks are decoded at that size here and cropped at the
    // end.
    std::vector<std::uint8_t> full(static_cast<std::size_t>(fullWidth) * fullHeight * 4);
    // Adding the count first keeps the remainder from going negative: with 4 blocks, -1 becomes 3.
    auto wrapX = [&](int v) { return (v + wordsX) % wordsX; };
    auto wrapY = [&](int v) { return (v + wordsY) % wordsY; };
    auto word = [&](int x, int y) {
        std::size_t at =
            static_cast<std::size_t>(Twiddle(static_cast<std::uint32_t>(wordsX), static_cast<std::uint32_t>(wordsY),
                                             static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) *
            8;
        return sWord{ReadWord(blocks + at), ReadWord(blocks + at + 4)};
    };
    // Each group of 2 x 2 blocks decodes the texels between the centres of its blocks.
    for (int wy = -1; wy < wordsY - 1; ++wy) {
        // Starting at -1 groups the last blocks with the first ones, since the image wraps round;
        // the half blocks along the borders get their texels from these groups.
        for (int wx = -1; wx < wordsX - 1; ++wx) {
            const int px = wrapX(wx);
            const int py = wrapY(wy);
            const sWord words[4] = {word(px, py), word(wrapX(wx + 1), py), word(px, wrapY(wy + 1)),
                                    word(wrapX(wx + 1), wrapY(wy + 1))};
            sModulationGrid grid;
            UnpackModulation(words[0], 0, 0, twoBit, grid);
            UnpackModulation(words[1], wordWidth, 0, twoBit, grid);
            UnpackModulation(words[2], 0, wordHeight, twoBit, grid);
            UnpackModulation(words[3], wordWidth, wordHeight, twoBit, grid);
            sColor5554 a[4];
            sColor5554 b[4];
            for (int i = 0; i < 4; ++i) {
                a[i] = ColorA(words[i].color);
                b[i] = ColorB(words[i].color);
            }
            for (int y = 0; y < wordHeight; ++y) {
                for (int x = 0; x < wordWidth; ++x) {
                    // Bilinear weights of P, Q, R, S; they sum to wordWidth * wordHeight.
                    const int w[4] = {(wordWidth - x) * (wordHeight - y), x * (wordHeight - y), (wordWidth - x) * y,
                                      x * y};
                    auto blend = [&](const sColor5554* c, int sColor5554::*channel, bool alpha) {
                        int sum = 0;
                        for (int i = 0; i < 4; ++i) {
                            sum += w[i] * (c[i].*channel);
                        }
                        // Widen to 8 bits: 5-bit colour by 8.25, 4-bit alpha by 17.
                        if (twoBit) {
                            return alpha ? (sum >> 5) + (sum >> 1) : (sum >> 7) + (sum >> 2);
                        }
                        // The weights sum to 16 here and to 32 in the two-bit format, hence the
                        // different shifts. Full colour 31 sums to 496 and gives 7 + 248 = 255;
                        // full alpha 15 sums to 240 and gives 15 + 240 = 255.
                        return alpha ? (sum >> 4) + sum : (sum >> 6) + (sum >> 1);
                    };
                    // The grid begins at the first block's corner but the colour weights begin at
                    // its centre, hence the half-block offset.
                    int mod = Modulation(grid, x + wordWidth / 2, y + wordHeight / 2, twoBit);
                    bool punchThrough = mod > 10;
                    if (punchThrough) {
                        mod -= 10;
                    }
                    auto mix = [&](int sColor5554::*channel, bool alpha) {
                        return (blend(a, channel, alpha) * (8 - mod) + blend(b, channel, alpha) * mod) / 8;
                    };
                    // The remainder carries texels past the right or bottom edge round to the
                    // opposite side.
                    int outX = (px * wordWidth + wordWidth / 2 + x) % fullWidth;
                    int outY = (py * wordHeight + wordHeight / 2 + y) % fullHeight;
                    std::uint8_t* texel = full.data() + (static_cast<std::size_t>(outY) * fullWidth + outX) * 4;
                    texel[0] = static_cast<std::uint8_t>(mix(&sColor5554::r, false));
                    texel[1] = static_cast<std::uint8_t>(mix(&sColor5554::g, false));
                    texel[2] = static_cast<std::uint8_t>(mix(&sColor5554::b, false));
                    texel[3] = static_cast<std::uint8_t>(punchThrough ? 0 : mix(&sColor5554::a, true));
                }
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(out + static_cast<std::size_t>(y) * width * 4,
                    full.data() + static_cast<std::size_t>(y) * fullWidth * 4, static_cast<std::size_t>(width) * 4);
    }
}

// The stream must stand at the header. The image is cleared first and filled after the last check,
// so a failure leaves it in its default state.
bool LoadPvrImage(cStream& stream, sPvrImage& image)
{
    image = sPvrImage{};
    std::uint32_t header[11] = {};
    for (std::uint32_t& field : header) {
        if (!stream.ReadU32(field)) {
            return false;
        }
    }
    const std::uint32_t headerSize = header[0];
    if (headerSize != 44 && headerSize != 52) {
        return false; // not a PVR file
    }
    if (headerSize == 52) {
        // The longer header's two extra words are read to bring the stream to the texels; their
        // values are not checked.
        std::uint32_t magic = 0;
        std::uint32_t surfaces = 0;
        if (!stream.ReadU32(magic) || !stream.ReadU32(surfaces)) {
            return false;
        }
    }
    const std::uint32_t height = header[1];
    const std::uint32_t width = header[2];
    const std::uint32_t flags = header[4];
    const std::uint32_t dataSize = header[5];
    const std::uint32_t type = flags & 0xFF;
    const bool pvrtc = type == kTypePvrtc2 || type == kTypePvrtc4;
    const char* refusal = nullptr;
    if ((flags & kFlagTwiddled) != 0 && !pvrtc) {
        // The flag doesn't bar PVRTC data, whose blocks the decoder addresses in Morton order
        // anyway.
        refusal = "twiddled texels";
    } else if (PvrPixelFormat(type) == kTextureFormatNone) {
        refusal = "pixel type";
    } else if ((flags & kFlagCubeMap) != 0) {
        refusal = "cube map";
    } else if (width == 0 || height == 0 || width > platform::image::kMaxSide || height > platform::image::kMaxSide) {
        // This test precedes the casts to int and the size products below, which rely on bounded
        // sides.
        refusal = "size";
    } else if (pvrtc && (!IsPowerOfTwo(static_cast<int>(width)) || !IsPowerOfTwo(static_cast<int>(height)))) {
        // Twiddle interleaves whole bits, so it numbers the blocks without gaps when both counts
        // are powers of two.
        refusal = "compressed sides not powers of two";
    }
    if (refusal != nullptr) {
        LOG_WARNING("PVR texture refused (%s): %ux%u, flags %x\n", refusal, width, height, flags);
        return false;
    }
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    const bool twoBit = type == kTypePvrtc2;
    const std::size_t needed =
        pvrtc ? PvrtcBlockBytes(twoBit, w, h) : static_cast<std::size_t>(width) * height * BytesPerStoredTexel(type);
    const auto remaining = static_cast<std::uint64_t>(stream.Remaining());
    // Checked before the buffer is allocated, so large sides in a header can't claim more memory
    // than the stream has bytes to fill.
    if (needed > remaining || dataSize > remaining) {
        LOG_WARNING("PVR texture refused: %ux%u needs %zu bytes, holds %llu (data size %u)\n", width, height, needed,
                    static_cast<unsigned long long>(remaining), dataSize);
        return false;
    }
    std::vector<std::uint8_t> stored(needed);
    if (!stream.ReadBytes(stored.data(), stored.size())) {
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixelType = type;
    image.formatIndex = PvrPixelFormat(type);
    if (pvrtc) {
        image.texels.assign(static_cast<std::size_t>(w) * h * 4, 0);
        DecompressPvrtc(stored.data(), twoBit, w, h, image.texels.data());
        image.decompressed = true;
    } else {
        // Uncompressed texels keep the file's layout; CreatePvrTexture converts them.
        image.texels = std::move(stored);
    }
    return true;
}

// Gives null when the texture can't be created or locked.
std::shared_ptr<gpu::cGpuTexture> CreatePvrTexture(const sPvrImage& image)
{
    gpu::eFormat format = TextureFormatFromIndex(image.formatIndex);
    auto texture = gpu::cGpuTexture::Create(image.width, image.height, format);
    if (!texture) {
        return nullptr;
    }
    std::uint8_t* bytes = texture->Lock();
    if (bytes == nullptr) {
        return nullptr;
    }
    const int inTexel = image.decompressed ? 4 : BytesPerStoredTexel(image.pixelType);
    const int outTexel = gpu::BytesPerTexel(format);
    for (int y = 0; y < image.height; ++y) {
        // Source rows are packed tightly, while the texture's rows lie Pitch() bytes apart, so
        // both row starts are worked out anew.
        const std::uint8_t* in = image.texels.data() + static_cast<std::size_t>(y) * image.width * inTexel;
        std::uint8_t* out = bytes + static_cast<std::size_t>(y) * texture->Pitch();
        for (int x = 0; x < image.width; ++x, in += inTexel, out += outTexel) {
            if (image.decompressed || image.pixelType == kTypeRgba8888) {
                // Red and blue change places: the source has red in its first byte, the texture
                // has blue there.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            } else if (image.pixelType == kTypeRgb888) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            } else {
                auto v = static_cast<std::uint16_t>(in[0] | in[1] << 8);
                if (image.pixelType == kTypeRgba4444) {
                    // Alpha moves from the lowest four bits to the highest: 0x123F becomes 0xF123.
                    v = static_cast<std::uint16_t>((v & 0xF) << 12 | v >> 4);
                } else if (image.pixelType == kTypeRgba5551) {
                    // Alpha moves from bit 0 to bit 15: 0xF801 becomes 0xFC00.
                    v = static_cast<std::uint16_t>((v & 1) << 15 | v >> 1);
                }
                // RGB 565 texels arrive here unchanged, as both sides use the same bit order.
                out[0] = static_cast<std::uint8_t>(v & 0xFF);
                out[1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
    }
    texture->Unlock();
    return texture;
}
