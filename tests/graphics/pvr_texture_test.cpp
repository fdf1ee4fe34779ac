// PVR textures from the files tools/pvr_writer makes: uncompressed types, PVRTC decoding, damaged headers.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/pvr_texture.h"
#include "engine/graphics/texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds texture files from the fixture folder to two entry points: LoadPvrImage, which fills an
// sPvrImage, and the cTexture constructor, which makes a texture from a stream. Tests of the
// reader compare decoded texels as RGBA, while tests of the texture compare its stored bytes,
// where blue comes first in the 8-bit formats. A refusal shows as false from the reader and as an
// empty texture from the constructor. Each load gets a stream of its own.
Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(QD7_FIXTURES) + "/pvr/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error at this point.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// RGBA bytes of a decoded PVRTC texel.
std::uint32_t Rgba(const sPvrImage& image, int x, int y)
{
    // Widened before multiplying, then four bytes a texel: (6, 2) in an image 8 wide starts at
    // byte (2 * 8 + 6) * 4 = 88.
    const std::uint8_t* t = image.texels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    // Red lands in the top byte, so opaque red reads 0xFF0000FF. The first byte is cast because a
    // large value shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(t[0]) << 24 | t[1] << 16 | t[2] << 8 | t[3];
}

// Wraps the bytes in a new stream, so the same data can be loaded again from its start.
bool Load(const Bytes& data, sPvrImage& image)
{
    cMemoryStream stream(data);
    return LoadPvrImage(stream, image);
}

TEST(PvrTextureTest, UncompressedTypesBecomeTheirTextureFormats)
{
    struct sCase
    {
        const char* file;
        int formatIndex;
        Bytes firstRow; // the texture's bytes of texels (0, 0) and (1, 0)
    };
    // The first two texels are red and green, stored low byte first. Red in 4444 is 0xFF00, hence
    // 0x00, 0xFF; green in 5551 is 0x83E0, hence 0xE0, 0x83. The long header must give the same
    // texels as the normal one.
    const sCase cases[] = {
        {"rgba8888_2x2.pvr", kTextureFormatA8R8G8B8, {0, 0, 255, 255, 0, 255, 0, 255}},
        {"rgba8888_long_header.pvr", kTextureFormatA8R8G8B8, {0, 0, 255, 255, 0, 255, 0, 255}},
        {"rgba4444_2x2.pvr", kTextureFormatA4R4G4B4, {0x00, 0xFF, 0xF0, 0xF0}},
        {"rgba5551_2x2.pvr", kTextureFormatA1R5G5B5, {0x00, 0xFC, 0xE0, 0x83}},
        {"rgb565_2x2.pvr", kTextureFormatR5G6B5, {0x00, 0xF8, 0xE0, 0x07}},
        {"rgb888_2x2.pvr", kTextureFormatR8G8B8, {0, 0, 255, 0, 255, 0}},
    };
    for (const sCase& c : cases) {
        cMemoryStream stream(Fixture(c.file));
        // No format is asked for, so the format index checked below has to come from the file.
        cTexture texture(stream, kTextureFormatNone, true);
        ASSERT_FALSE(texture.IsEmpty()) << c.file;
        EXPECT_EQ(texture.GetFormatIndex(), c.formatIndex) << c.file;
        EXPECT_EQ(texture.GetDesc().width, 2) << c.file;
        EXPECT_EQ(texture.GetUsedRect(), (sTextureRect{0, 0, 2, 2})) << c.file;
        Bytes bytes = texture.GetTexture()->Contents();
        // Only as many bytes as the case lists are compared, since Contents also holds the second
        // row.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.firstRow.size())), c.firstRow)
            << c.file;
    }
    // The last texel of the 4444 and 5551 files: white with alpha 8 of 15, and white with alpha 0.
    cMemoryStream s4444(Fixture("rgba4444_2x2.pvr"));
    cTexture t4444(s4444, kTextureFormatNone, true);
    Bytes b4444 = t4444.GetTexture()->Contents();
    // One pitch down and two bytes in is texel (1, 1) at 16 bits a texel. The value 0x8FFF is
    // stored as 0xFF, 0x8F, with alpha in the top four bits.
    EXPECT_EQ(b4444[t4444.GetTexture()->Pitch() + 2], 0xFF);
    EXPECT_EQ(b4444[t4444.GetTexture()->Pitch() + 3], 0x8F);
}

TEST(PvrTextureTest, TwiddledUncompressedTexelsAreRefused)
{
    sPvrImage image;
    // Both ways in are checked: the reader must report the failure, and the texture must stay
    // empty.
    EXPECT_FALSE(Load(Fixture("rgba8888_twiddled.pvr"), image));
    cMemoryStream stream(Fixture("rgba8888_twiddled.pvr"));
    cTexture texture(stream, kTextureFormatNone, true);
    EXPECT_TRUE(texture.IsEmpty());
}

TEST(PvrTextureTest, Pvrtc4InterpolatesBlockColoursInTwiddledOrder)
{
    // Blocks of 4 x 4, block (1, 0) white and the others black: block centres are pure, halfway is half.
    sPvrImage image;
    // White is the third block stored. Read row by row, the third would be block (0, 1), and the
    // texel at (2, 6) would turn white.
    ASSERT_TRUE(Load(Fixture("pvrtc4_8x8.pvr"), image));
    EXPECT_TRUE(image.decompressed);
    EXPECT_EQ(image.formatIndex, kTextureFormatA8R8G8B8);
    EXPECT_EQ(Rgba(image, 6, 2), 0xFFFFFFFFU); // centre of block (1, 0)
    EXPECT_EQ(Rgba(image, 2, 2), 0x000000FFU); // centre of block (0, 0)
    EXPECT_EQ(Rgba(image, 2, 6), 0x000000FFU); // block (0, 1): twiddled order puts it before (1, 0)
    // Half of 255 is 127.5, cut to 0x7F; a quarter is 63.75, cut to 0x3F. Rounding up in the
    // decoder would break these checks.
    EXPECT_EQ(Rgba(image, 4, 2), 0x7F7F7FFFU); // halfway between (0, 0) and (1, 0)
    EXPECT_EQ(Rgba(image, 0, 2), 0x7F7F7FFFU); // the image tiles: (1, 0) is also left of (0, 0)
    EXPECT_EQ(Rgba(image, 6, 0), 0x7F7F7FFFU);
    EXPECT_EQ(Rgba(image, 0, 0), 0x3F3F3FFFU); // a quarter of the white block's weight
}

TEST(PvrTextureTest, Pvrtc4PunchThroughModulation)
{
    // Colour A red, B blue; the texels of each row take the codes 0, 1, 2, 3.
    sPvrImage image;
    ASSERT_TRUE(Load(Fixture("pvrtc4_punch_4x4.pvr"), image));
    ASSERT_EQ(image.width, 4);
    // All rows must agree: the colours are constant over the image, so only the modulation code
    // changes a texel.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(Rgba(image, 0, y), 0xFF0000FFU);
        EXPECT_EQ(Rgba(image, 1, y), 0x7F007FFFU); // half way
        EXPECT_EQ(Rgba(image, 2, y), 0x7F007F00U); // half way, punched through
        EXPECT_EQ(Rgba(image, 3, y), 0x0000FFFFU);
    }
}

TEST(PvrTextureTest, Pvrtc2OfEightByEightStillDecodesWithTwoBlocksEachWay)
{
    sPvrImage image;
    // A block covers 8 x 4 texels at 2 bits each, so the image is one block wide. The reported
    // size must still be 8 x 8.
    ASSERT_TRUE(Load(Fixture("pvrtc2_8x8.pvr"), image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Even columns are red and odd ones blue, so a shift by a single texel fails
            // everywhere.
            EXPECT_EQ(Rgba(image, x, y), x % 2 == 0 ? 0xFF0000FFU : 0x0000FFFFU) << x << "," << y;
        }
    }
}

TEST(PvrTextureTest, SquarePvrtcLoadsAsOneLevelOfA8R8G8B8)
{
    cMemoryStream stream(Fixture("pvrtc4_32x32.pvr"));
    cTexture texture(stream, kTextureFormatNone, true);
    ASSERT_FALSE(texture.IsEmpty());
    EXPECT_EQ(texture.GetFormatIndex(), kTextureFormatA8R8G8B8);
    EXPECT_EQ(texture.GetDesc().width, 32);
    EXPECT_EQ(texture.GetDesc().height, 32);
    // Decoded red, green, blue, alpha become blue, green, red, alpha.
    sPvrImage image;
    // Decodes the same file through the reader, so the texture is compared with the decoder's
    // result and not with fixed colours.
    ASSERT_TRUE(Load(Fixture("pvrtc4_32x32.pvr"), image));
    Bytes bytes = texture.GetTexture()->Contents();
    EXPECT_EQ(bytes[0], image.texels[2]);
    EXPECT_EQ(bytes[2], image.texels[0]);
    EXPECT_EQ(bytes[3], image.texels[3]);
}

TEST(PvrTextureTest, OblongPvrtcIsReadButLeavesTheTextureEmpty)
{
    // Kept in a variable because the same bytes go through the reader and then the texture.
    Bytes data = Fixture("pvrtc4_16x8.pvr");
    sPvrImage image;
    ASSERT_TRUE(Load(data, image)); // the reader takes it; the texture loader does not
    EXPECT_EQ(image.width, 16);
    cMemoryStream stream(data);
    cTexture texture(stream, kTextureFormatNone, true);
    EXPECT_TRUE(texture.IsEmpty());
}

// Overwrites four bytes, lowest first: 0x1012 becomes 0x12, 0x10, 0, 0. With too few bytes it
// records a failure and leaves the data alone, so nothing is written past the end.
void SetU32(Bytes& data, std::size_t at, std::uint32_t v)
{
    if (data.size() < at + 4) {
        ADD_FAILURE() << "fixture too short to patch at " << at;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(PvrTextureTest, HeadersThatDoNotFitTheirDataAreRefused)
{
    const Bytes good = Fixture("pvrtc4_8x8.pvr");
    const Bytes plain = Fixture("rgba8888_2x2.pvr");
    // Takes the data by value, so the two good files stay untouched and calls can be nested to
    // patch two fields.
    auto with = [](Bytes data, std::size_t at, std::uint32_t v) {
        SetU32(data, at, v);
        return data;
    };
    struct sCase
    {
        const char* name;
        Bytes data;
    };
    // Patches hit the header size at 0, height at 4, width at 8, pixel type at 16 and data size at
    // 20. Sides of 0x10000 multiply to 2^32, which is 0 in 32 bits, and 0xFFFFFFF0 wraps once 16
    // or more is added. Size checks must therefore not rely on 32-bit sums or products.
    const sCase cases[] = {
        {"empty", {}},
        {"header cut", Bytes(good.begin(), good.begin() + 30)},
        {"blocks cut", Bytes(good.begin(), good.end() - 1)},
        {"texels cut", Bytes(plain.begin(), plain.end() - 1)},
        {"header size 48", with(good, 0, 48)},
        {"width 0", with(good, 8, 0)},
        {"huge width", with(plain, 8, 0x7FFFFFFF)},
        {"width times height wraps", with(with(plain, 8, 0x10000), 4, 0x10000)},
        {"compressed side not a power of two", with(good, 8, 12)},
        {"data size past the end", with(plain, 20, 0xFFFFFFF0)},
        {"unknown pixel type", with(plain, 16, 0x14)},
        {"cube map", with(plain, 16, 0x1012)},
    };
    for (const sCase& c : cases) {
        sPvrImage image;
        EXPECT_FALSE(Load(c.data, image)) << c.name;
        cMemoryStream stream(c.data);
        cTexture texture(stream, kTextureFormatNone, true);
        EXPECT_TRUE(texture.IsEmpty()) << c.name;
    }
}

} // namespace
