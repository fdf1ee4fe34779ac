// Image textures, aimg pictures and texture resources.

#include "test_support.h"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/alpha_texture.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace gpu = platform::gpu;
namespace image = platform::image;
using Bytes = std::vector<std::uint8_t>;
using qd7test::PutU32;

// Encodes a one-colour picture as PNG bytes in memory, with argb laid out as 0xAARRGGBB. A failed
// write is recorded as a test failure, but the function still returns whatever bytes it has.
Bytes Png(int width, int height, std::uint32_t argb)
{
    image::sImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, argb);
    Bytes file;
    EXPECT_TRUE(image::WritePng(picture, file));
    return file;
}

// Joins two images into one aimg file: colour length, colour bytes, mask length, mask bytes, each
// length a 32-bit number with its low byte first. The contents are not checked, so tests can also
// pass bytes that are no picture.
Bytes Aimg(const Bytes& colour, const Bytes& mask)
{
    Bytes file;
    PutU32(file, static_cast<std::uint32_t>(colour.size()));
    file.insert(file.end(), colour.begin(), colour.end());
    PutU32(file, static_cast<std::uint32_t>(mask.size()));
    file.insert(file.end(), mask.begin(), mask.end());
    return file;
}

// Finds the texel by the row pitch rather than the width, then copies four bytes out as
// 0xAARRGGBB. This only suits 32-bit formats and coordinates inside the texture; DXT blocks must
// be decoded first.
std::uint32_t Texel(const cTexture& texture, int x, int y)
{
    Bytes bytes = texture.GetTexture()->Contents();
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + static_cast<std::size_t>(y) * texture.GetTexture()->Pitch() + x * 4, 4);
    return v;
}

TEST(TextureTest, PictureSitsInAPowerOfTwoTextureWithAScaledMatrix)
{
    cMemoryStream stream(Png(1024, 768, 0xFF336699));
    cTexture texture(stream, kTextureFormatNone, true);
    ASSERT_FALSE(texture.IsEmpty());
    EXPECT_EQ(texture.GetDesc().width, 1024);
    // Each side is rounded up to a power of two by itself: 1024 stays, 768 becomes 1024. The
    // matrix then scales v by 768 / 1024 = 0.75, so that coordinates from 0 to 1 cover just the
    // picture.
    EXPECT_EQ(texture.GetDesc().height, 1024);
    EXPECT_EQ(texture.GetUsedRect(), (sTextureRect{0, 0, 1024, 768}));
    EXPECT_FLOAT_EQ(texture.GetMatrix()._11, 1.0F);
    EXPECT_FLOAT_EQ(texture.GetMatrix()._22, 0.75F);
    EXPECT_EQ(texture.GetFormatIndex(), kTextureFormatA8R8G8B8);
    EXPECT_EQ(texture.GetPool(), kPoolManaged);
    // Row 767 is the last one of the picture and row 768 the first of the padding, so an error of
    // one row shows here.
    EXPECT_EQ(Texel(texture, 5, 767), 0xFF336699U);
    EXPECT_EQ(Texel(texture, 5, 768), 0U); // transparent black below the picture

    // Both sides need rounding here: 5 becomes 8 and 3 becomes 4. The third argument is false this
    // time, which puts the texture in system memory instead of the managed pool.
    cMemoryStream odd(Png(5, 3, 0xFF000000));
    cTexture small(odd, kTextureFormatDXT3, false);
    EXPECT_EQ(small.GetFormatIndex(), kTextureFormatDXT3);
    EXPECT_EQ(small.GetDesc().width, 8);
    EXPECT_EQ(small.GetDesc().height, 4);
    EXPECT_FLOAT_EQ(small.GetMatrix()._11, 5.0F / 8.0F);
    EXPECT_EQ(small.GetPool(), kPoolSystemMemory);
}

TEST(TextureTest, DataThatIsNoPictureLeavesTheTextureEmpty)
{
    Bytes huge = Png(2, 2, 0xFF000000); // a sound PNG whose header claims 30000 x 30000
    // In a PNG the width starts at byte 16 and the height at byte 20, after the 8-byte signature
    // and the chunk's length and type. Both are stored high byte first: 30000 is 0x7530, so the
    // last two bytes become 0x75 and 0x30.
    for (std::size_t at : {16U, 20U}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 30000 >> 8;
        huge[at + 3] = 30000 & 0xFF;
    }
    // Each input is paired with the words its log line must contain. The fourth has the full
    // 8-byte PNG signature but only two bytes after it, so it is recognised and then fails at the
    // header.
    const std::pair<Bytes, std::string> cases[] = {
        {{}, "no known image signature"},
        {{1, 2, 3}, "no known image signature"},
        {Bytes(100, 0xAB), "no known image signature"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, "header cannot be read"},
        {huge, "its size 30000x30000 is refused"},
    };
    for (const auto& [data, reason] : cases) {
        cMemoryStream stream(data);
        // Capturing has to start before the constructor runs, because the refusal is logged while
        // the texture is being built.
        testing::internal::CaptureStderr();
        cTexture texture(stream, kTextureFormatNone, true);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(texture.IsEmpty()) << data.size();
        EXPECT_NE(log.find("Image data refused: "), std::string::npos) << log;
        EXPECT_NE(log.find(reason), std::string::npos) << log;
        texture.Bind(1); // safe to bind
        UnbindTexture(1);
    }
}

TEST(TextureTest, BindingSetsTheStageAndStagesAbove7AreIgnored)
{
    // A copy of the whole render state serves twice: to show that binding to stage 8 changed
    // nothing, and to put the shared state back at the end.
    gpu::sRenderState before = gpu::State();
    cTexture texture(4, 4, kTextureFormatA8R8G8B8, kPoolManaged, false);
    texture.GetMatrix()._32 = 0.5F; // a material's coordinate shift
    texture.Bind(8);
    EXPECT_EQ(gpu::State(), before);
    texture.Bind(1);
    EXPECT_TRUE(g_stageBound[1]);
    EXPECT_EQ(gpu::State().stages[1].colorOp, gpu::eStageOp::SelectArg1);
    EXPECT_EQ(gpu::State().stages[1].alphaOp, gpu::eStageOp::Modulate);
    // Matrix members count from 1 and At counts from 0, so _32 arrives as At(2, 1).
    EXPECT_EQ(gpu::State().stages[1].texMatrix.At(2, 1), 0.5F);
    EXPECT_EQ(gpu::Texture(1), texture.GetTexture());
    UnbindTexture(1);
    EXPECT_EQ(gpu::Texture(1), nullptr);
    EXPECT_EQ(gpu::State().stages[1].colorOp, gpu::eStageOp::Disable);
    // The render state and the bound flags are global, so they are reset here to keep later tests
    // independent of this one.
    gpu::State() = before;
    g_stageBound.fill(false);
}

TEST(AlphaTextureTest, MaskSmallerThanThePictureChangesOnlyTheTexelsItCovers)
{
    // Colour 8 x 4, opaque; mask 3 x 2 (a 4 x 2 texture), grey 0x60.
    Bytes file = Aimg(Png(8, 4, 0xFF10A0F0), Png(3, 2, 0xFF606060));
    cMemoryStream stream(file);
    std::unique_ptr<cTexture> texture = LoadAlphaTexture(stream);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormatIndex(), kTextureFormatA8R8G8B8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t alpha = Texel(*texture, x, y) >> 24;
            std::uint32_t expected = 0xFF;
            if (y < 2 && x < 3) {
                expected = 0x60;
            } else if (y < 2 && x == 3) {
                expected = 0; // the mask texture's padding is transparent black
            }
            EXPECT_EQ(alpha, expected) << x << "," << y;
            // The colour must survive everywhere, even in column 3, where the alpha has become 0.
            EXPECT_EQ(Texel(*texture, x, y) & 0xFFFFFF, 0x10A0F0U);
        }
    }
}

TEST(AlphaTextureTest, LowQualityModeStoresTheCombinedPictureAsDxt3)
{
    // The combined texture takes its format from this global. It is set back right after the load,
    // before the first ASSERT, which could leave the test early.
    g_defaultTextureFormat = kTextureFormatDXT3;
    Bytes file = Aimg(Png(8, 4, 0xFFFFFFFF), Png(8, 4, 0xFF000000));
    cMemoryStream stream(file);
    std::unique_ptr<cTexture> texture = LoadAlphaTexture(stream);
    g_defaultTextureFormat = kTextureFormatA8R8G8B8;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormatIndex(), kTextureFormatDXT3);
    EXPECT_EQ(texture->GetUsedRect(), (sTextureRect{0, 0, 8, 4}));
    // The contents are compressed blocks now, so Texel cannot read them and the picture is decoded
    // first.
    image::sImage decoded = image::DecodeDxt(texture->GetTexture()->Contents(), 8, 4, gpu::eFormat::DXT3);
    EXPECT_EQ(decoded.pixels.at(0) >> 24, 0U); // black mask: transparent
}

TEST(AlphaTextureTest, DamagedFilesAreRefusedOrLoseOnlyTheirMask)
{
    const Bytes colour = Png(4, 4, 0x80FFFFFF);
    const Bytes mask = Png(4, 4, 0xFFFFFFFF);
    Bytes lengthTooLong = Aimg(colour, mask);
    lengthTooLong[0] = 0xFF;
    lengthTooLong[1] = 0xFF;
    lengthTooLong[2] = 0xFF;
    lengthTooLong[3] = 0xFF;
    // This file stops right after the colour image, with no mask length at all.
    Bytes noMaskField;
    PutU32(noMaskField, static_cast<std::uint32_t>(colour.size()));
    noMaskField.insert(noMaskField.end(), colour.begin(), colour.end());
    // Claims one colour byte more than the file holds. Patching the two low bytes of the length is
    // enough, as the tiny PNG is far below 65535 bytes.
    Bytes pastEnd = noMaskField;
    pastEnd[0] = static_cast<std::uint8_t>(colour.size() + 1);
    pastEnd[1] = static_cast<std::uint8_t>((colour.size() + 1) >> 8);
    struct sCase
    {
        const char* name;
        Bytes file;
        bool loads;
        std::uint32_t alpha; // of texel (0, 0) when it loads
    };
    // The alpha tells which image supplied it: 0x80 is the colour picture's own, kept when the
    // mask is unusable, and 0xFF comes from the white mask.
    const sCase cases[] = {
        {"empty", {}, false, 0},
        {"three bytes", {1, 0, 0}, false, 0},
        {"length 0xFFFFFFFF", lengthTooLong, false, 0},
        {"length one past the end", pastEnd, false, 0},
        {"colour image not a picture", Aimg(Bytes(40, 7), mask), false, 0},
        {"no mask length", noMaskField, true, 0x80},
        {"mask not a picture", Aimg(colour, Bytes(30, 9)), true, 0x80},
        {"whole", Aimg(colour, mask), true, 0xFF},
    };
    for (const sCase& c : cases) {
        cMemoryStream stream(c.file);
        std::unique_ptr<cTexture> texture = LoadAlphaTexture(stream);
        EXPECT_EQ(static_cast<bool>(texture), c.loads) << c.name;
        if (texture && c.loads) {
            EXPECT_EQ(Texel(*texture, 0, 0) >> 24, c.alpha) << c.name;
        }
    }
}

// Writes real image files to a temporary folder and registers a resource for each name. The tests
// then fetch them through Get, which loads them and takes a reference.
class TextureResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTextureResource();
        RegisterAlphaTextureResource();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a resource reads it.
        std::ofstream(m_dir.Path() / "pic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_png.data()), static_cast<std::streamsize>(m_png.size()));
        Bytes aimg = Aimg(m_png, Png(2, 2, 0xFF808080));
        std::ofstream(m_dir.Path() / "masked.aimg", std::ios::binary)
            .write(reinterpret_cast<const char*>(aimg.data()), static_cast<std::streamsize>(aimg.size()));
        // The first four bytes give a colour length of 0x7FFFFFFF, in a file of nine bytes.
        std::ofstream(m_dir.Path() / "broken.aimg", std::ios::binary).write("\xFF\xFF\xFF\x7F junk", 9);
        Add("pic", "png");
        Add("masked", "aimg");
        Add("idle", "png");
        Add("broken", "aimg");
    }
    void TearDown() override
    {
        for (cResource* resource : m_resources) {
            // Get leaves references behind that the tests do not release, so they are drained
            // before the resource is unregistered and deleted.
            while (resource->GetRefCount() > 0) {
                resource->DecRef();
            }
            resource->Unregister();
            delete resource;
        }
        g_defaultTextureFormat = kTextureFormatA8R8G8B8;
    }
    void Add(const std::string& name, const std::string& extension)
    {
        // "idle" shares pic.png with "pic", which gives two separate resources on one file.
        std::string file = (m_dir.Path() / ((name == "idle" ? "pic" : name) + "." + extension)).string();
        cResource* resource =
            cResourceManager::Instance().CreateResourceByExtension(extension, name, cResourceSource(file));
        ASSERT_NE(resource, nullptr);
        resource->Register();
        m_resources.push_back(resource);
    }
    cTextureResource* Get(const std::string& name)
    {
        return cResourceManager::Instance().GetResource<cTextureResource>(name);
    }

    qd7test::TempDir m_dir;
    Bytes m_png = Png(6, 6, 0xFF00FF00);
    std::vector<cResource*> m_resources;
};

TEST_F(TextureResourceTest, BothKindsAreFoundByNameAndABrokenAimgIsReportedNotFatal)
{
    cTextureResource* pic = Get("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetType(), "texture");
    ASSERT_NE(pic->GetTexture(), nullptr);
    EXPECT_EQ(pic->GetTexture()->GetDesc().width, 8);
    cTextureResource* masked = Get("masked");
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->GetType(), "alpha_texture");
    ASSERT_NE(masked->GetTexture(), nullptr);
    // The mask is 2 x 2, so (1, 1) is the last texel it covers; its grey 0x80 has become the
    // alpha.
    EXPECT_EQ(Texel(*masked->GetTexture(), 1, 1) >> 24, 0x80U);
    cTextureResource* broken = Get("broken");
    ASSERT_NE(broken, nullptr);
    // The resource itself is still found by name after its load failed; only its texture is null.
    EXPECT_EQ(broken->GetTexture(), nullptr);
    EXPECT_EQ(Get("missing"), nullptr);
}

TEST_F(TextureResourceTest, TextureQualityReloadsTexturesInUseWithTheirCounts)
{
    cTextureResource* pic = Get("pic");
    ASSERT_NE(pic, nullptr);
    // With the reference from Get this makes two, so the test can tell a restored count from a
    // plain reload that ends at one.
    pic->AddRef();
    cTextureResource* idle = Get("idle");
    ASSERT_NE(idle, nullptr);
    idle->DecRef(); // registered, unloaded
    ASSERT_EQ(pic->GetTexture()->GetFormatIndex(), kTextureFormatA8R8G8B8);

    g_defaultTextureFormat = kTextureFormatDXT3;
    ReloadAllTextures();
    EXPECT_EQ(pic->GetRefCount(), 2);
    ASSERT_NE(pic->GetTexture(), nullptr);
    EXPECT_EQ(pic->GetTexture()->GetFormatIndex(), kTextureFormatDXT3);
    // Nobody holds "idle", so the reload must neither load it nor give it a reference.
    EXPECT_EQ(idle->GetRefCount(), 0);
    EXPECT_EQ(idle->GetTexture(), nullptr);

    g_defaultTextureFormat = kTextureFormatA8R8G8B8;
    ReloadAllTextures();
    EXPECT_EQ(pic->GetTexture()->GetFormatIndex(), kTextureFormatA8R8G8B8);
    EXPECT_EQ(pic->GetRefCount(), 2);
}

} // namespace
