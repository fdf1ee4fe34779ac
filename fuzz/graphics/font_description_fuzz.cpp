// Reads arbitrary bytes as a resource description holding font elements. Each imported font must compile into
// a form that reads back and compiles to the same bytes, and text laid out in it must stay within its storage.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/font_resource.h"
#include "fuzz/graphics/font_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Compile(const sFontData& font)
{
    cMemoryStream written;
    if (!WriteCompiledFont(written, font)) {
        std::abort();
    }
    return written.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterFontResource();
        return true;
    }();
    (void)registered;
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    for (cXmlNode* element = document.GetRoot().GetFirstChild(); element != nullptr; element = element->GetNext()) {
        cFontResource font("fuzz_font", cResourceSource());
        font.ImportXml(element);
        if (font.GetGlyphs().size() > kMaxGlyphCount) {
            std::abort();
        }
        const std::vector<std::uint8_t> compiled = Compile(font.GetData());
        cMemoryStream stream(compiled);
        sFontData reread;
        if (!ReadCompiledFont(stream, reread) || !stream.IsEof() || Compile(reread) != compiled) {
            std::abort();
        }
        font.Register();
        fuzz::LayOutIn("fuzz_font");
        font.Unregister();
    }
    return 0;
}
