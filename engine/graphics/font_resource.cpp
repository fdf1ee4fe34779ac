// cFontResource: the description, the compiled form and the font picture.

#include "engine/graphics/font_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// A value of the description: an attribute of that name, else the text of the first child of that name.
std::optional<std::string> DescriptionValue(const cXmlNode* node, const std::string& name)
{
    if (const cXmlNode* attribute = node->FindAttribute(name)) {
        return attribute->GetValue();
    }
    if (const cXmlNode* child = node->FindChild(name)) {
        return child->GetValue();
    }
    return std::nullopt;
}

// A whole decimal integer in the range, or nothing.
std::optional<long> ParseInteger(const std::string& text, long low, long high)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so a value left from
    // an earlier call would reject good text.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Trailing blanks are allowed, any other tail is not: "65 " gives 65, "65x" gives nothing.
    while (end != nullptr && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (end == begin || errno != 0 || *end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int IntValue(const cXmlNode* node, const std::string& name, int fallback)
{
    std::optional<std::string> text = DescriptionValue(node, name);
    // The fallback stands in only for a missing value; text that is present goes to StringToInt
    // whatever it holds.
    return text ? StringToInt(*text) : fallback;
}

float FloatValue(const cXmlNode* node, const std::string& name, float fallback)
{
    std::optional<std::string> text = DescriptionValue(node, name);
    return text ? StringToFloat(*text) : fallback;
}

bool BoolValue(const cXmlNode* node, const std::string& name, bool fallback)
{
    std::optional<std::string> text = DescriptionValue(node, name);
    if (!text) {
        return fallback;
    }
    // As property values read booleans: exactly "1" or "true".
    return *text == "true" || *text == "1";
}

// The field order is the file format and must match WriteCompiledFont. Six fields of four bytes
// make up kGlyphRecordSize.
bool ReadGlyph(cStream& stream, sGlyph& glyph)
{
    return stream.ReadI32(glyph.left) && stream.ReadI32(glyph.top) && stream.ReadI32(glyph.right) &&
           stream.ReadI32(glyph.bottom) && stream.ReadF32(glyph.leftOffset) && stream.ReadF32(glyph.rightOffset);
}

} // namespace

bool ReadCompiledFont(cStream& stream, sFontData& font)
{
    // Everything is read into a local and moved to the caller's font only after the last field,
    // which is how a failure leaves that font unchanged.
    sFontData read;
    std::uint32_t glyphCount = 0;
    std::uint8_t upper = 0;
    // The count is checked before the table is resized, so a damaged file cannot ask for a huge
    // allocation: 65536 glyphs pass, 65537 fail.
    if (!ReadString(stream, read.textureName) || !stream.ReadI32(read.lineHeight) ||
        !stream.ReadCount(glyphCount, kGlyphRecordSize) || glyphCount > kMaxGlyphCount) {
        return false;
    }
    read.glyphs.resize(glyphCount);
    for (sGlyph& glyph : read.glyphs) {
        if (!ReadGlyph(stream, glyph)) {
            return false;
        }
    }
    // The flag byte must be exactly 0 or 1; another value counts as damage.
    if (!stream.ReadI32(read.spaceWidth) || !stream.ReadF32(read.scale) || !stream.ReadU8(upper) || upper > 1) {
        return false;
    }
    read.upper = upper != 0;
    font = std::move(read);
    return true;
}

// After the first failed write nothing more is written, but the bytes already in the stream stay
// there, so the output is of no use when this returns false.
bool WriteCompiledFont(cStream& stream, const sFontData& font)
{
    bool ok = WriteString(stream, font.textureName) && stream.WriteI32(font.lineHeight) &&
              stream.WriteU32(static_cast<std::uint32_t>(font.glyphs.size()));
    for (const sGlyph& g : font.glyphs) {
        ok = ok && stream.WriteI32(g.left) && stream.WriteI32(g.top) && stream.WriteI32(g.right) &&
             stream.WriteI32(g.bottom) && stream.WriteF32(g.leftOffset) && stream.WriteF32(g.rightOffset);
    }
    return ok && stream.WriteI32(font.spaceWidth) && stream.WriteF32(font.scale) && stream.WriteU8(font.upper ? 1 : 0);
}

cFontResource::cFontResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

// Threads may call this together: the atomic increment gives each a different number, and relaxed
// order is enough because no other data depends on it. The first result is 1, so 0 is never a
// font's revision.
std::uint64_t cFontResource::FreshRevision()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

cFontResource::~cFontResource() = default;

bool cFontResource::HasData() const
{
    return GetSource().HasStream() || !GetSource().GetPath().empty();
}

bool cFontResource::ReadData(sFontData& font) const
{
    cMemoryStream data;
    if (!GetSource().ReadAll(data) || !ReadCompiledFont(data, font)) {
        LOG_ERROR("Font ['%s'] data damaged.\n", GetName().c_str());
        return false;
    }
    return true;
}

bool cFontResource::Load()
{
    // Taken before the read, so a failed load changes the revision as well, while m_data keeps its
    // old contents.
    m_revision = FreshRevision();
    // A resource without data relies on ImportXml having filled m_data beforehand; otherwise the
    // texture name is empty and the load fails below.
    if (HasData() && !ReadData(m_data)) {
        return false;
    }
    if (m_data.textureName.empty()) {
        LOG_ERROR("Font ['%s'] has no texture.\n", GetName().c_str());
        return false;
    }
    m_texture.Assign(m_data.textureName);
    return true;
}

bool cFontResource::Unload()
{
    // Only the texture is let go. The glyph table and texture name stay, so a font made from a
    // description can be loaded again without its XML.
    m_texture.Reset();
    return true;
}

void cFontResource::Register()
{
    RegisterTyped<cFontResource>(this);
}

void cFontResource::Unregister()
{
    UnregisterTyped<cFontResource>(this);
}

bool cFontResource::Save(cStream& out)
{
    // An archive entry holds its data only once loaded; its compiled form is read afresh here.
    if (HasData()) {
        // Reading into a local leaves m_data and the revision as they are.
        sFontData stored;
        return ReadData(stored) && WriteCompiledFont(out, stored);
    }
    return WriteCompiledFont(out, m_data);
}

void cFontResource::ImportXml(cXmlNode* node)
{
    m_revision = FreshRevision();
    m_data.spaceWidth = IntValue(node, "space", 3);
    m_data.scale = FloatValue(node, "scale", 1.0F);
    m_data.upper = BoolValue(node, "upper", false);
    // Codes 0 to 255 always have an entry, empty unless a symbol fills it. Higher codes make the
    // table longer as they turn up.
    m_data.glyphs.assign(256, sGlyph{});
    m_data.lineHeight = 0;
    for (const cXmlNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == "texture") {
            m_data.textureName = DescriptionValue(child, "name").value_or(std::string());
            continue;
        }
        if (child->GetName() != "symbol") {
            continue;
        }
        // Codes index the table: one outside the UTF-16 range would make it huge or negative.
        std::optional<long> code = ParseInteger(DescriptionValue(child, "char").value_or(std::string()), 0,
                                                static_cast<long>(kMaxGlyphCount) - 1);
        // One bad symbol is logged and passed over; the rest of the font is still read.
        if (!code) {
            LOG_ERROR("Font ['%s']: symbol with char '%s' skipped.\n", GetName().c_str(),
                      DescriptionValue(child, "char").value_or(std::string()).c_str());
            continue;
        }
        auto index = static_cast<std::size_t>(*code);
        if (index >= m_data.glyphs.size()) {
            // Code 1040 makes the table 1041 long, with empty glyphs in the gap. Resizing can move
            // the table, so the reference to the glyph is taken only afterwards.
            m_data.glyphs.resize(index + 1);
        }
        sGlyph& glyph = m_data.glyphs[index];
        const std::string rect = DescriptionValue(child, "rect").value_or(std::string());
        // Clears what an earlier symbol with the same code left, so the last one wins, and a rect
        // with fewer than four numbers leaves the remaining sides at 0. The %i format also reads
        // prefixed numbers: "0x10" is 16 and "010" is 8.
        glyph = sGlyph{};
        std::sscanf(rect.c_str(), "%i %i %i %i", &glyph.left, &glyph.top, &glyph.right, &glyph.bottom);
        glyph.leftOffset = FloatValue(child, "left", 0.0F);
        glyph.rightOffset = FloatValue(child, "right", 0.0F);
        // The height is a 64-bit value that may not fit the line height: top -1 with bottom
        // 2147483647 gives 2147483648, which is cut to 2147483647. The line height is the largest
        // height met so far, and as it starts at 0 an upside-down rectangle, whose height is
        // negative, does not change it.
        const std::int64_t height = std::min<std::int64_t>(glyph.Height(), std::numeric_limits<std::int32_t>::max());
        m_data.lineHeight = static_cast<std::int32_t>(std::max<std::int64_t>(m_data.lineHeight, height));
    }
}

void RegisterFontResource()
{
    // Ties the kind name "font" to the function that makes a cFontResource, so it has to run
    // before the manager is asked to make a font by kind.
    cResourceManager::Instance().RegisterType(cFontResource::kType, CreateResourceOf<cFontResource>);
}
