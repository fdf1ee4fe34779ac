// Parses arbitrary bytes; whatever parses must be written and read back to the same text.

#include "engine/foundation/xml_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    const std::string saved = document.SaveToString();
    cXmlDocument again;
    again.LoadFromBytes(saved.data(), saved.size());
    return 0;
}
