// cGraphicsTextBase::Layout: tokens, line breaking, the ellipsis and the glyph quads.

#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/texture.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct sToken
{
    bool lineBreak = false;
    bool blank = false;
    const char16_t* first = nullptr;
    std::size_t count = 0;
    float width = 0.0F;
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
    token.count = static_cast<std::size_t>(pos - token.first);
    return token;
}

std::vector<sToken> SplitTextTokens(const std::u16string& text)
{
    std::vector<sToken> tokens;
    const char16_t* pos = text.data();
    const char16_t* end = pos + text.size();
    while (std::optional<sToken> token = NextTextToken(pos, end)) {
        tokens.push_back(*token);
    }
    return tokens;
}

// Writes glyph quads into the layout's storage, never past its capacity.
class cQuadWriter
{
public:
    cQuadWriter(const cFontResource& font, sTextLayout& layout, float lineHeight)
        : m_glyphs(font.GetGlyphs()), m_scale(font.GetScale()), m_height(lineHeight), m_layout(layout)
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

    // The glyph of c at pen x on the line based at y; returns the pen after it. A character beyond the table
    // draws nothing and does not advance.
    float Glyph(char16_t c, float x, float y, int bottomExtra)
    {
        if (c >= m_glyphs.size()) {
            return x;
        }
        const sGlyph& g = m_glyphs[c];
        const float xl = x + g.leftOffset;
        const float w = g.Width() * m_scale;
        if (m_layout.vertices != nullptr && m_layout.vertexCount + 4 <= m_layout.capacity) {
            const float u0 = static_cast<float>(g.left) * m_inverseWidth;
            const float u1 = static_cast<float>(g.right) * m_inverseWidth;
            const float vt = static_cast<float>(g.top) * m_inverseHeight;
            const float vb = static_cast<float>(g.bottom + bottomExtra) * m_inverseHeight;
            sGlyphVertex* v = m_layout.vertices + m_layout.vertexCount;
            v[0] = {xl, y, 0, u0, vb};
            v[1] = {xl, y + m_height, 0, u0, vt};
            v[2] = {xl + w, y + m_height, 0, u1, vt};
            v[3] = {xl + w, y, 0, u1, vb};
            m_layout.vertexCount += 4;
        }
        return xl + w + g.rightOffset;
    }

private:
    const std::vector<sGlyph>& m_glyphs;
    float m_scale;
    float m_height;
    sTextLayout& m_layout;
    float m_inverseWidth = 0.0F;
    float m_inverseHeight = 0.0F;
};

// The width a character takes in a word; one beyond the table is measured with glyph 0.
float MeasureChar(const cFontResource& font, char16_t c)
{
    const std::vector<sGlyph>& glyphs = font.GetGlyphs();
    std::size_t index = c < glyphs.size() ? c : 0;
    if (index >= glyphs.size()) {
        return 0.0F;
    }
    const sGlyph& g = glyphs[index];
    return g.Width() * font.GetScale() + g.leftOffset + g.rightOffset;
}

void MeasureToken(const cFontResource& font, sToken& token)
{
    if (token.lineBreak) {
        return;
    }
    if (token.blank) {
        token.width = static_cast<float>(token.count) * static_cast<float>(font.GetSpaceWidth());
        return;
    }
    token.width = 0.0F;
    for (std::size_t i = 0; i < token.count; ++i) {
        token.width += MeasureChar(font, token.first[i]);
    }
}

void LayoutOneLine(const cFontResource& font, sTextLayout& layout, const std::u16string& text, float h)
{
    cQuadWriter writer(font, layout, h);
    float pen = 0.0F;
    for (char16_t c : text) {
        if (c == 0) {
            break;
        }
        if (c == 32) {
            pen += static_cast<float>(font.GetSpaceWidth());
        } else {
            pen = writer.Glyph(c, pen, 0.0F, 0);
        }
    }
    layout.extent = cAxisAlignedBox::FromPoints(cVector3d(0, 0, 0), cVector3d(std::max(pen, 0.0F), h, 0));
}

std::vector<sLine> BreakLines(const std::vector<sToken>& tokens, float boxWidth, bool ellipsis)
{
    std::vector<sLine> lines(1);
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
    return lines;
}

void LayoutWrapped(const cFontResource& font, const sTextRect& rect, sTextLayout& layout, const std::u16string& text,
                   std::uint32_t mode, float h)
{
    const auto boxWidth = static_cast<float>(rect.right - rect.left);
    layout.lineHeight = h;
    std::vector<sToken> tokens = SplitTextTokens(text);
    for (sToken& token : tokens) {
        MeasureToken(font, token);
    }
    const std::vector<sLine> lines = BreakLines(tokens, boxWidth, (mode & kLayoutEllipsis) != 0);

    cQuadWriter writer(font, layout, h);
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
            for (std::size_t i = 0; i < token.count; ++i) {
                x = writer.Glyph(token.first[i], x, y, 1);
            }
        }
        if (line.ellipsis) {
            for (char16_t dot : kEllipsis) {
                if (dot != 0) {
                    x = writer.Glyph(dot, x, y, 1);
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
