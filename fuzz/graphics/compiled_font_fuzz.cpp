// Reads arbitrary bytes as a compiled font. Whatever the reader takes must write back to the same bytes.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/font_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    return 0;
}
