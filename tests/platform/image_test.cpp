/*
 * Checks reading, writing and block compression of pictures against small images built in memory.
 * Picture supplies the reference pixels, the stb writers and the Dds helper turn them into files,
 * and the decoded result is compared with the reference channel by channel. Damaged files are made
 * by cutting or patching good ones, and must be refused with a reason and without pixels. The
 * largest side accepted is a setting shared by the whole process, so the test that lowers it has
 * to put it back.
 */
#include "engine/platform/image.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <functional>

namespace {

namespace image = platform::image;
namespace gpu = platform::gpu;
using qd7test::PutU32;

// A small picture with distinct, opaque, 5-6-5-exact colours.
image::sImage Picture(int width = 8, int height = 6)
{
    // The colour steps limit the size: red uses x * 4 out of 31 and green y * 10 out of 63, so a
    // width above 8 or a height above 7 would overflow a channel into its neighbour. For x = 1,
    // red is (1020 + 15) / 31 = 33, and 33 >> 3 gives back the 5-bit value 4.
    image::sImage picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Channels exact in 5-6-5, widened with rounding the way GL widens them.
            auto r = static_cast<std::uint32_t>((x * 4 * 255 + 15) / 31);
            auto g = static_cast<std::uint32_t>((y * 10 * 255 + 31) / 63);
            // Blue alternates like a chessboard, so direct neighbours differ strongly.
            std::uint32_t b = (x + y) % 2 == 0 ? 0xFF : 0x00;
            picture.pixels.push_back(0xFF000000U | r << 16 | g << 8 | b);
        }
    }
    return picture;
}

// Drops alpha and puts red first, the three-component order that the stb writers take. The
// pictures passed here are opaque, so a decoder that fills alpha with 0xFF gets the reference
// back.
std::vector<std::uint8_t> Rgb(const image::sImage& picture)
{
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t p : picture.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    return rgb;
}

// Write callback for the stb writers. They may deliver a file in several pieces, so each piece is
// added at the end; context must point to the byte vector, which the caller clears between files.
void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// The header fields that tests vary, with defaults describing a valid 8 x 6 picture of 32-bit
// pixels. The member order is not the file order: Dds decides that, and writes the height before
// the width.
struct sDdsHeader
{
    std::uint32_t magic = 0x20534444;
    std::uint32_t size = 124;
    std::uint32_t width = 8;
    std::uint32_t height = 6;
    std::uint32_t pfSize = 32;
    std::uint32_t pfFlags = 0x41; // RGB with alpha
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 32;
    std::uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    std::uint32_t caps2 = 0;
};

// Writes 32 words, so the level data begins at byte 128. The data is appended without comparing it
// with the header, which lets a test declare a size that its bytes do not fill.
std::vector<std::uint8_t> Dds(const sDdsHeader& h, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    PutU32(out, h.magic);
    PutU32(out, h.size);
    PutU32(out, 0x100F); // flags
    PutU32(out, h.height);
    PutU32(out, h.width);
    for (int i = 0; i < 14; ++i) {
        PutU32(out, 0); // pitch, depth, mip count, reserved
    }
    PutU32(out, h.pfSize);
    PutU32(out, h.pfFlags);
    PutU32(out, h.fourCC);
    PutU32(out, h.bitCount);
    for (std::uint32_t mask : h.masks) {
        PutU32(out, mask);
    }
    PutU32(out, 0x1000); // caps
    PutU32(out, h.caps2);
    for (int i = 0; i < 3; ++i) {
        PutU32(out, 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Level bytes of the picture in a mask layout of bytesPerPixel bytes.
std::vector<std::uint8_t> Packed(const image::sImage& picture, int bytesPerPixel,
                                 const std::function<std::uint32_t(std::uint32_t)>& pack)
{
    // Writes the low bytes of each packed value, lowest first. With 3 bytes per pixel the top
    // byte, alpha, is simply left out.
    std::vector<std::uint8_t> out;
    for (std::uint32_t p : picture.pixels) {
        std::uint32_t v = pack(p);
        for (int i = 0; i < bytesPerPixel; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    return out;
}

// Keeps the top 5, 6 and 5 bits of the channels and drops the rest. Nothing is lost for Picture
// colours: its red 33 becomes 4, which widens to 33 again.
std::uint32_t To565(std::uint32_t p)
{
    return ((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F);
}

TEST(ImageTest, EveryFormatDecodesToTheSamePixels)
{
    const image::sImage picture = Picture();
    std::vector<std::uint8_t> rgb = Rgb(picture);
    struct sFile
    {
        const char* name;
        image::eKind kind;
        std::vector<std::uint8_t> bytes;
        // Largest difference allowed in any single channel, alpha included; 0 demands an exact
        // match.
        int tolerance;
    };
    std::vector<sFile> files;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(image::WritePng(picture, bytes));
    files.push_back({"png", image::eKind::Png, bytes, 0});
    bytes.clear();
    stbi_write_bmp_to_func(Append, &bytes, picture.width, picture.height, 3, rgb.data());
    files.push_back({"bmp", image::eKind::Bmp, bytes, 0});
    bytes.clear();
    stbi_write_tga_to_func(Append, &bytes, picture.width, picture.height, 3, rgb.data());
    files.push_back({"tga", image::eKind::Tga, bytes, 0});
    bytes.clear();
    stbi_write_jpg_to_func(Append, &bytes, picture.width, picture.height, 3, rgb.data(), 100);
    files.push_back({"jpeg", image::eKind::Jpeg, bytes, 40}); // lossy, and the picture is all edges
    files.push_back({"dds argb", image::eKind::Dds, Dds({}, Packed(picture, 4, [](std::uint32_t p) { return p; })), 0});
    // With no alpha mask and no alpha bytes in the data, the decoder has to supply the opaque
    // alpha that the comparison expects.
    sDdsHeader rgb24;
    rgb24.pfFlags = 0x40;
    rgb24.bitCount = 24;
    rgb24.masks[3] = 0;
    files.push_back(
        {"dds rgb", image::eKind::Dds, Dds(rgb24, Packed(picture, 3, [](std::uint32_t p) { return p; })), 0});
    // Starts from the 24-bit header to inherit its flags and its empty alpha mask; only the bit
    // count and the colour masks change.
    sDdsHeader r5g6b5 = rgb24;
    r5g6b5.bitCount = 16;
    r5g6b5.masks[0] = 0xF800;
    r5g6b5.masks[1] = 0x7E0;
    r5g6b5.masks[2] = 0x1F;
    files.push_back({"dds 565", image::eKind::Dds, Dds(r5g6b5, Packed(picture, 2, To565)), 0});

    for (const sFile& file : files) {
        image::sInfo info;
        ASSERT_TRUE(image::Info(file.bytes, info)) << file.name;
        EXPECT_EQ(info.kind, file.kind) << file.name;
        EXPECT_EQ(info.width, 8);
        EXPECT_EQ(info.height, 6);
        image::sImage decoded;
        std::string error;
        ASSERT_TRUE(image::Decode(file.bytes, decoded, error)) << file.name << ": " << error;
        // Must stop the test on a mismatch, because the loop below indexes both pixel vectors with
        // the same counter.
        ASSERT_EQ(decoded.pixels.size(), picture.pixels.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                int a = static_cast<int>((decoded.pixels[i] >> shift) & 0xFF);
                int e = static_cast<int>((picture.pixels[i] >> shift) & 0xFF);
                ASSERT_LE(std::abs(a - e), file.tolerance) << file.name << " pixel " << i;
            }
        }
    }
}

TEST(ImageTest, DdsKeepsItsStoredFormat)
{
    sDdsHeader dxt;
    dxt.pfFlags = 0x4;
    dxt.fourCC = 0x31545844; // DXT1
    image::sImage solid;
    // One pure red is exact in 5-6-5, so the compressed picture can be compared pixel for pixel
    // after decoding.
    solid.width = 8;
    solid.height = 8;
    solid.pixels.assign(64, 0xFFFF0000);
    dxt.width = 8;
    dxt.height = 8;
    image::sDds dds;
    std::string error;
    ASSERT_TRUE(image::ReadDds(Dds(dxt, image::EncodeDxt(solid, gpu::eFormat::DXT1)), dds, error)) << error;
    EXPECT_EQ(dds.format, gpu::eFormat::DXT1);
    // 8 x 8 pixels are four blocks of 8 bytes: ReadDds keeps the compressed data, and only
    // DdsToImage expands it.
    EXPECT_EQ(dds.data.size(), 4U * 8U);
    image::sImage decoded;
    ASSERT_TRUE(image::DdsToImage(dds, decoded, error));
    EXPECT_EQ(decoded.pixels, solid.pixels);

    // An alpha-only file: one byte per pixel, which ends up in the top byte over black, so 0x80
    // decodes to 0x80000000.
    sDdsHeader alpha;
    alpha.pfFlags = 0x2;
    alpha.bitCount = 8;
    alpha.masks[0] = alpha.masks[1] = alpha.masks[2] = 0;
    alpha.masks[3] = 0xFF;
    alpha.width = 2;
    alpha.height = 1;
    ASSERT_TRUE(image::ReadDds(Dds(alpha, {0x80, 0xFF}), dds, error)) << error;
    EXPECT_EQ(dds.format, gpu::eFormat::A8);
    ASSERT_TRUE(image::DdsToImage(dds, decoded, error));
    EXPECT_EQ(decoded.pixels, (std::vector<std::uint32_t>{0x80000000, 0xFF000000}));
}

TEST(ImageTest, DamagedDdsIsRefused)
{
    // 192 bytes, exactly what the default header declares, so each case below fails through its
    // own change and not through its data.
    std::vector<std::uint8_t> level(8 * 6 * 4, 0x7F);
    std::vector<std::uint8_t> good = Dds({}, level);
    struct sCase
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<sCase> cases;
    // Adds a case made from a fresh default header, so changes never carry over from one case to
    // the next.
    auto with = [&](const char* name, const std::function<void(sDdsHeader&)>& change, std::vector<std::uint8_t> data) {
        sDdsHeader h;
        change(h);
        cases.push_back({name, Dds(h, data)});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", std::vector<std::uint8_t>(good.begin(), good.begin() + 4)});
    // The data would start at byte 128, so 100 bytes end inside the header.
    cases.push_back({"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)});
    cases.push_back({"level cut by one byte", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    with(
        "bad magic", [](sDdsHeader& h) { h.magic = 0x20534443; }, level);
    with(
        "header size", [](sDdsHeader& h) { h.size = 0xFFFFFFFF; }, level);
    with(
        "pixel format size", [](sDdsHeader& h) { h.pfSize = 0; }, level);
    with(
        "width zero", [](sDdsHeader& h) { h.width = 0; }, level);
    with(
        "width huge", [](sDdsHeader& h) { h.width = 0x80000000; }, level);
    // Such a level would take 16384 * 16384 * 4 = 2^30 bytes, against the 192 present.
    with(
        "sides that overflow 32 bits", [](sDdsHeader& h) { h.width = h.height = 16384; }, level);
    // 64 x 64 is 256 blocks, at least 2048 bytes even at 8 bytes a block, so the 192 bytes cannot
    // hold it.
    with(
        "dxt blocks cut", [](sDdsHeader& h) { h.pfFlags = 4, h.fourCC = 0x33545844, h.width = h.height = 64; }, level);
    with(
        "unknown compression", [](sDdsHeader& h) { h.pfFlags = 4, h.fourCC = 0x30315844; }, level);
    with(
        "bit count", [](sDdsHeader& h) { h.bitCount = 7; }, level);
    with(
        "no channels", [](sDdsHeader& h) { h.masks[0] = h.masks[1] = h.masks[2] = h.masks[3] = 0; }, level);
    with(
        "no pixel format kind", [](sDdsHeader& h) { h.pfFlags = 0; }, level);
    with(
        "cube map", [](sDdsHeader& h) { h.caps2 = 0x200; }, level);

    image::sDds dds;
    std::string error;
    // The unchanged file has to pass first; otherwise the refusals below would prove nothing about
    // the changes.
    ASSERT_TRUE(image::ReadDds(good, dds, error)) << error;
    for (const sCase& c : cases) {
        // The string is shared by all cases, so a message left from the case before would satisfy
        // the check for a reason.
        error.clear();
        EXPECT_FALSE(image::ReadDds(c.bytes, dds, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        image::sImage decoded;
        // Decode chooses a reader from the bytes, so this also shows that no other format accepts
        // what ReadDds refused.
        EXPECT_FALSE(image::Decode(c.bytes, decoded, error)) << c.name;
    }
}

TEST(ImageTest, DamagedPicturesAreRefused)
{
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(image::WritePng(Picture(), png));
    // The PNG cut at 40 bytes keeps its 8-byte signature and 25-byte header chunk, so its size is
    // readable but its pixels are missing.
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'B', 'M'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
        std::vector<std::uint8_t>(64, 0xAB),
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
        // Damaged pixel data for which stb_image gives an empty reason.
        qd7test::ReadBytes(std::string(QD7_FIXTURES) + "/image/damaged_idat.png"),
    };
    for (const auto& bytes : cases) {
        image::sImage decoded;
        std::string error;
        EXPECT_FALSE(image::Decode(bytes, decoded, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(decoded.pixels.empty());
    }
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers. The at() access throws
// if the position lies outside the data.
void PutBigEndian(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        data.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

TEST(ImageTest, SizesTheFileOrTheDeviceCannotHoldAreRefusedBeforeDecoding)
{
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(image::WritePng(Picture(), png));
    std::vector<std::uint8_t> huge = png; // a header of ~100 bytes claiming 16000 x 16000
    // In a PNG the width is at byte 16 and the height at 20, after the signature, the chunk length
    // and the chunk type. The chunk's checksum is not updated, so the expected message, which
    // names the size, shows that the size check is what refuses the file.
    PutBigEndian(huge, 16, 16000);
    PutBigEndian(huge, 20, 16000);
    image::sInfo info;
    EXPECT_FALSE(image::Info(huge, info));
    image::sImage decoded;
    std::string error;
    EXPECT_FALSE(image::Decode(huge, decoded, error));
    EXPECT_NE(error.find("its size 16000x16000 is refused: a file of"), std::string::npos) << error;
    std::vector<std::uint8_t> wide = png; // past the largest side
    PutBigEndian(wide, 16, 30000);
    PutBigEndian(wide, 20, 30000);
    EXPECT_FALSE(image::Decode(wide, decoded, error));
    EXPECT_EQ(error, "its size 30000x30000 is refused: the largest side taken is 16384");

    // The first argument is the file size in bytes. A small picture passes even with one byte,
    // while 16384 x 16384 needs a file in proportion: 100 bytes are too few for its 2^28 pixels,
    // 40000 are enough.
    EXPECT_TRUE(image::PlausibleSize(1, 1024, 1024));
    EXPECT_FALSE(image::PlausibleSize(100, 16384, 16384));
    EXPECT_TRUE(image::PlausibleSize(40000, 16384, 16384)); // a 1-bit picture of one colour
    EXPECT_FALSE(image::PlausibleSize(100, 0, 8));

    // The limit outlives this test, so it is restored before the last check; if it stayed at 4,
    // later decodes of the 8 x 6 picture would fail. EXPECT instead of ASSERT in between lets the
    // restore run even after a failure.
    image::SetMaxSide(4);
    EXPECT_FALSE(image::Decode(png, decoded, error)); // 8 x 6 is past a device of 4 pixels a side
    image::SetMaxSide(image::kMaxSide);
    EXPECT_TRUE(image::Decode(png, decoded, error)) << error;
}

TEST(ImageTest, DxtEncodingRefusesPixelsThatDoNotMatchTheSize)
{
    // 8 x 4 needs 32 pixels and only 5 remain. The encoder must notice this and return nothing,
    // since walking the blocks would read past the vector.
    image::sImage picture = Picture(8, 4);
    picture.pixels.resize(5);
    EXPECT_TRUE(image::EncodeDxt(picture, gpu::eFormat::DXT1).empty());
    picture.width = 0;
    EXPECT_TRUE(image::EncodeDxt(picture, gpu::eFormat::DXT3).empty());
}

TEST(ImageTest, PaddingToPowersOfTwoIsTransparentBlack)
{
    EXPECT_EQ(image::NextPowerOfTwo(1), 1);
    EXPECT_EQ(image::NextPowerOfTwo(768), 1024);
    EXPECT_EQ(image::NextPowerOfTwo(1024), 1024);
    EXPECT_EQ(image::NextPowerOfTwo(1025), 2048);
    image::sImage picture = Picture(3, 3);
    image::sImage padded = image::Pad(picture, 4, 4);
    EXPECT_EQ(padded.pixels[0], picture.pixels[0]);
    // Each row is copied to its own place in the wider picture: pixel (2, 2) moves from index 8 to
    // index 10. Indices 3 and 12 below are the first pixels of the added column and the added row.
    EXPECT_EQ(padded.pixels[2 * 4 + 2], picture.pixels[2 * 3 + 2]);
    EXPECT_EQ(padded.pixels[3], 0U);
    EXPECT_EQ(padded.pixels[3 * 4], 0U);
}

TEST(ImageTest, DxtRoundTripsBlockColoursAndPunchThroughAlpha)
{
    image::sImage picture;
    picture.width = 8;
    picture.height = 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The left block is solid green. The right one mixes transparent black with blue,
            // which DXT1 can hold only in the block mode that reserves one index for transparent.
            picture.pixels.push_back(x < 4 ? 0xFF00FF00 : (x + y) % 2 == 0 ? 0x00000000 : 0xFF0000FF);
        }
    }
    std::vector<std::uint8_t> dxt1 = image::EncodeDxt(picture, gpu::eFormat::DXT1);
    EXPECT_EQ(dxt1.size(), 16U);
    EXPECT_EQ(image::DecodeDxt(dxt1, 8, 4, gpu::eFormat::DXT1).pixels, picture.pixels);
    std::vector<std::uint8_t> dxt3 = image::EncodeDxt(picture, gpu::eFormat::DXT3);
    EXPECT_EQ(dxt3.size(), 32U);
    EXPECT_EQ(image::DecodeDxt(dxt3, 8, 4, gpu::eFormat::DXT3).pixels[0], 0xFF00FF00U);
    // One byte short of two 16-byte blocks gives an empty picture, not a partly decoded one.
    EXPECT_TRUE(image::DecodeDxt(std::span(dxt3).first(31), 8, 4, gpu::eFormat::DXT3).pixels.empty());
}

} // namespace
