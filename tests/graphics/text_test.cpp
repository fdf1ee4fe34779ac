// Fonts and text: the layout table (wrapping, ellipsis, alignment, line height, scale), the layout's bounded
// writes, layouts after a font or its picture changed and on several threads at once, damaged descriptions
// and compiled fonts, block placement, and a line of the sample font on screen.

#include "graphics_fixture.h"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_manager.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/resource_texture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace graphics_test {
namespace {

// Glyph A is 10 wide with 1 before and 1 after (measure 12), B 4 wide (measure 4), '.' 2 wide with 1 after
// (measure 3), glyph 0 5 wide (measure 5); the space is 3 and the line 20 high.
std::string TestFontXml(const std::string& name, const std::string& scale)
{
    return "<resources><resource name=\"" + name + "\" type=\"font\" space=\"3\" scale=\"" + scale +
           "\"><texture name=\"no_such_picture\"/>"
           "<symbol char=\"0\" rect=\"0 0 5 20\" left=\"0\" right=\"0\"/>"
           "<symbol char=\"65\" rect=\"0 0 10 20\" left=\"1\" right=\"1\"/>"
           "<symbol char=\"66\" rect=\"10 0 14 20\"><left>0</left><right>0</right></symbol>"
           "<symbol char=\"46\" rect=\"20 0 22 20\" left=\"0\" right=\"1\"/>"
           "</resource></resources>";
}

class TextLayoutTest : public ::testing::Test
{
protected:
    static constexpr int kFont = 101;
    static constexpr int kScaledFont = 102;

    void SetUp() override
    {
        // The device object registers the font kind.
        cGraphics::Instance();
        Add("layout_font", "1", kFont);
        Add("layout_font_x2", "2", kScaledFont);
    }
    void TearDown() override
    {
        Text().SetFont(kFont, {});
        Text().SetFont(kScaledFont, {});
        for (cResource* resource : m_resources) {
            while (resource->GetRefCount() > 0) {
                resource->DecRef();
            }
            resource->Unregister();
            delete resource;
        }
    }

    static cGraphicsText& Text() { return cGraphicsText::Instance(); }

    cFontResource* Add(const std::string& name, const std::string& scale, int id)
    {
        auto* font =
            dynamic_cast<cFontResource*>(cResourceManager::Instance().CreateResource("font", name, cResourceSource()));
        if (font == nullptr) {
            ADD_FAILURE() << "no font kind";
            return nullptr;
        }
        cXmlDocument document;
        const std::string xml = TestFontXml(name, scale);
        EXPECT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
        font->ImportXml(document.GetRoot().FindChild("resource"));
        font->Register();
        m_resources.push_back(font);
        Text().SetFont(id, cResourcePtr<cFontResource>(name));
        return font;
    }

    std::vector<cResource*> m_resources;
};

// Equal in every figure, as layouts of the same text in the same font must be.
bool SameVertices(const std::vector<sGlyphVertex>& a, const std::vector<sGlyphVertex>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sGlyphVertex& p, const sGlyphVertex& q) {
        return p.x == q.x && p.y == q.y && p.z == q.z && p.u == q.u && p.v == q.v;
    });
}

struct sQuadAt
{
    float x; // left edge
    float y; // line base
};

TEST_F(TextLayoutTest, TableOfWrappingEllipsisAlignmentLineHeightAndScale)
{
    struct sCase
    {
        const char* what;
        std::u16string text;
        int font;
        std::uint32_t mode;
        int boxWidth;
        std::uint32_t alignment;
        std::vector<sQuadAt> quads;
        float minX, maxX, height;
    };
    const sCase cases[] = {
        // 51 wide in a box of 50: the blank joins the first line and counts.
        {"wrap", u"AA AA", kFont, kLayoutWrapped, 50, 0, {{1, 20}, {13, 20}, {1, 0}, {13, 0}}, 0, 27, 40},
        {"wrap right", u"AA AA", kFont, kLayoutWrapped, 50, 1, {{24, 20}, {36, 20}, {27, 0}, {39, 0}}, 23, 50, 40},
        {"wrap centre",
         u"AA AA",
         kFont,
         kLayoutWrapped,
         50,
         2,
         {{12.5F, 20}, {24.5F, 20}, {14, 0}, {26, 0}},
         11.5F,
         38.5F,
         40},
        // A word wider than the box stands alone and counts as width 0; the blank starts the next line.
        {"wide word right",
         u"AAAAA B",
         kFont,
         kLayoutWrapped,
         30,
         1,
         {{31, 20}, {43, 20}, {55, 20}, {67, 20}, {79, 20}, {26, 0}},
         23,
         90,
         40},
        {"break then ellipsis",
         u"AA\nB",
         kFont,
         kLayoutEllipsis,
         100,
         0,
         {{1, 0}, {13, 0}, {24, 0}, {27, 0}, {30, 0}},
         0,
         33,
         20},
        {"overflow then ellipsis",
         u"AA AA AA",
         kFont,
         kLayoutEllipsis,
         40,
         0,
         {{1, 0}, {13, 0}, {27, 0}, {30, 0}, {33, 0}},
         0,
         36,
         20},
        // CR LF is two breaks: three lines, the middle one empty.
        {"cr lf", u"A\r\nB", kFont, kLayoutWrapped, 100, 0, {{1, 40}, {0, 0}}, 0, 12, 60},
        // Code 300 lies beyond the table: measured with glyph 0 (5 wide), drawn as nothing.
        {"beyond the table", u"A\u012CA", kFont, kLayoutWrapped, 100, 1, {{72, 0}, {84, 0}}, 71, 95, 20},
        // One line: the blank advances by the space width, a tab draws its (empty) glyph 9.
        {"one line", u"A B\tA", kFont, kLayoutOneLine, 0, 0, {{1, 0}, {15, 0}, {19, 0}, {20, 0}}, 0, 31, 20},
        {"tab is a blank when wrapped", u"A\tA", kFont, kLayoutWrapped, 100, 0, {{1, 0}, {16, 0}}, 0, 27, 20},
        // Scale 2 doubles glyph widths and the line height, not offsets or the space.
        {"scaled one line", u"AB", kScaledFont, kLayoutOneLine, 0, 0, {{1, 0}, {22, 0}}, 0, 30, 40},
        {"scaled wrap", u"A A", kScaledFont, kLayoutWrapped, 30, 0, {{1, 40}, {1, 0}}, 0, 25, 80},
    };
    for (const sCase& c : cases) {
        std::vector<sGlyphVertex> storage(LayoutVertexCapacity(c.text.size()));
        sTextLayout layout;
        layout.vertices = storage.data();
        layout.capacity = static_cast<std::uint32_t>(storage.size());
        layout.alignment = c.alignment;
        Text().Layout(c.font, sTextRect{0, 0, c.boxWidth, 100}, layout, c.text, c.mode);
        ASSERT_EQ(layout.font, Text().FindFont(c.font)) << c.what;
        const float h = c.font == kScaledFont ? 40.0F : 20.0F;
        ASSERT_EQ(layout.vertexCount, 4 * c.quads.size()) << c.what;
        for (std::size_t q = 0; q < c.quads.size(); ++q) {
            const sGlyphVertex* v = &storage[4 * q];
            EXPECT_FLOAT_EQ(v[0].x, c.quads[q].x) << c.what << " quad " << q;
            EXPECT_FLOAT_EQ(v[0].y, c.quads[q].y) << c.what << " quad " << q;
            // Corners in the order bottom left, top left, top right, bottom right, one line high.
            EXPECT_FLOAT_EQ(v[1].x, v[0].x);
            EXPECT_FLOAT_EQ(v[1].y, v[0].y + h) << c.what;
            EXPECT_FLOAT_EQ(v[2].y, v[1].y);
            EXPECT_FLOAT_EQ(v[3].x, v[2].x);
            EXPECT_FLOAT_EQ(v[3].y, v[0].y);
        }
        EXPECT_FLOAT_EQ(layout.extent.min.x, c.minX) << c.what;
        EXPECT_FLOAT_EQ(layout.extent.max.x, c.maxX) << c.what;
        EXPECT_FLOAT_EQ(layout.extent.min.y, 0) << c.what;
        EXPECT_FLOAT_EQ(layout.extent.max.y, c.height) << c.what;
        if (c.mode != kLayoutOneLine) {
            EXPECT_FLOAT_EQ(layout.lineHeight, h) << c.what;
        }
    }
}

TEST_F(TextLayoutTest, LayoutNeverWritesPastTheCapacityItIsGiven)
{
    // "A\n" cut with the ellipsis needs 16 vertices; storage sized six per character holds 12. Under the
    // address sanitizer a write past the vector would stop the test.
    std::vector<sGlyphVertex> storage(6 * 2);
    sTextLayout layout;
    layout.vertices = storage.data();
    layout.capacity = static_cast<std::uint32_t>(storage.size());
    Text().Layout(kFont, sTextRect{0, 0, 100, 100}, layout, u"A\n", kLayoutEllipsis);
    EXPECT_EQ(layout.vertexCount, 12U);
    // The extent still covers the whole block, dots included.
    EXPECT_FLOAT_EQ(layout.extent.max.x, 21);

    std::vector<sGlyphVertex> enough(LayoutVertexCapacity(2));
    layout = sTextLayout{};
    layout.vertices = enough.data();
    layout.capacity = static_cast<std::uint32_t>(enough.size());
    Text().Layout(kFont, sTextRect{0, 0, 100, 100}, layout, u"A\n", kLayoutEllipsis);
    EXPECT_EQ(layout.vertexCount, 16U);

    // No storage at all: measured, nothing written.
    layout = sTextLayout{};
    Text().Layout(kFont, sTextRect{0, 0, 100, 100}, layout, u"AB", kLayoutOneLine);
    EXPECT_EQ(layout.vertexCount, 0U);
    EXPECT_FLOAT_EQ(layout.extent.max.x, 16);
}

TEST_F(TextLayoutTest, UnknownIdsTakeTheSmallestFontAndAnEmptyMapLaysOutNothing)
{
    sTextLayout layout;
    Text().Layout(555, sTextRect{0, 0, 100, 100}, layout, u"A", kLayoutOneLine);
    EXPECT_EQ(layout.font, Text().FindFont(kFont));
    Text().SelectFont(555);
    EXPECT_EQ(Text().GetCurrentFont(), -1);
    Text().SelectFont(kScaledFont);
    EXPECT_EQ(Text().GetCurrentFont(), kScaledFont);

    // A renderer without fonts: no font, an empty extent, nothing written, nothing drawn.
    struct cNoDraw : cGraphicsTextBase
    {
        void Render(const sColor&) override { ++renders; }
        int renders = 0;
    } empty;
    std::vector<sGlyphVertex> storage(16);
    layout = sTextLayout{};
    layout.vertices = storage.data();
    layout.capacity = 16;
    empty.Layout(0, sTextRect{0, 0, 100, 100}, layout, u"AB", kLayoutWrapped);
    EXPECT_EQ(layout.font, nullptr);
    EXPECT_EQ(layout.vertexCount, 0U);
    EXPECT_TRUE(layout.extent.IsEmpty());
    empty.DrawLayout(layout, sColor{1, 1, 1, 1});
    empty.SelectFont(0);
    empty.Print(0, sColor{1, 1, 1, 1}, u"%i", 5);
    EXPECT_EQ(empty.renders, 0);
}

TEST_F(TextLayoutTest, PlacementMovesTheWorldMatrixByTheAlignmentBits)
{
    cGraphics& graphics = cGraphics::Instance();
    cMatrix world;
    world.MakeTranslation(1000, 2000, 3);
    graphics.SetWorldMatrix(world);
    sTextLayout layout;
    layout.extent = cAxisAlignedBox::FromPoints({10, 0, 0}, {40, 20, 0});
    Text().LayoutRect() = sTextRect{0, 0, 200, 101};

    struct sCase
    {
        std::uint32_t alignment;
        float dx, dy;
    };
    // Right: the block's right edge on the rectangle's; centre: (200 - 30) / 2 - 10. Top: 101 - 20; middle:
    // 101 / 2 in integers - 10.
    const sCase cases[] = {{0, 0, 0}, {1 | 4, 160, 81}, {2 | 12, 75, 40}, {4, 0, 81}, {1, 160, 0}};
    for (const sCase& c : cases) {
        graphics.SetWorldMatrix(world);
        layout.alignment = c.alignment;
        Text().PlaceLayout(layout);
        EXPECT_FLOAT_EQ(g_transforms.world._41, 1000 + c.dx) << c.alignment;
        EXPECT_FLOAT_EQ(g_transforms.world._42, 2000 + c.dy) << c.alignment;
        EXPECT_FLOAT_EQ(g_transforms.world._43, 3) << c.alignment;
    }
    Text().LayoutRect() = sTextRect{};
    graphics.SetWorldMatrix(cMatrix());
}

// Laid out before and after the font's description changes in place, as a reload does: the second layout
// follows the new glyphs in both modes, not figures kept from the first.
TEST_F(TextLayoutTest, LayoutFollowsAFontWhoseDataChanged)
{
    cFontResource* font = Text().FindFont(kFont);
    ASSERT_NE(font, nullptr);
    const auto firstQuadAfterA = [&](std::uint32_t mode) {
        std::vector<sGlyphVertex> storage(LayoutVertexCapacity(2));
        sTextLayout layout;
        layout.vertices = storage.data();
        layout.capacity = static_cast<std::uint32_t>(storage.size());
        Text().Layout(kFont, sTextRect{0, 0, 100, 100}, layout, u"AB", mode);
        EXPECT_EQ(layout.vertexCount, 8U);
        return storage[4].x;
    };
    // B follows A's measure of 12.
    EXPECT_FLOAT_EQ(firstQuadAfterA(kLayoutWrapped), 12);
    EXPECT_FLOAT_EQ(firstQuadAfterA(kLayoutOneLine), 12);

    std::string xml = TestFontXml("layout_font", "1");
    const std::string wideA = "char=\"65\" rect=\"0 0 30 20\"";
    xml.replace(xml.find("char=\"65\" rect=\"0 0 10 20\""), wideA.size(), wideA);
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
    font->ImportXml(document.GetRoot().FindChild("resource"));
    EXPECT_FLOAT_EQ(firstQuadAfterA(kLayoutWrapped), 32);
    EXPECT_FLOAT_EQ(firstQuadAfterA(kLayoutOneLine), 32);
}

// Threads laying text out at once in different fonts and modes (loading threads do) get what one thread
// alone gets. There are more fonts and modes than a thread keeps figures for, so that kept figures are
// replaced while other threads lay out: under the thread sanitizer a store shared between them is reported.
TEST_F(TextLayoutTest, ThreadsLayingOutAtOnceGetWhatOneThreadGets)
{
    std::vector<int> fonts = {kFont, kScaledFont};
    for (int scale = 3; scale <= 6; ++scale) {
        const int id = 100 + scale;
        Add("layout_font_x" + std::to_string(scale), std::to_string(scale), id);
        fonts.push_back(id);
    }
    const std::u16string text = u"AB A.B AAB\nBA A\u012CB AA B";
    struct sJob
    {
        int font;
        std::uint32_t mode;
    };
    std::vector<sJob> jobs;
    for (int font : fonts) {
        jobs.push_back({font, kLayoutWrapped});
        jobs.push_back({font, kLayoutOneLine});
    }
    const auto layOut = [&](const sJob& job) {
        std::vector<sGlyphVertex> storage(LayoutVertexCapacity(text.size()));
        sTextLayout layout;
        layout.vertices = storage.data();
        layout.capacity = static_cast<std::uint32_t>(storage.size());
        Text().Layout(job.font, sTextRect{0, 0, 40, 100}, layout, text, job.mode);
        storage.resize(layout.vertexCount);
        return storage;
    };
    std::vector<std::vector<sGlyphVertex>> expected;
    for (const sJob& job : jobs) {
        expected.push_back(layOut(job));
        ASSERT_FALSE(expected.back().empty());
    }
    constexpr std::size_t kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t round = 0; round < 100; ++round) {
                const std::size_t j = (t * 3 + round) % jobs.size();
                const std::vector<sGlyphVertex> got = layOut(jobs[j]);
                if (!SameVertices(got, expected[j])) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < kThreads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
    for (int id : fonts) {
        if (id != kFont && id != kScaledFont) {
            Text().SetFont(id, {});
        }
    }
}

TEST_F(TextLayoutTest, DescriptionsRefuseCodesOutsideUtf16AndKeepTheRest)
{
    const std::string xml = "<resources><resource name=\"d\" type=\"font\" upper=\"true\">"
                            "<symbol char=\"-1\" rect=\"0 0 50 50\"/><symbol char=\"70000\" rect=\"0 0 9 90\"/>"
                            "<symbol char=\"abc\" rect=\"0 0 9 90\"/><symbol rect=\"0 0 9 90\"/>"
                            "<symbol char=\"300\" rect=\"1 2 3 7\" left=\"0.5\" right=\"1.5\"/>"
                            "</resource></resources>";
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
    cFontResource font("d", cResourceSource());
    font.ImportXml(document.GetRoot().FindChild("resource"));
    ASSERT_EQ(font.GetGlyphs().size(), 301U);
    EXPECT_EQ(font.GetGlyphs()[300], (sGlyph{1, 2, 3, 7, 0.5F, 1.5F}));
    EXPECT_EQ(font.GetLineHeight(), 5);
    EXPECT_EQ(font.GetSpaceWidth(), 3);
    EXPECT_TRUE(font.IsUpper());
    // No texture name: the font does not load.
    EXPECT_FALSE(font.Load());
    EXPECT_EQ(font.GetTexture(), nullptr);
}

TEST_F(TextLayoutTest, CompiledFontsRoundTripAndDamagedOnesAreRefused)
{
    sFontData font;
    font.textureName = "picture";
    font.lineHeight = 24;
    font.glyphs = {sGlyph{1, 2, 3, 4, 0.5F, -1}, sGlyph{}, sGlyph{5, 6, 7, 8, 0, 2}};
    font.spaceWidth = 6;
    font.scale = 1.5F;
    font.upper = true;
    cMemoryStream stream;
    ASSERT_TRUE(WriteCompiledFont(stream, font));
    ASSERT_EQ(stream.GetSize(), 4 + 7 + 4 + 4 + 3 * 24 + 4 + 4 + 1);
    const std::vector<std::uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    {
        cMemoryStream in(bytes);
        sFontData read;
        ASSERT_TRUE(ReadCompiledFont(in, read));
        EXPECT_EQ(read, font);
    }
    // Every cut is refused and leaves the target as it was.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        cMemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        sFontData read;
        read.lineHeight = 77;
        EXPECT_FALSE(ReadCompiledFont(in, read)) << size;
        EXPECT_EQ(read.lineHeight, 77);
    }
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> copy = bytes;
        for (int i = 0; i < 4; ++i) {
            copy[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return copy;
    };
    std::vector<std::uint8_t> badUpper = bytes;
    badUpper.back() = 2;
    const std::vector<std::uint8_t> damaged[] = {patched(0, 0xFFFFFFF0U), patched(15, 0x7FFFFFFFU), patched(15, 4),
                                                 badUpper};
    for (const auto& data : damaged) {
        cMemoryStream in(data);
        sFontData read;
        EXPECT_FALSE(ReadCompiledFont(in, read));
    }

    // Through the resource: damaged archive data fails the load with a log line.
    cFontResource broken("broken_font", cResourceSource(new cMemoryStream(patched(15, 0x7FFFFFFFU)), ""));
    EXPECT_FALSE(broken.Load());
    cFontResource good("good_font", cResourceSource(new cMemoryStream(bytes), ""));
    const std::uint64_t revision = good.GetRevision();
    EXPECT_TRUE(good.Load());
    EXPECT_EQ(good.GetData(), font);
    // Figures worked out from the data before a load are not taken for what it loaded.
    EXPECT_NE(good.GetRevision(), revision);
    cMemoryStream saved;
    ASSERT_TRUE(good.Save(saved));
    EXPECT_EQ(std::vector<std::uint8_t>(saved.GetData(), saved.GetData() + saved.GetSize()), bytes);
    good.Unload();
}

// The sample font drawn on the headless device: a line of text in red lands where its layout put it.
class TextPixelTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        const std::string folder = std::string(QD7_SOURCE_DIR) + "/sample/data/";
        m_texture = cResourceManager::Instance().CreateResourceByExtension("png", "main_font",
                                                                           cResourceSource(folder + "main_font.png"));
        m_texture->Register();
        ASSERT_TRUE(cResourceManager::Instance().LoadDescription(folder + "main_font.resource", m_described));
        ASSERT_EQ(m_described.size(), 1U);
        m_described[0]->Register();
    }
    void TearDown() override
    {
        cGraphicsText::Instance().SetFont(kFont, {});
        for (cResource* resource : m_described) {
            resource->Unregister();
            delete resource;
        }
        m_texture->Unregister();
        delete m_texture;
        GraphicsTest::TearDown();
    }
    static constexpr int kFont = 0;
    cResource* m_texture = nullptr;
    std::vector<cResource*> m_described;
};

TEST_F(TextPixelTest, ALineOfTheSampleFontLandsWhereItsLayoutPutIt)
{
    cGraphicsText& text = cGraphicsText::Instance();
    text.SetFont(kFont, cResourcePtr<cFontResource>("main"));
    cFontResource* font = text.FindFont(kFont);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetLineHeight(), 24);

    const std::u16string line = u"HIH";
    std::vector<sGlyphVertex> storage(LayoutVertexCapacity(line.size()));
    sTextLayout layout;
    layout.vertices = storage.data();
    layout.capacity = static_cast<std::uint32_t>(storage.size());
    text.Layout(kFont, sTextRect{}, layout, line, kLayoutOneLine);
    ASSERT_EQ(layout.vertexCount, 12U);

    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.EnableLighting(false);
    // A pixel camera over the 64 x 64 buffer, y up: world (x, y) is pixel column x, row 64 - y.
    cCamera camera;
    camera.SetOrtho(0, 0, kSize, kSize, 1, 2000);
    cMatrix placement;
    placement.MakeTranslation(0, 0, -1000);
    camera.SetWorldMatrix(placement);
    camera.Apply();
    cMatrix at;
    at.MakeTranslation(8, 20, 0); // the line's base 20 above the bottom
    graphics.SetWorldMatrix(at);
    text.DrawLayout(layout, sColor{1, 0, 0, 1});

    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(gpu::ReadPixels(pixels, width, height));
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            EXPECT_EQ(p & 0x0000FFFFU, 0U) << "only red is drawn, at " << x << "," << y;
            if (((p >> 16) & 0xFF) > 0x80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The ink spans from the first H's left edge to the last one's right edge, within the line's rows.
    const float inkLeft = 8 + storage[0].x;
    const float inkRight = 8 + storage[8 + 2].x;
    EXPECT_NEAR(left, inkLeft, 1.0);
    EXPECT_NEAR(right + 1, inkRight, 1.0);
    EXPECT_GE(top, 64 - (20 + 24));
    EXPECT_LE(bottom, 64 - 20);
    // Capitals are more than half a line high in this font.
    EXPECT_GT(bottom - top, 10);
    graphics.SetWorldMatrix(cMatrix());
    graphics.EndFrame();
}

// Texture coordinates are fractions of the picture's used size, which a reload may change: a layout after
// the change follows it in both modes, and one after the old size comes back matches the first exactly.
// The wrapped mode takes one texel row more at the bottom than the one-line mode.
TEST_F(TextPixelTest, TextureCoordinatesFollowThePicturesUsedSize)
{
    cGraphicsText& text = cGraphicsText::Instance();
    text.SetFont(kFont, cResourcePtr<cFontResource>("main"));
    cFontResource* font = text.FindFont(kFont);
    ASSERT_NE(font, nullptr);
    cTexture* picture = font->GetTexture();
    ASSERT_NE(picture, nullptr);
    const sTextureRect used = picture->GetUsedRect();
    ASSERT_GT(used.right, 0);
    ASSERT_GT(used.bottom, 0);

    // The quad of H: corner 0 holds u of its left edge and v of its bottom, corner 2 u of its right, v of its top.
    const auto quad = [&](std::uint32_t mode) {
        std::vector<sGlyphVertex> storage(LayoutVertexCapacity(1));
        sTextLayout layout;
        layout.vertices = storage.data();
        layout.capacity = static_cast<std::uint32_t>(storage.size());
        text.Layout(kFont, sTextRect{0, 0, 500, 100}, layout, u"H", mode);
        EXPECT_EQ(layout.vertexCount, 4U);
        storage.resize(4);
        return storage;
    };
    const std::vector<sGlyphVertex> oneLine = quad(kLayoutOneLine);
    EXPECT_FLOAT_EQ(quad(kLayoutWrapped)[0].v - oneLine[0].v, 1.0F / static_cast<float>(used.bottom - used.top));
    for (std::uint32_t mode : {kLayoutWrapped, kLayoutOneLine}) {
        const std::vector<sGlyphVertex> before = quad(mode);
        ASSERT_GT(before[2].u, 0.0F) << mode;
        ASSERT_GT(before[0].v, 0.0F) << mode;
        picture->Adopt(picture->GetTexture(), used.right * 2, used.bottom * 2, picture->GetPool());
        const std::vector<sGlyphVertex> halved = quad(mode);
        for (int corner : {0, 2}) {
            EXPECT_FLOAT_EQ(halved[corner].u, before[corner].u / 2) << mode;
            EXPECT_FLOAT_EQ(halved[corner].v, before[corner].v / 2) << mode;
        }
        picture->Adopt(picture->GetTexture(), used.right, used.bottom, picture->GetPool());
        const std::vector<sGlyphVertex> again = quad(mode);
        EXPECT_TRUE(SameVertices(again, before)) << mode;
    }
}

TEST_F(TextPixelTest, TheOverlayCountsDrawnFramesAndPrintsItsLineAtTheTop)
{
    cGraphicsText& text = cGraphicsText::Instance();
    text.SetFont(kFont, cResourcePtr<cFontResource>("main"));
    text.LayoutRect() = sTextRect{0, 0, kSize, kSize};
    cDebugManager overlay(kSize, kSize, 1, 2000, cVector3d(0, 0, 0));

    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.EnableLighting(false);
    for (int i = 0; i < 3; ++i) {
        overlay.Draw();
    }
    // Three steps of 0.3 s stay below a second; the fourth recomputes the rate and starts again.
    for (int i = 0; i < 3; ++i) {
        overlay.Update(0.3F);
        EXPECT_FLOAT_EQ(overlay.GetFramesPerSecond(), 0.0F);
    }
    overlay.Update(0.3F);
    EXPECT_NEAR(overlay.GetFramesPerSecond(), 2.5F, 1e-4);
    overlay.Update(0.3F);
    EXPECT_NEAR(overlay.GetFramesPerSecond(), 2.5F, 1e-4);
    EXPECT_EQ(graphics.GetCurrentCamera(), &overlay.GetCamera());
    EXPECT_TRUE(graphics.IsDepthOn()) << "the depth switch comes back";

    // The line hangs from the top of the layout rectangle, starting at its left.
    int lit = 0;
    int lowest = -1;
    int leftmost = kSize;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(gpu::ReadPixels(pixels, width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[static_cast<std::size_t>(y * width + x)] & 0xFF) > 0x80) {
                ++lit;
                lowest = std::max(lowest, y);
                leftmost = std::min(leftmost, x);
            }
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_LT(lowest, 24);
    EXPECT_LT(leftmost, 4);
    text.LayoutRect() = sTextRect{};
    graphics.SetWorldMatrix(cMatrix());
    graphics.EndFrame();
}

} // namespace
} // namespace graphics_test
