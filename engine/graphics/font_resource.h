#pragma once
// Bitmap fonts: the "font" kind. A font is a texture holding the glyphs and a table, indexed by UTF-16 code,
// of where each glyph lies in it and how far it advances. It is described in XML and stored compiled in
// packed archives.

#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

// One glyph, also its 24-byte record in the compiled form: the texel rectangle it covers and the space
// before and after it.
struct sGlyph
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    float leftOffset = 0.0F;
    float rightOffset = 0.0F;
    bool operator==(const sGlyph&) const = default;

    // Texel width and height, worked out without overflowing whatever the file held.
    float Width() const { return static_cast<float>(static_cast<std::int64_t>(right) - left); }
    std::int64_t Height() const { return static_cast<std::int64_t>(bottom) - top; }
};
constexpr std::size_t kGlyphRecordSize = 24;
// Glyph tables are indexed by UTF-16 code, so no table is longer than this.
constexpr std::size_t kMaxGlyphCount = 0x10000;

// The payload of a font, apart from its texture.
struct sFontData
{
    std::string textureName;
    std::int32_t lineHeight = 0;
    std::vector<sGlyph> glyphs;
    std::int32_t spaceWidth = 3;
    float scale = 1.0F;
    bool upper = false;
    bool operator==(const sFontData&) const = default;
};

// The compiled form. Reading checks every count against the bytes left and the glyph count against the
// UTF-16 range; it is false (and the data unchanged) when anything is missing or out of range.
bool ReadCompiledFont(cStream& stream, sFontData& font);
bool WriteCompiledFont(cStream& stream, const sFontData& font);

class cFontResource : public cResource
{
public:
    static constexpr const char* kType = "font";
    static constexpr const char* kLookupType = "font";

    cFontResource(const std::string& name, const cResourceSource& source);
    ~cFontResource() override;

    // Reads the compiled form when the resource has data, then takes the texture; false without a texture
    // name or with damaged data.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    // Writes the compiled form.
    bool Save(cStream& out);
    bool WriteData(cStream& out) override { return Save(out); }
    // Reads the description element.
    void ImportXml(cXmlNode* node);
    void ReadDescription(cXmlNode* node) override { ImportXml(node); }
    std::string GetType() const override { return kType; }

    const sFontData& GetData() const { return m_data; }
    const std::vector<sGlyph>& GetGlyphs() const { return m_data.glyphs; }
    std::int32_t GetLineHeight() const { return m_data.lineHeight; }
    std::int32_t GetSpaceWidth() const { return m_data.spaceWidth; }
    float GetScale() const { return m_data.scale; }
    bool IsUpper() const { return m_data.upper; }
    // The font picture; null when the font has none loaded.
    cTexture* GetTexture() const { return m_texture ? m_texture->GetTexture() : nullptr; }
    // Changes whenever the data may have, and no two fonts ever share one: what is worked out from the
    // data can be kept under it and known to be current.
    std::uint64_t GetRevision() const { return m_revision; }

private:
    // Whether the resource comes with data (an archive entry) rather than a description alone.
    bool HasData() const;
    // Its compiled form, read from the source.
    bool ReadData(sFontData& font) const;

    // A revision no font has had.
    static std::uint64_t FreshRevision();

    cResourcePtr<cTextureResource> m_texture;
    sFontData m_data;
    std::uint64_t m_revision = FreshRevision();
};

void RegisterFontResource();
