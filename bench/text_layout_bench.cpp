// Laying out and drawing 2,000 glyphs of text in the sample font, once a frame.
//
// BM_PlainReference (the ratio's base): the same 2,000 quads written by a plain loop with a precomputed
// advance per character and no tokens, wrapping or alignment, then drawn the same way.
// BM_WrappedLayoutAndDraw: cGraphicsTextBase::Layout word-wrapped in a 1,000-unit box, then DrawLayout.
// BM_OneLineLayoutAndDraw: the one-line mode, as the statistics overlay prints.
// No device is made, so the GPU layer returns before any GL call: the times are the CPU cost of our side.
// Run: build-release/bench/text_layout_bench

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "engine/platform/gpu/device.h"

#include <benchmark/benchmark.h>

#include <array>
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

void LayoutAndDraw(benchmark::State& state, std::uint32_t mode)
{
    sFixture& f = Fixture();
    if (f.font == nullptr) {
        state.SkipWithError("no sample font");
        return;
    }
    cGraphicsText& text = cGraphicsText::Instance();
    for (auto _ : state) {
        sTextLayout layout;
        layout.vertices = f.storage.data();
        layout.capacity = static_cast<std::uint32_t>(f.storage.size());
        text.Layout(kFont, sTextRect{0, 0, 1000, 768}, layout, f.text, mode);
        text.DrawLayout(layout, sColor{1, 1, 1, 1});
        benchmark::DoNotOptimize(layout.vertexCount);
        if (layout.vertexCount != 4 * kGlyphs) {
            state.SkipWithError("not 2,000 glyphs");
            return;
        }
    }
    state.counters["glyphs"] = static_cast<double>(kGlyphs);
}

void BM_PlainReference(benchmark::State& state)
{
    sFixture& f = Fixture();
    if (f.font == nullptr) {
        state.SkipWithError("no sample font");
        return;
    }
    // One advance and one texture column per character code, worked out before timing.
    std::array<float, 256> advance{};
    std::array<float, 256> u0{};
    const std::vector<sGlyph>& glyphs = f.font->GetGlyphs();
    for (std::size_t c = 0; c < advance.size() && c < glyphs.size(); ++c) {
        advance[c] =
            static_cast<float>(glyphs[c].right - glyphs[c].left) + glyphs[c].leftOffset + glyphs[c].rightOffset;
        u0[c] = static_cast<float>(glyphs[c].left) / 256.0F;
    }
    const float h = static_cast<float>(f.font->GetLineHeight());
    cVertexBuffer buffer(kGlyphVertexFormat, nullptr, 0);
    buffer.SetDynamic(true);
    cGraphics& graphics = cGraphics::Instance();
    for (auto _ : state) {
        std::uint32_t count = 0;
        float x = 0.0F;
        float y = 0.0F;
        for (char16_t c : f.text) {
            const std::size_t i = c & 0xFF;
            if (c == u' ') {
                x += advance[i];
                continue;
            }
            if (x > 1000.0F) {
                x = 0.0F;
                y -= h;
            }
            sGlyphVertex* v = f.storage.data() + count;
            const float w = advance[i];
            v[0] = {x, y, 0, u0[i], 0.1F};
            v[1] = {x, y + h, 0, u0[i], 0.0F};
            v[2] = {x + w, y + h, 0, u0[i] + 0.03F, 0.0F};
            v[3] = {x + w, y, 0, u0[i] + 0.03F, 0.1F};
            count += 4;
            x += w;
        }
        buffer.SetData(f.storage.data(), count);
        buffer.Bind();
        graphics.GetQuadIndexBuffer().Bind();
        platform::gpu::DrawIndexedTriangles(0, 0, count / 2);
        benchmark::DoNotOptimize(count);
    }
    state.counters["glyphs"] = static_cast<double>(kGlyphs);
}
BENCHMARK(BM_PlainReference)->Unit(benchmark::kMicrosecond);

void BM_WrappedLayoutAndDraw(benchmark::State& state)
{
    LayoutAndDraw(state, kLayoutWrapped);
}
BENCHMARK(BM_WrappedLayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_OneLineLayoutAndDraw(benchmark::State& state)
{
    LayoutAndDraw(state, kLayoutOneLine);
}
BENCHMARK(BM_OneLineLayoutAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
