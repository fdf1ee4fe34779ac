// Reads arbitrary bytes as a compiled font. Whatever the reader takes must write back to the same bytes, and
// laying text out in it, in every mode, must stay within the storage it is given.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/font_resource.h"
#include "fuzz/graphics/font_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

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
    fuzz::LayOutIn("fuzz_font");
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
