// Renders a bitmap font from a TrueType font: a resource description holding one "font" resource (its
// symbols, space width and texture name) and the font picture as a PNG, white glyphs over alpha coverage.
//
//   font_baker <ttf file> <pixel size> <font name> <texture name> <description out> <png out>
//              [--compiled <file>] [first-last]...
//
// --compiled also writes the font's compiled form, as packed archives store it (the fuzz seeds use it).
// Every glyph cell spans the whole line (ascender to descender), since text quads are one line high; cells
// keep a one-texel gap so that linear filtering and the wrapped layout's extra bottom row stay in the cell.
// Character ranges default to 32-126 and 160-255.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/font_resource.h"
#include "engine/platform/image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct sBakedGlyph
{
    unsigned code = 0;
    int width = 0;      // bitmap columns
    int bitmapLeft = 0; // pen to the first column
    int bitmapTop = 0;  // baseline to the first row
    float advance = 0.0F;
    std::vector<std::uint8_t> coverage; // width x rows
    int rows = 0;
    int x = 0; // cell position in the picture
    int y = 0;
};

int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value) {
        p *= 2;
    }
    return p;
}

bool ParseRange(const std::string& text, std::pair<unsigned, unsigned>& range)
{
    unsigned first = 0;
    unsigned last = 0;
    if (std::sscanf(text.c_str(), "%u-%u", &first, &last) != 2 || first > last || last > 0xFFFF) {
        return false;
    }
    range = {first, last};
    return true;
}

std::string FloatText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

void SetAttribute(cXmlNode* node, const std::string& name, const std::string& value)
{
    node->AddAttribute(name)->SetValue(value);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: font_baker <ttf> <pixel size> <font name> <texture name> <description out> "
                             "<png out> [--compiled <file>] [first-last]...\n");
        return 2;
    }
    const int pixelSize = std::atoi(argv[2]);
    if (pixelSize < 4 || pixelSize > 256) {
        std::fprintf(stderr, "font_baker: pixel size %s out of 4..256\n", argv[2]);
        return 2;
    }
    std::vector<std::pair<unsigned, unsigned>> ranges;
    std::string compiledPath;
    for (int i = 7; i < argc; ++i) {
        if (std::string(argv[i]) == "--compiled" && i + 1 < argc) {
            compiledPath = argv[++i];
            continue;
        }
        std::pair<unsigned, unsigned> range;
        if (!ParseRange(argv[i], range)) {
            std::fprintf(stderr, "font_baker: bad range %s\n", argv[i]);
            return 2;
        }
        ranges.push_back(range);
    }
    if (ranges.empty()) {
        ranges = {{32, 126}, {160, 255}};
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        std::fprintf(stderr, "font_baker: cannot open %s\n", argv[1]);
        return 1;
    }
    const int ascender = static_cast<int>(std::ceil(static_cast<double>(face->size->metrics.ascender) / 64.0));
    const int descender = static_cast<int>(std::floor(static_cast<double>(face->size->metrics.descender) / 64.0));
    const int lineHeight = ascender - descender;

    std::vector<sBakedGlyph> glyphs;
    for (const auto& [first, last] : ranges) {
        for (unsigned code = first; code <= last; ++code) {
            if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot slot = face->glyph;
            sBakedGlyph g;
            g.code = code;
            g.width = static_cast<int>(slot->bitmap.width);
            g.rows = static_cast<int>(slot->bitmap.rows);
            g.bitmapLeft = slot->bitmap_left;
            g.bitmapTop = slot->bitmap_top;
            g.advance = static_cast<float>(slot->advance.x) / 64.0F;
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
            for (int row = 0; row < g.rows; ++row) {
                const unsigned char* src = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
                std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.width);
            }
            glyphs.push_back(std::move(g));
        }
    }

    // Shelf packing into rows of cells, each a line high plus the gap.
    const int pictureWidth = 256 * std::max(1, pixelSize / 16);
    int x = 1;
    int y = 1;
    for (sBakedGlyph& g : glyphs) {
        const int cellWidth = std::max(g.width, 1);
        if (x + cellWidth + 1 > pictureWidth) {
            x = 1;
            y += lineHeight + 2;
        }
        g.x = x;
        g.y = y;
        x += cellWidth + 1;
    }
    const int pictureHeight = NextPowerOfTwo(y + lineHeight + 2);

    platform::image::sImage picture;
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    picture.pixels.assign(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight),
                          0x00FFFFFFU);
    for (const sBakedGlyph& g : glyphs) {
        const int top = g.y + ascender - g.bitmapTop;
        for (int row = 0; row < g.rows; ++row) {
            const int py = top + row;
            if (py < g.y || py >= g.y + lineHeight) {
                continue; // ink outside the line (rare accents) is cut
            }
            for (int column = 0; column < g.width; ++column) {
                const std::uint32_t alpha = g.coverage[static_cast<std::size_t>(row * g.width + column)];
                picture.pixels[static_cast<std::size_t>(py * pictureWidth + g.x + column)] = alpha << 24 | 0xFFFFFFU;
            }
        }
    }

    std::vector<std::uint8_t> png;
    if (!platform::image::WritePng(picture, png)) {
        std::fprintf(stderr, "font_baker: PNG encoding failed\n");
        return 1;
    }
    std::ofstream pngFile(argv[6], std::ios::binary);
    pngFile.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!pngFile) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", argv[6]);
        return 1;
    }

    cXmlDocument description("resources");
    cXmlNode* resource = description.GetRoot().AddChildByPath("resource");
    SetAttribute(resource, "name", argv[3]);
    SetAttribute(resource, "type", "font");
    int spaceWidth = 3;
    for (const sBakedGlyph& g : glyphs) {
        if (g.code == 32) {
            spaceWidth = static_cast<int>(std::lround(g.advance));
        }
    }
    SetAttribute(resource, "space", std::to_string(spaceWidth));
    SetAttribute(resource->AddChildByPath("texture"), "name", argv[4]);
    for (const sBakedGlyph& g : glyphs) {
        if (g.code == 32) {
            continue; // the layout advances blanks by the space width
        }
        cXmlNode* symbol = resource->AddChildByPath("symbol");
        SetAttribute(symbol, "char", std::to_string(g.code));
        SetAttribute(symbol, "rect",
                     std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.x + g.width) + " " +
                         std::to_string(g.y + lineHeight));
        SetAttribute(symbol, "left", FloatText(static_cast<float>(g.bitmapLeft)));
        SetAttribute(symbol, "right", FloatText(g.advance - static_cast<float>(g.bitmapLeft + g.width)));
    }
    if (!description.Save(std::string(argv[5]))) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", argv[5]);
        return 1;
    }
    if (!compiledPath.empty()) {
        // Read back through the font's own reader, so the compiled form is what the game would store.
        cFontResource font(argv[3], cResourceSource());
        font.ImportXml(resource);
        cFileStream out(compiledPath, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
        if (!out.IsOpen() || !font.Save(out)) {
            std::fprintf(stderr, "font_baker: cannot write %s\n", compiledPath.c_str());
            return 1;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::printf("font_baker: %zu glyphs, line height %d, picture %dx%d\n", glyphs.size(), lineHeight, pictureWidth,
                pictureHeight);
    return 0;
}
