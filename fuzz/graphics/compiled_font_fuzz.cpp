// Reads arbitrary bytes as a compiled font. Whatever the reader takes must write back to the same bytes, and
// laying text out in it, in every mode, must stay within the storage it is given.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class cLayoutOnly : public cGraphicsTextBase
{
public:
    void Render(const sColor& /*color*/) override {}
};

void LayOut(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterFontResource();
        return true;
    }();
    (void)registered;
    cFontResource font("fuzz_font",
                       cResourceSource(new cMemoryStream(std::vector<std::uint8_t>(data, data + size)), ""));
    font.Register();
    {
        cLayoutOnly text;
        text.SetFont(0, cResourcePtr<cFontResource>("fuzz_font"));
        const std::u16string sample = u"A wrapped\tline.\r\nwith \u00e9 and \u4e2d ...";
        for (std::uint32_t mode : {kLayoutWrapped, kLayoutEllipsis, kLayoutOneLine}) {
            std::vector<sGlyphVertex> storage(2 * sample.size());
            sTextLayout layout;
            layout.vertices = storage.data();
            layout.capacity = static_cast<std::uint32_t>(storage.size());
            layout.alignment = 2 | 12;
            text.Layout(0, sTextRect{0, 0, 40, 40}, layout, sample, mode);
            if (layout.vertexCount > layout.capacity || layout.vertexCount % 4 != 0) {
                std::abort();
            }
        }
    }
    font.Unregister();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sFontData font;
    if (!ReadCompiledFont(stream, font)) {
        return 0;
    }
    const auto used = static_cast<std::size_t>(stream.Tell());
    cMemoryStream written;
    if (!WriteCompiledFont(written, font) || static_cast<std::size_t>(written.GetSize()) != used ||
        std::memcmp(written.GetData(), data, used) != 0 || font.glyphs.size() > kMaxGlyphCount) {
        std::abort();
    }
    LayOut(data, size);
    return 0;
}
