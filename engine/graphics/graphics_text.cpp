// cGraphicsTextBase and cGraphicsText: the font map, placing and drawing laid-out blocks.

#include "engine/graphics/graphics_text.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/device.h"

#include <cstdarg>
#include <cstdio>

namespace gpu = platform::gpu;

// One dynamic vertex buffer serves both DrawLayout and Print; each overwrites the glyphs of the
// block before.
cGraphicsTextBase::cGraphicsTextBase()
{
    m_glyphs.SetFormat(kGlyphVertexFormat, nullptr, 0);
    m_glyphs.SetDynamic(true);
    m_glyphs.Reserve(kGlyphBufferCapacity);
}

cGraphicsTextBase::~cGraphicsTextBase() = default;

void cGraphicsTextBase::SetFont(int id, const cResourcePtr<cFontResource>& font)
{
    m_fonts[id] = font;
}

// An unknown id selects -1, which makes Print return without drawing.
void cGraphicsTextBase::SelectFont(int id)
{
    m_currentFont = m_fonts.count(id) != 0 ? id : -1;
}

// An entry holding no font counts as missing. The first loaded font met in the map stands in, so
// null comes back only when none is loaded.
cFontResource* cGraphicsTextBase::FindFont(int id) const
{
    auto found = m_fonts.find(id);
    if (found != m_fonts.end() && found->second) {
        return found->second.Get();
    }
    LOG_INFO("Font : %i , wasn't found\n", id);
    for (const auto& [fontId, font] : m_fonts) {
        if (font) {
            return font.Get();
        }
    }
    return nullptr;
}

// The low two alignment bits are horizontal, the next two vertical. In a rectangle from 0 to 800,
// a block spanning 10 to 210 is centred by (800 - 200) / 2 - 10 = 290 and lands on 300 to 500;
// aligned right it moves by 590.
void cGraphicsTextBase::PlaceLayout(const sTextLayout& layout) const
{
    const std::uint32_t horizontal = layout.alignment & 3;
    const std::uint32_t vertical = layout.alignment & 12;
    if (horizontal == 0 && vertical == 0) {
        return;
    }
    const cAxisAlignedBox& e = layout.extent;
    const float blockWidth = e.max.x - e.min.x;
    const float blockHeight = e.max.y - e.min.y;
    float dx = 0.0F;
    if (horizontal == kAlignRight) {
        dx = static_cast<float>(m_rect.right) - e.max.x;
    } else if (horizontal == kAlignCenter) {
        dx = (static_cast<float>(m_rect.right - m_rect.left) - blockWidth) * 0.5F - e.min.x;
    }
    float dy = 0.0F;
    if (vertical == kAlignTop) {
        dy = static_cast<float>(m_rect.bottom) - blockHeight;
    } else if (vertical == kAlignMiddle) {
        const int halfHeight = (m_rect.bottom - m_rect.top) / 2; // whole pixels, as stored layouts expect
        dy = static_cast<float>(halfHeight) - blockHeight * 0.5F;
    }
    cMatrix shift;
    shift.MakeTranslation(dx, dy, 0);
    // The shift applies before the existing world matrix. The result stays set, so another aligned
    // block drawn without a fresh world matrix moves on top of this shift.
    cGraphics::Instance().SetWorldMatrix(shift * g_transforms.world);
}

void cGraphicsTextBase::BindFontTexture(const cFontResource* font)
{
    const cTexture* texture = font != nullptr ? font->GetTexture() : nullptr;
    if (texture != nullptr) {
        texture->Bind(0);
    } else {
        // Clears the stage, so that glyphs are not drawn with whatever texture was bound before.
        gpu::SetTexture(0, nullptr);
    }
}

void cGraphicsTextBase::DrawLayout(const sTextLayout& layout, const sColor& color)
{
    if (layout.font == nullptr || layout.vertices == nullptr || layout.vertexCount == 0) {
        return;
    }
    // Filled before Render, which takes the number of quads from this buffer.
    m_glyphs.SetData(layout.vertices, layout.vertexCount);
    PlaceLayout(layout);
    BindFontTexture(layout.font);
    Render(color);
}

// The format is converted to UTF-8 and handled by vsnprintf, so a %s argument has to be a narrow
// string. Text beyond kMaxPrintLength is cut.
void cGraphicsTextBase::Print(std::uint32_t alignment, const sColor& color, const char16_t* format, ...)
{
    if (m_currentFont < 0 || format == nullptr) {
        return;
    }
    // A UTF-16 unit needs at most three bytes in UTF-8, plus one for the terminator.
    char buffer[kMaxPrintLength * 3 + 1];
    va_list values;
    va_start(values, format);
    std::vsnprintf(buffer, sizeof(buffer), ToUtf8(format).c_str(), values);
    va_end(values);
    std::u16string text = Utf8ToWide(buffer);
    if (text.size() > kMaxPrintLength) {
        text.resize(kMaxPrintLength);
    }

    // Room for six vertices per character, 60 for ten; the buffer shrinks to what Layout wrote
    // once it is unlocked.
    const auto capacity = static_cast<std::uint32_t>(6 * text.size());
    m_glyphs.Resize(capacity);
    std::uint8_t* bytes = m_glyphs.Lock(0, 0);
    if (bytes == nullptr) {
        return;
    }
    sTextLayout layout;
    // Layout writes straight into the locked buffer, so this pointer is not to be used after
    // Unlock.
    layout.vertices = reinterpret_cast<sGlyphVertex*>(bytes);
    layout.capacity = capacity;
    layout.alignment = alignment;
    Layout(m_currentFont, m_rect, layout, text, kLayoutOneLine);
    m_glyphs.Unlock();
    m_glyphs.Resize(layout.vertexCount);
    if (layout.font == nullptr || layout.vertexCount == 0) {
        return;
    }
    PlaceLayout(layout);
    BindFontTexture(layout.font);
    Render(color);
}

void cGraphicsText::Render(const sColor& color)
{
    cGraphics& graphics = cGraphics::Instance();
    m_glyphs.Bind();
    graphics.GetQuadIndexBuffer().Bind();
    const bool clipping = graphics.IsClipEnabled();
    if (clipping) {
        // This draw goes through the fixed stages, so it takes the world-space planes; the call at
        // the end puts the effect form back.
        graphics.EnableClipPlanes(true, false);
    }
    gpu::sRenderState& state = gpu::EditState(gpu::kStateStages);
    state.textureFactor = PackColor(color.a, color.r, color.g, color.b);
    gpu::sStage& stage = state.stages[0];
    stage.colorOp = gpu::eStageOp::Modulate;
    stage.colorArg1 = gpu::eStageArg::Texture;
    stage.colorArg2 = gpu::eStageArg::Factor;
    stage.alphaOp = gpu::eStageOp::Modulate;
    stage.alphaArg1 = gpu::eStageArg::Texture;
    stage.alphaArg2 = gpu::eStageArg::Factor;
    graphics.SetTextureFilter(kTextureFilterLinear);
    // Textures left on higher stages must not mix into the glyphs.
    for (std::uint32_t s = 1; s < gpu::kStageCount; ++s) {
        UnbindTexture(s);
    }
    // The quad index buffer addresses a bounded number of quads; a longer block is cut there.
    const std::uint32_t quads = std::min(m_glyphs.GetCount() / 4, kQuadIndexCount / 6);
    // Four vertices make one quad of two triangles: 400 vertices draw 200 triangles.
    gpu::DrawIndexedTriangles(0, 0, quads * 2);
    if (clipping) {
        graphics.EnableClipPlanes(true, true);
    }
}
