// Parses arbitrary bytes. Whatever parses into a named root must be written in a form that parses again, and
// as a complete document (a written file never reads as cut short).

#include "engine/foundation/xml/xml_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size) || document.GetRoot().GetName().empty()) {
        return 0;
    }
    const std::string saved = document.SaveToString();
    cXmlDocument again;
    if (!again.LoadFromBytes(saved.data(), saved.size()) || !again.GetCutAt().empty()) {
        std::abort();
    }
    return 0;
}
