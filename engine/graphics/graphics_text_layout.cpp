// cGraphicsTextBase::Layout: tokens, line breaking, the ellipsis and the glyph quads.

#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/texture.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// 24 bytes, so that a long text's tokens stay close in the cache.
struct sToken
{
    const char16_t* first = nullptr;
    float width = 0.0F;
    std::uint32_t count = 0;
    bool lineBreak = false;
    bool blank = false;
};

// A line's tokens follow each other in the token list: breaks, dropped blanks and carried words fall between
// lines, never inside one.
struct sLine
{
    std::size_t first = 0;
    std::size_t count = 0;
    float width = 0.0F;
    bool ellipsis = false;
};

constexpr char16_t kEllipsis[] = u"...";

bool IsBlank(char16_t c)
{
    return c == 9 || c == 32;
}

bool IsLineBreak(char16_t c)
{
    return c == 10 || c == 13;
}

// Whether c continues a word: neither blank, break nor character 0 (all at most 32).
bool IsWordCharacter(char16_t c)
{
    return c > 32 || (c != 0 && !IsBlank(c) && !IsLineBreak(c));
}

// What measuring and placing need of one glyph.
struct sFigures
{
    float measure; // the width it takes in a word: glyph 0's for a character beyond the table
    bool drawn;    // beyond the table a character draws nothing and does not advance
    float before, width, after;
    float u0, u1, vt, vb;
};

// Everything a glyph's figures are worked out from: the font's data as of a revision, its picture's used
// size (which a reload may change) and the mode's extra bottom row.
struct sFigureKey
{
    std::uint64_t revision = 0; // no font has revision 0
    int usedWidth = 0;
    int usedHeight = 0;
    int bottomExtra = 0;
    bool operator==(const sFigureKey&) const = default;
};

constexpr std::size_t kTabled = 256; // the codes text mostly uses
using tFigureTable = std::array<sFigures, kTabled>;

// The figures of one font's glyphs: from a table kept per thread for the codes below 256, worked out on
// the spot for the others, with the same arithmetic either way.
class cGlyphFigures
{
public:
    cGlyphFigures(const cFontResource& font, int bottomExtra)
        : m_glyphs(font.GetGlyphs().data()), m_count(font.GetGlyphs().size()), m_scale(font.GetScale())
    {
        m_key.revision = font.GetRevision();
        m_key.bottomExtra = bottomExtra;
        if (const cTexture* texture = font.GetTexture()) {
            const sTextureRect& used = texture->GetUsedRect();
            m_key.usedWidth = used.right - used.left;
            m_key.usedHeight = used.bottom - used.top;
        }
        m_inverseWidth = m_key.usedWidth > 0 ? 1.0F / static_cast<float>(m_key.usedWidth) : 0.0F;
        m_inverseHeight = m_key.usedHeight > 0 ? 1.0F / static_cast<float>(m_key.usedHeight) : 0.0F;
        m_table = &KeptTable();
    }

    const sFigures& Of(char16_t c)
    {
        if (c < kTabled) {
            return (*m_table)[c];
        }
        m_other = Work(c);
        return m_other;
    }

private:
    sFigures Work(char16_t c) const
    {
        sFigures f{};
        const std::size_t measured = c < m_count ? c : 0;
        if (measured < m_count) {
            const sGlyph& g = m_glyphs[measured];
            f.measure = g.Width() * m_scale + g.leftOffset + g.rightOffset;
        }
        if (c < m_count) {
            const sGlyph& g = m_glyphs[c];
            f.drawn = true;
            f.before = g.leftOffset;
            f.width = g.Width() * m_scale;
            f.after = g.rightOffset;
            f.u0 = static_cast<float>(g.left) * m_inverseWidth;
            f.u1 = static_cast<float>(g.right) * m_inverseWidth;
            f.vt = static_cast<float>(g.top) * m_inverseHeight;
            // In float: a damaged font's bottom may be the largest int.
            f.vb = (static_cast<float>(g.bottom) + static_cast<float>(m_key.bottomExtra)) * m_inverseHeight;
        }
        return f;
    }

    // The table of the key, from those this thread worked out last, or worked out now in place of the oldest.
    // Per thread, since any thread may lay text out; the key holds every input, so a kept table is current.
    const tFigureTable& KeptTable() const
    {
        struct sKept
        {
            sFigureKey key;
            tFigureTable figures;
        };
        static constexpr std::size_t kKept = 8;
        thread_local std::vector<sKept> kept;
        thread_local std::size_t oldest = 0;
        for (const sKept& table : kept) {
            if (table.key == m_key) {
                return table.figures;
            }
        }
        sKept* table = nullptr;
        if (kept.size() < kKept) {
            kept.reserve(kKept); // no table moves while a layout reads it
            table = &kept.emplace_back();
        } else {
            table = &kept[oldest];
            oldest = (oldest + 1) % kKept;
        }
        table->key = m_key;
        for (std::size_t c = 0; c < kTabled; ++c) {
            table->figures[c] = Work(static_cast<char16_t>(c));
        }
        return table->figures;
    }

    const sGlyph* m_glyphs;
    std::size_t m_count;
    float m_scale;
    sFigureKey m_key;
    float m_inverseWidth = 0.0F;
    float m_inverseHeight = 0.0F;
    const tFigureTable* m_table = nullptr;
    sFigures m_other{};
};

// Writes glyph quads into the layout's storage, never past its capacity; Finish gives the count back.
class cQuadWriter
{
public:
    cQuadWriter(cGlyphFigures& figures, sTextLayout& layout, float lineHeight)
        : m_figures(figures), m_height(lineHeight), m_layout(layout), m_out(layout.vertices),
          m_count(layout.vertexCount), m_room(layout.vertices != nullptr ? layout.capacity : 0)
    {
        m_room = std::max(m_room, m_count);
    }

    // The glyph of c at pen x on the line based at y; returns the pen after it.
    float Glyph(char16_t c, float x, float y)
    {
        const sFigures& g = m_figures.Of(c);
        if (!g.drawn) {
            return x;
        }
        const float xl = x + g.before;
        if (m_room - m_count >= 4) {
            sGlyphVertex* v = m_out + m_count;
            v[0] = {xl, y, 0, g.u0, g.vb};
            v[1] = {xl, y + m_height, 0, g.u0, g.vt};
            v[2] = {xl + g.width, y + m_height, 0, g.u1, g.vt};
            v[3] = {xl + g.width, y, 0, g.u1, g.vb};
            m_count += 4;
        }
        return xl + g.width + g.after;
    }

    void Finish() { m_layout.vertexCount = m_count; }

private:
    cGlyphFigures& m_figures;
    float m_height;
    sTextLayout& m_layout;
    sGlyphVertex* m_out;
    std::uint32_t m_count;
    std::uint32_t m_room;
};

// The text cut into line-break characters, runs of blanks and words up to the next blank, break or end
// (character 0 ends the text), each measured, into the caller's storage, which is kept from one layout to
// the next and grown to a token per character when shorter.
std::span<const sToken> SplitTextTokens(const cFontResource& font, cGlyphFigures& figures, const std::u16string& text,
                                        std::vector<sToken>& storage)
{
    if (storage.size() < text.size()) {
        storage.resize(text.size());
    }
    std::size_t count = 0;
    const auto space = static_cast<float>(font.GetSpaceWidth());
    const char16_t* pos = text.data();
    const char16_t* end = pos + text.size();
    while (pos != end && *pos != 0) {
        sToken& token = storage[count++];
        token = sToken{};
        token.first = pos;
        if (IsLineBreak(*pos)) {
            token.lineBreak = true;
            ++pos;
        } else if (IsBlank(*pos)) {
            token.blank = true;
            do {
                ++pos;
            } while (pos != end && IsBlank(*pos));
            token.width = static_cast<float>(pos - token.first) * space;
        } else {
            float width = 0.0F;
            do {
                width += figures.Of(*pos).measure;
                ++pos;
            } while (pos != end && IsWordCharacter(*pos));
            token.width = width;
        }
        token.count = static_cast<std::uint32_t>(pos - token.first);
    }
    return {storage.data(), count};
}

void LayoutOneLine(const cFontResource& font, sTextLayout& layout, const std::u16string& text, float h)
{
    cGlyphFigures figures(font, 0);
    cQuadWriter writer(figures, layout, h);
    float pen = 0.0F;
    for (char16_t c : text) {
        if (c == 0) {
            break;
        }
        if (c == 32) {
            pen += static_cast<float>(font.GetSpaceWidth());
        } else {
            pen = writer.Glyph(c, pen, 0.0F);
        }
    }
    writer.Finish();
    layout.extent = cAxisAlignedBox::FromPoints(cVector3d(0, 0, 0), cVector3d(std::max(pen, 0.0F), h, 0));
}

void BreakLines(std::span<const sToken> tokens, float boxWidth, bool ellipsis, std::vector<sLine>& lines)
{
    lines.assign(1, sLine{});
    bool cut = false;
    auto newLine = [&lines](std::size_t first) {
        sLine line;
        line.first = first;
        lines.push_back(line);
    };
    for (std::size_t i = 0; i < tokens.size() && !cut;) {
        const sToken& token = tokens[i];
        sLine& line = lines.back();
        if (token.lineBreak) {
            cut = ellipsis;
            ++i;
            if (!cut) {
                newLine(i);
            }
            continue;
        }
        if (line.width + token.width < boxWidth) {
            ++line.count;
            line.width += token.width;
            ++i;
            continue;
        }
        if (line.width == 0.0F) {
            // Wider than the box: it stands alone on its line.
            ++line.count;
            ++i;
        } else if (token.blank) {
            ++i;
        }
        // A word that did not fit is considered again on the new line.
        cut = ellipsis;
        if (!cut) {
            newLine(i);
        }
    }
    lines.back().ellipsis = cut;
}

void LayoutWrapped(const cFontResource& font, const sTextRect& rect, sTextLayout& layout, const std::u16string& text,
                   std::uint32_t mode, float h)
{
    const auto boxWidth = static_cast<float>(rect.right - rect.left);
    layout.lineHeight = h;
    // Per thread, since any thread may lay text out; kept, so that a layout allocates nothing once warm.
    thread_local std::vector<sToken> tokenStorage;
    thread_local std::vector<sLine> lines;
    cGlyphFigures figures(font, 1);
    const std::span<const sToken> tokens = SplitTextTokens(font, figures, text, tokenStorage);
    BreakLines(tokens, boxWidth, (mode & kLayoutEllipsis) != 0, lines);

    cQuadWriter writer(figures, layout, h);
    float minStart = 0.0F;
    float maxEnd = 0.0F;
    float y = static_cast<float>(lines.size() - 1) * h;
    for (std::size_t n = 0; n < lines.size(); ++n, y -= h) {
        const sLine& line = lines[n];
        float x = 0.0F;
        if ((layout.alignment & 1) != 0) {
            x = boxWidth - line.width;
        } else if ((layout.alignment & 2) != 0) {
            x = (boxWidth - line.width) * 0.5F;
        }
        minStart = n == 0 ? x : std::min(minStart, x);
        for (std::size_t t = line.first; t < line.first + line.count; ++t) {
            const sToken& token = tokens[t];
            if (token.blank) {
                x += token.width;
                continue;
            }
            for (std::uint32_t i = 0; i < token.count; ++i) {
                x = writer.Glyph(token.first[i], x, y);
            }
        }
        if (line.ellipsis) {
            for (char16_t dot : kEllipsis) {
                if (dot != 0) {
                    x = writer.Glyph(dot, x, y);
                }
            }
        }
        maxEnd = std::max(maxEnd, x);
    }
    writer.Finish();
    layout.extent = cAxisAlignedBox::FromPoints(cVector3d(minStart, 0, 0),
                                                cVector3d(maxEnd, static_cast<float>(lines.size()) * h, 0));
}

} // namespace

void cGraphicsTextBase::Layout(int fontId, const sTextRect& rect, sTextLayout& layout, const std::u16string& text,
                               std::uint32_t mode) const
{
    cFontResource* font = FindFont(fontId);
    layout.font = font;
    layout.extent = cAxisAlignedBox();
    if (font == nullptr) {
        return;
    }
    const float h = static_cast<float>(font->GetLineHeight()) * font->GetScale();
    if ((mode & kLayoutOneLine) != 0) {
        LayoutOneLine(*font, layout, text, h);
    } else {
        LayoutWrapped(*font, rect, layout, text, mode, h);
    }
}
