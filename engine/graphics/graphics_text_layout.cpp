// cGraphicsTextBase::Layout: tokens, line breaking, the ellipsis and the glyph quads.

#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/texture.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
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

// The next piece of the text from pos: one line-break character, a run of blanks, or a word up to the next
// blank, break or end. Nothing at the end (or at character 0).
std::optional<sToken> NextTextToken(const char16_t*& pos, const char16_t* end)
{
    if (pos == end || *pos == 0) {
        return std::nullopt;
    }
    sToken token;
    token.first = pos;
    if (IsLineBreak(*pos)) {
        token.lineBreak = true;
        ++pos;
    } else if (IsBlank(*pos)) {
        token.blank = true;
        while (pos != end && IsBlank(*pos)) {
            ++pos;
        }
    } else {
        while (pos != end && *pos != 0 && !IsBlank(*pos) && !IsLineBreak(*pos)) {
            ++pos;
        }
    }
    token.count = static_cast<std::uint32_t>(pos - token.first);
    return token;
}

// What measuring and placing need of each glyph, worked out once per layout for the codes below 256 (the
// ones text mostly uses), with the same arithmetic as for the others.
class cGlyphFigures
{
public:
    struct sFigures
    {
        float measure; // the width it takes in a word: glyph 0's for a character beyond the table
        bool drawn;    // beyond the table a character draws nothing and does not advance
        float before, width, after;
        float u0, u1, vt, vb;
    };

    cGlyphFigures(const cFontResource& font, int bottomExtra)
        : m_glyphs(font.GetGlyphs().data()), m_count(font.GetGlyphs().size()), m_scale(font.GetScale()),
          m_bottomExtra(bottomExtra)
    {
        const cTexture* texture = font.GetTexture();
        if (texture != nullptr) {
            const sTextureRect& used = texture->GetUsedRect();
            const int width = used.right - used.left;
            const int height = used.bottom - used.top;
            m_inverseWidth = width > 0 ? 1.0F / static_cast<float>(width) : 0.0F;
            m_inverseHeight = height > 0 ? 1.0F / static_cast<float>(height) : 0.0F;
        }
    }

    const sFigures& Of(char16_t c)
    {
        if (c >= kCached) {
            m_other = Work(c);
            return m_other;
        }
        if (!m_known.test(c)) {
            m_cache[c] = Work(c);
            m_known.set(c);
        }
        return m_cache[c];
    }

private:
    static constexpr std::size_t kCached = 256;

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
            f.vb = static_cast<float>(g.bottom + m_bottomExtra) * m_inverseHeight;
        }
        return f;
    }

    const sGlyph* m_glyphs;
    std::size_t m_count;
    float m_scale;
    int m_bottomExtra;
    float m_inverseWidth = 0.0F;
    float m_inverseHeight = 0.0F;
    std::bitset<kCached> m_known;
    std::array<sFigures, kCached> m_cache; // filled as m_known says
    sFigures m_other{};
};

// Writes glyph quads into the layout's storage, never past its capacity.
class cQuadWriter
{
public:
    cQuadWriter(cGlyphFigures& figures, sTextLayout& layout, float lineHeight)
        : m_figures(figures), m_height(lineHeight), m_layout(layout)
    {}

    // The glyph of c at pen x on the line based at y; returns the pen after it.
    float Glyph(char16_t c, float x, float y)
    {
        const cGlyphFigures::sFigures& g = m_figures.Of(c);
        if (!g.drawn) {
            return x;
        }
        const float xl = x + g.before;
        if (m_layout.vertices != nullptr && m_layout.vertexCount + 4 <= m_layout.capacity) {
            sGlyphVertex* v = m_layout.vertices + m_layout.vertexCount;
            v[0] = {xl, y, 0, g.u0, g.vb};
            v[1] = {xl, y + m_height, 0, g.u0, g.vt};
            v[2] = {xl + g.width, y + m_height, 0, g.u1, g.vt};
            v[3] = {xl + g.width, y, 0, g.u1, g.vb};
            m_layout.vertexCount += 4;
        }
        return xl + g.width + g.after;
    }

private:
    cGlyphFigures& m_figures;
    float m_height;
    sTextLayout& m_layout;
};

// The widths of words and blank runs in one font.
void MeasureToken(cGlyphFigures& figures, float space, sToken& token)
{
    if (token.lineBreak) {
        return;
    }
    if (token.blank) {
        token.width = static_cast<float>(token.count) * space;
        return;
    }
    token.width = 0.0F;
    for (std::uint32_t i = 0; i < token.count; ++i) {
        token.width += figures.Of(token.first[i]).measure;
    }
}

// The text's tokens, measured, into the caller's list, whose storage is kept from one layout to the next.
void SplitTextTokens(const cFontResource& font, cGlyphFigures& figures, const std::u16string& text,
                     std::vector<sToken>& tokens)
{
    tokens.clear();
    const auto space = static_cast<float>(font.GetSpaceWidth());
    const char16_t* pos = text.data();
    const char16_t* end = pos + text.size();
    while (std::optional<sToken> token = NextTextToken(pos, end)) {
        MeasureToken(figures, space, *token);
        tokens.push_back(*token);
    }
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
    layout.extent = cAxisAlignedBox::FromPoints(cVector3d(0, 0, 0), cVector3d(std::max(pen, 0.0F), h, 0));
}

void BreakLines(const std::vector<sToken>& tokens, float boxWidth, bool ellipsis, std::vector<sLine>& lines)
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
    thread_local std::vector<sToken> tokens;
    thread_local std::vector<sLine> lines;
    cGlyphFigures figures(font, 1);
    SplitTextTokens(font, figures, text, tokens);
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
