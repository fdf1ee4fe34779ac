// Writes small PVR texture files: uncompressed texels of each accepted type, and PVRTC blocks laid out by
// hand so that the decoded texels can be worked out on paper. With a second folder it also writes aimg
// pictures (BMP colour and mask images) for the aimg reader's seed corpus.
//
//   pvr_writer <pvr folder> [<aimg folder>]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

constexpr std::uint32_t kTwiddled = 0x200;

// A header of 44 bytes, or 52 with the magic and surface count.
Bytes Header(std::uint32_t width, std::uint32_t height, std::uint32_t flags, std::uint32_t dataSize, bool longForm,
             std::uint32_t surfaces = 1)
{
    Bytes out;
    PutU32(out, longForm ? 52 : 44);
    PutU32(out, height);
    PutU32(out, width);
    PutU32(out, 0); // mip-maps
    PutU32(out, flags);
    PutU32(out, dataSize);
    for (int i = 0; i < 5; ++i) {
        PutU32(out, 0); // bit count and masks, not read
    }
    if (longForm) {
        PutU32(out, 0x21525650); // "PVR!"
        PutU32(out, surfaces);
    }
    return out;
}

bool Write(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

Bytes Uncompressed(std::uint32_t type, std::uint32_t width, std::uint32_t height, const Bytes& texels, bool longForm,
                   std::uint32_t flags = 0, std::uint32_t surfaces = 1)
{
    Bytes out = Header(width, height, type | flags, static_cast<std::uint32_t>(texels.size()), longForm, surfaces);
    out.insert(out.end(), texels.begin(), texels.end());
    return out;
}

// Block (x, y) of an across x down grid in Morton order: y's bit below x's while both sides have bits, then
// the rest of the longer side's coordinate.
std::uint32_t Morton(std::uint32_t across, std::uint32_t down, std::uint32_t x, std::uint32_t y)
{
    std::uint32_t index = 0;
    int bits = 0;
    while ((1U << bits) < std::min(across, down)) {
        index |= ((y >> bits) & 1U) << (2 * bits);
        index |= ((x >> bits) & 1U) << (2 * bits + 1);
        ++bits;
    }
    std::uint32_t rest = across > down ? x : y;
    return index | (rest >> bits) << (2 * bits);
}

// A PVRTC file whose blocks come from a function of the block position: (modulation word, colour word).
template <class Block>
Bytes Pvrtc(bool twoBit, std::uint32_t width, std::uint32_t height, Block block)
{
    std::uint32_t across = std::max<std::uint32_t>(width / (twoBit ? 8 : 4), 2);
    std::uint32_t down = std::max<std::uint32_t>(height / 4, 2);
    Bytes blocks(static_cast<std::size_t>(across) * down * 8);
    for (std::uint32_t y = 0; y < down; ++y) {
        for (std::uint32_t x = 0; x < across; ++x) {
            auto [modulation, colour] = block(x, y);
            std::size_t at = static_cast<std::size_t>(Morton(across, down, x, y)) * 8;
            for (int i = 0; i < 4; ++i) {
                blocks[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(modulation >> (8 * i));
                blocks[at + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(colour >> (8 * i));
            }
        }
    }
    Bytes out =
        Header(width, height, (twoBit ? 0x18U : 0x19U) | kTwiddled, static_cast<std::uint32_t>(blocks.size()), false);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// Opaque colour words: A is RGB 554 in bits 1..15 (bit 15 set), B is RGB 555 in bits 16..31 (bit 31 set).
constexpr std::uint32_t kWhiteA = 0x8000 | 0x1F << 10 | 0x1F << 5 | 0xF << 1;
constexpr std::uint32_t kBlueB = 0x80000000U | 0x1FU << 16;
constexpr std::uint32_t kRedA = 0x8000 | 0x1F << 10;

// A 24-bit BMP of one colour (bottom-up rows padded to 4 bytes).
Bytes Bmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    auto rowBytes = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    auto pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    Bytes out = {'B', 'M'};
    PutU32(out, 54 + pixelBytes);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU32(out, 1 | 24 << 16); // planes, bits per pixel
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.insert(out.end(), {b, g, r});
        }
        out.resize(out.size() + rowBytes - static_cast<std::uint32_t>(width * 3));
    }
    return out;
}

Bytes Aimg(const Bytes& colour, const Bytes& mask)
{
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(colour.size()));
    out.insert(out.end(), colour.begin(), colour.end());
    PutU32(out, static_cast<std::uint32_t>(mask.size()));
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

bool WriteAimgs(const std::string& dir)
{
    bool ok = Write(dir + "/masked.aimg", Aimg(Bmp(8, 4, 200, 100, 50), Bmp(3, 2, 96, 96, 96)));
    ok &= Write(dir + "/same_size.aimg", Aimg(Bmp(4, 4, 0, 0, 255), Bmp(4, 4, 255, 255, 255)));
    Bytes noMask = Aimg(Bmp(2, 2, 255, 0, 0), {});
    noMask.resize(noMask.size() - 4);
    ok &= Write(dir + "/no_mask.aimg", noMask);
    Bytes badLength = Aimg(Bmp(2, 2, 255, 0, 0), Bmp(2, 2, 9, 9, 9));
    badLength[3] = 0x7F;
    ok &= Write(dir + "/length_past_end.aimg", badLength);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: pvr_writer <pvr folder> [<aimg folder>]\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    // 2 x 2 texels of each uncompressed type: red, green, blue, white (half-transparent where alpha exists).
    ok &= Write(dir + "/rgba8888_2x2.pvr",
                Uncompressed(0x12, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}, false));
    ok &= Write(dir + "/rgba4444_2x2.pvr",
                Uncompressed(0x10, 2, 2, {0x0F, 0xF0, 0x0F, 0x0F, 0xFF, 0x00, 0xF8, 0xFF}, false));
    ok &= Write(dir + "/rgba5551_2x2.pvr",
                Uncompressed(0x11, 2, 2, {0x01, 0xF8, 0xC1, 0x07, 0x3F, 0x00, 0xFE, 0xFF}, false));
    ok &= Write(dir + "/rgb565_2x2.pvr",
                Uncompressed(0x13, 2, 2, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}, false));
    ok &= Write(dir + "/rgb888_2x2.pvr",
                Uncompressed(0x15, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, false));
    // The long header with a surface count of 0 reads like the short one.
    ok &= Write(
        dir + "/rgba8888_long_header.pvr",
        Uncompressed(0x12, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}, true, 0, 0));
    // Twiddled uncompressed texels are refused.
    ok &= Write(dir + "/rgba8888_twiddled.pvr",
                Uncompressed(0x12, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}, false,
                             kTwiddled));
    // 8 x 8 at 4 bits: 2 x 2 blocks, block (1, 0) white, the others black; no modulation (all colour A).
    ok &= Write(dir + "/pvrtc4_8x8.pvr", Pvrtc(false, 8, 8, [](std::uint32_t x, std::uint32_t y) {
                    return std::pair<std::uint32_t, std::uint32_t>{0, x == 1 && y == 0 ? kWhiteA : 0x8000};
                }));
    // 4 x 4 at 4 bits, punch-through mode, every block alike: texel codes 0, 1, 2, 3 repeat along each row.
    ok &= Write(dir + "/pvrtc4_punch_4x4.pvr", Pvrtc(false, 4, 4, [](std::uint32_t, std::uint32_t) {
                    return std::pair<std::uint32_t, std::uint32_t>{0xE4E4E4E4U, kRedA | kBlueB | 1};
                }));
    // 8 x 8 at 2 bits (decoded with 2 x 2 blocks of 8 x 4): every block red A, blue B, texels alternating
    // between the two colours along each row.
    ok &= Write(dir + "/pvrtc2_8x8.pvr", Pvrtc(true, 8, 8, [](std::uint32_t, std::uint32_t) {
                    return std::pair<std::uint32_t, std::uint32_t>{0xAAAAAAAAU, kRedA | kBlueB};
                }));
    // Square and oblong PVRTC pictures.
    ok &= Write(dir + "/pvrtc4_32x32.pvr", Pvrtc(false, 32, 32, [](std::uint32_t x, std::uint32_t y) {
                    return std::pair<std::uint32_t, std::uint32_t>{0x55555555U * ((x + y) & 1), kRedA | kBlueB};
                }));
    ok &= Write(dir + "/pvrtc4_16x8.pvr", Pvrtc(false, 16, 8, [](std::uint32_t, std::uint32_t) {
                    return std::pair<std::uint32_t, std::uint32_t>{0, kRedA | kBlueB};
                }));
    if (argc == 3) {
        ok &= WriteAimgs(argv[2]);
    }
    return ok ? 0 : 1;
}
