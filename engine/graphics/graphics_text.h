#pragma once
// Text in bitmap fonts: a UTF-16 text laid out on one line or word-wrapped in a rectangle (optionally cut
// with an ellipsis) becomes one textured quad per visible character, and a block is drawn in one call
// through the quad index buffer.

#include "engine/foundation/core/singleton.h"
#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/color.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/vertex_buffer.h"

#include <cstdint>
#include <map>
#include <string>

// One glyph corner: position and texture coordinates in picture units.
struct sGlyphVertex
{
    float x, y, z;
    float u, v;
};
constexpr std::uint32_t kGlyphVertexFormat = kFvfPosition | FvfTexCoords(1);

// Layout modes.
constexpr std::uint32_t kLayoutWrapped = 0x00;
constexpr std::uint32_t kLayoutEllipsis = 0x10; // one line, cut with "..."
constexpr std::uint32_t kLayoutOneLine = 0x40;  // one line, never wrapped

// Alignment bits: 0-1 horizontal, 2-3 vertical.
constexpr std::uint32_t kAlignRight = 1;
constexpr std::uint32_t kAlignCenter = 2;
constexpr std::uint32_t kAlignTop = 4;
constexpr std::uint32_t kAlignMiddle = 12;

// Vertices a text of that length can need in any mode: four per character and twelve for the ellipsis.
constexpr std::uint32_t LayoutVertexCapacity(std::size_t length)
{
    return static_cast<std::uint32_t>(4 * length + 12);
}

struct sTextRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One laid-out block. The caller provides the vertex storage and says how many vertices it holds; glyphs
// beyond that are not written.
struct sTextLayout
{
    cFontResource* font = nullptr;    // output
    sGlyphVertex* vertices = nullptr; // input
    std::uint32_t capacity = 0;       // input: vertices the storage holds
    cAxisAlignedBox extent;           // output
    std::uint32_t vertexCount = 0;    // set to 0 before laying out; four per glyph written
    float lineHeight = 0.0F;          // output of the wrapped mode
    std::uint32_t alignment = 0;      // input
};

class cGraphicsTextBase
{
public:
    static constexpr std::uint32_t kGlyphBufferCapacity = 30000;
    static constexpr std::size_t kMaxPrintLength = 1000;

    cGraphicsTextBase();
    virtual ~cGraphicsTextBase();
    cGraphicsTextBase(const cGraphicsTextBase&) = delete;
    cGraphicsTextBase& operator=(const cGraphicsTextBase&) = delete;

    // Draws the prepared glyph buffer in the colour.
    virtual void Render(const sColor& color) = 0;

    // Stores the font under the id, giving back the one it replaces.
    void SetFont(int id, const cResourcePtr<cFontResource>& font);
    // Makes the id current, or -1 when no font has it.
    void SelectFont(int id);
    int GetCurrentFont() const { return m_currentFont; }
    // The font of the id; without one the font with the smallest id (and an information line); null when no
    // font is registered at all.
    cFontResource* FindFont(int id) const;

    // Lays the text out: mode kLayoutOneLine, kLayoutEllipsis or kLayoutWrapped in the rectangle's width.
    // Reads the font map and writes only into the layout and its storage, so any thread may call it.
    void Layout(int fontId, const sTextRect& rect, sTextLayout& layout, const std::u16string& text,
                std::uint32_t mode) const;
    // Draws a block laid out earlier, aligned in the layout rectangle.
    void DrawLayout(const sTextLayout& layout, const sColor& color);
    // Moves the world matrix so that the block sits in the layout rectangle as its alignment bits say.
    void PlaceLayout(const sTextLayout& layout) const;
    // Formats (printf conversions, at most 1000 characters), lays out on one line in the current font and
    // draws at once. A %s value is a UTF-8 text.
    void Print(std::uint32_t alignment, const sColor& color, const char16_t* format, ...);

    sTextRect& LayoutRect() { return m_rect; }
    const cVertexBuffer& GlyphBuffer() const { return m_glyphs; }

protected:
    // Binds the font picture on stage 0, or no picture when the font has none.
    static void BindFontTexture(const cFontResource* font);

    std::map<int, cResourcePtr<cFontResource>> m_fonts;
    int m_currentFont = -1;
    sTextRect m_rect;
    cVertexBuffer m_glyphs;
};

class cGraphicsText : public Singletone<cGraphicsText>, public cDirectXGraphicsObject, public cGraphicsTextBase
{
public:
    cGraphicsText() = default;
    ~cGraphicsText() override = default;
    void Render(const sColor& color) override;
};
