// Laying out and drawing 2,000 glyphs of text in the sample font, once a frame.
//
// BM_PlainReference (the ratio's base): the same word wrapping in a 1,000-unit box written plainly over flat
// arrays with tables worked out before timing: the text cut into words, blank runs and breaks, each measured,
// lines broken by the same rule, one quad per glyph placed as the font places it, then drawn the same way.
// Before timing, its vertices are checked against the engine's.
// BM_WrappedLayoutAndDraw: cGraphicsTextBase::Layout word-wrapped in the same box, then DrawLayout.
// BM_OneLineLayoutAndDraw: the one-line mode, as the statistics overlay prints.
// No device is made, so the GPU layer returns before any GL call: the times are the CPU cost of our side.
// Run: build-release/bench/text_layout_bench --benchmark_repetitions=5

#include "bench/bench_ratio.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/device.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kGlyphs = 2000;
constexpr int kFont = 0;

struct sFixture
{
    sFixture()
    {
        cConfig::Instance();
        cResourceManager::Instance();
        cGraphics::Instance();
        const std::string folder = std::string(QD7_SOURCE_DIR) + "/sample/data/";
        texture = cResourceManager::Instance().CreateResourceByExtension("png", "main_font",
                                                                         cResourceSource(folder + "main_font.png"));
        texture->Register();
        cResourceManager::Instance().LoadDescription(folder + "main_font.resource", described);
        for (cResource* resource : described) {
            resource->Register();
        }
        cGraphicsText::Instance().SetFont(kFont, cResourcePtr<cFontResource>("main"));
        font = cGraphicsText::Instance().FindFont(kFont);
        // Sentences until 2,000 visible characters.
        const std::u16string sentence = u"The quick brown fox jumps over the lazy dog by the harbour light. ";
        std::size_t visible = 0;
        while (visible < kGlyphs) {
            for (char16_t c : sentence) {
                if (visible == kGlyphs) {
                    break;
                }
                text.push_back(c);
                visible += c != u' ' ? 1 : 0;
            }
        }
        storage.resize(LayoutVertexCapacity(text.size()));
    }

    cResource* texture = nullptr;
    std::vector<cResource*> described;
    cFontResource* font = nullptr;
    std::u16string text;
    std::vector<sGlyphVertex> storage;
};

sFixture& Fixture()
{
    static sFixture* fixture = new sFixture();
    return *fixture;
}

constexpr sTextRect kBox{0, 0, 1000, 768};

void LayoutAndDraw(benchmark::State& state, std::uint32_t mode, const char* name)
{
    sFixture& f = Fixture();
    if (f.font == nullptr) {
        state.SkipWithError("no sample font");
        return;
    }
    cGraphicsText& text = cGraphicsText::Instance();
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        sTextLayout layout;
        layout.vertices = f.storage.data();
        layout.capacity = static_cast<std::uint32_t>(f.storage.size());
        text.Layout(kFont, kBox, layout, f.text, mode);
        text.DrawLayout(layout, sColor{1, 1, 1, 1});
        benchmark::DoNotOptimize(layout.vertexCount);
        if (layout.vertexCount != 4 * kGlyphs) {
            state.SkipWithError("not 2,000 glyphs");
            return;
        }
    }
    meter.Record(state, name);
    state.counters["glyphs"] = static_cast<double>(kGlyphs);
}

// One glyph as the font places it, worked out once: its measure in a word, and its quad's offsets and
// texture rectangle.
struct sPlainGlyph
{
    float measure = 0.0F;
    float before = 0.0F;
    float width = 0.0F;
    float after = 0.0F;
    float u0 = 0.0F, u1 = 0.0F, vt = 0.0F, vb = 0.0F;
    bool drawn = false;
};

struct sPlainToken
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float width = 0.0F;
    bool blank = false;
    bool lineBreak = false;
};

struct sPlainLine
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct sPlainText
{
    std::vector<sPlainGlyph> glyphs;
    float space = 0.0F;
    float height = 0.0F;
    std::vector<sPlainToken> tokens; // room for one token per character
    std::vector<sPlainLine> lines;   // room for one line per token
};

sPlainText PlainTables(const cFontResource& font, std::size_t length)
{
    sPlainText plain;
    const std::vector<sGlyph>& glyphs = font.GetGlyphs();
    float inverseWidth = 0.0F;
    float inverseHeight = 0.0F;
    if (const cTexture* texture = font.GetTexture()) {
        const sTextureRect& used = texture->GetUsedRect();
        inverseWidth = used.right > used.left ? 1.0F / static_cast<float>(used.right - used.left) : 0.0F;
        inverseHeight = used.bottom > used.top ? 1.0F / static_cast<float>(used.bottom - used.top) : 0.0F;
    }
    plain.glyphs.resize(0x10000);
    for (std::size_t c = 0; c < plain.glyphs.size(); ++c) {
        sPlainGlyph& p = plain.glyphs[c];
        // A character beyond the table is measured as glyph 0 and draws nothing.
        const std::size_t measured = c < glyphs.size() ? c : 0;
        if (measured < glyphs.size()) {
            const sGlyph& g = glyphs[measured];
            p.measure = g.Width() * font.GetScale() + g.leftOffset + g.rightOffset;
        }
        if (c < glyphs.size()) {
            const sGlyph& g = glyphs[c];
            p.drawn = true;
            p.before = g.leftOffset;
            p.width = g.Width() * font.GetScale();
            p.after = g.rightOffset;
            p.u0 = static_cast<float>(g.left) * inverseWidth;
            p.u1 = static_cast<float>(g.right) * inverseWidth;
            p.vt = static_cast<float>(g.top) * inverseHeight;
            p.vb = static_cast<float>(g.bottom + 1) * inverseHeight;
        }
    }
    plain.space = static_cast<float>(font.GetSpaceWidth());
    plain.height = static_cast<float>(font.GetLineHeight()) * font.GetScale();
    plain.tokens.resize(length + 1);
    plain.lines.resize(length + 2);
    return plain;
}

// Wraps the text in a box of that width, left-aligned with the top line highest; returns the vertices written.
std::uint32_t PlainWrap(sPlainText& plain, const std::u16string& text, float boxWidth, sGlyphVertex* out)
{
    const auto isBlank = [](char16_t c) { return c == 9 || c == 32; };
    const auto isBreak = [](char16_t c) { return c == 10 || c == 13; };
    const auto n = static_cast<std::uint32_t>(text.size());
    std::uint32_t tokens = 0;
    for (std::uint32_t i = 0; i < n && text[i] != 0;) {
        sPlainToken& t = plain.tokens[tokens++];
        t = sPlainToken{i, 0, 0.0F, false, false};
        if (isBreak(text[i])) {
            t.lineBreak = true;
            ++i;
        } else if (isBlank(text[i])) {
            t.blank = true;
            while (i < n && isBlank(text[i])) {
                ++i;
            }
            t.width = static_cast<float>(i - t.first) * plain.space;
        } else {
            while (i < n && text[i] != 0 && !isBlank(text[i]) && !isBreak(text[i])) {
                t.width += plain.glyphs[text[i]].measure;
                ++i;
            }
        }
        t.count = i - t.first;
    }
    // A token that does not fit starts a new line, unless the line is empty (it then stands alone) or it
    // is blank (it is dropped).
    std::uint32_t lines = 1;
    plain.lines[0] = {};
    float width = 0.0F;
    for (std::uint32_t i = 0; i < tokens;) {
        const sPlainToken& t = plain.tokens[i];
        sPlainLine& line = plain.lines[lines - 1];
        if (!t.lineBreak && width + t.width < boxWidth) {
            ++line.count;
            width += t.width;
            ++i;
            continue;
        }
        if (t.lineBreak || t.blank || width == 0.0F) {
            line.count += !t.lineBreak && width == 0.0F ? 1 : 0; // a token wider than the box stands alone
            ++i;
        }
        plain.lines[lines++] = {i, 0};
        width = 0.0F;
    }
    std::uint32_t count = 0;
    float y = static_cast<float>(lines - 1) * plain.height;
    const float h = plain.height;
    for (std::uint32_t l = 0; l < lines; ++l, y -= h) {
        float x = 0.0F;
        const sPlainLine& line = plain.lines[l];
        for (std::uint32_t k = line.first; k < line.first + line.count; ++k) {
            const sPlainToken& t = plain.tokens[k];
            if (t.blank) {
                x += t.width;
                continue;
            }
            for (std::uint32_t i = t.first; i < t.first + t.count; ++i) {
                const sPlainGlyph& g = plain.glyphs[text[i]];
                if (!g.drawn) {
                    continue;
                }
                const float xl = x + g.before;
                sGlyphVertex* v = out + count;
                v[0] = {xl, y, 0, g.u0, g.vb};
                v[1] = {xl, y + h, 0, g.u0, g.vt};
                v[2] = {xl + g.width, y + h, 0, g.u1, g.vt};
                v[3] = {xl + g.width, y, 0, g.u1, g.vb};
                count += 4;
                x = xl + g.width + g.after;
            }
        }
    }
    return count;
}

void BM_PlainReference(benchmark::State& state)
{
    sFixture& f = Fixture();
    if (f.font == nullptr) {
        state.SkipWithError("no sample font");
        return;
    }
    sPlainText plain = PlainTables(*f.font, f.text.size());
    const auto boxWidth = static_cast<float>(kBox.right - kBox.left);
    // The same vertices as the engine's, checked before timing.
    std::vector<sGlyphVertex> mine(f.storage.size());
    const std::uint32_t written = PlainWrap(plain, f.text, boxWidth, mine.data());
    sTextLayout layout;
    layout.vertices = f.storage.data();
    layout.capacity = static_cast<std::uint32_t>(f.storage.size());
    cGraphicsText::Instance().Layout(kFont, kBox, layout, f.text, kLayoutWrapped);
    if (written != layout.vertexCount ||
        std::memcmp(mine.data(), f.storage.data(), written * sizeof(sGlyphVertex)) != 0) {
        state.SkipWithError("the reference's glyphs differ from the engine's");
        return;
    }
    cVertexBuffer buffer(kGlyphVertexFormat, nullptr, 0);
    buffer.SetDynamic(true);
    cGraphics& graphics = cGraphics::Instance();
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        const std::uint32_t count = PlainWrap(plain, f.text, boxWidth, f.storage.data());
        buffer.SetData(f.storage.data(), count);
        buffer.Bind();
        graphics.GetQuadIndexBuffer().Bind();
        platform::gpu::DrawIndexedTriangles(0, 0, count / 2);
        benchmark::DoNotOptimize(count);
    }
    meter.Record(state, "BM_PlainReference");
    state.counters["glyphs"] = static_cast<double>(kGlyphs);
}
BENCHMARK(BM_PlainReference)->Unit(benchmark::kMicrosecond);

void BM_WrappedLayoutAndDraw(benchmark::State& state)
{
    LayoutAndDraw(state, kLayoutWrapped, "BM_WrappedLayoutAndDraw");
}
BENCHMARK(BM_WrappedLayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_OneLineLayoutAndDraw(benchmark::State& state)
{
    LayoutAndDraw(state, kLayoutOneLine, "BM_OneLineLayoutAndDraw");
}
BENCHMARK(BM_OneLineLayoutAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench_ratio::Main(argc, argv, {{"BM_WrappedLayoutAndDraw", "BM_PlainReference"}});
}
