// Reads arbitrary bytes in both XML forms of texts: as a resource description holding text_resource
// elements, whose trees must write a binary form that reads back into the same tree, and as a localization
// file merged into the text manager, whose every phrase must then be found by its names.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/text/text_resource.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void ReadDescriptions(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return;
    }
    for (cXmlNode* element = document.GetRoot().GetFirstChild(); element != nullptr; element = element->GetNext()) {
        cTextResource texts("fuzz_texts", cResourceSource());
        texts.ReadDescription(element);
        cMemoryStream written;
        cTextTree reread;
        if (!WriteTextTree(written, texts.GetTree()) || written.Seek(0, cStream::kSeekBegin) != 0 ||
            !ReadTextTree(written, reread) || reread != texts.GetTree()) {
            std::abort();
        }
    }
}

void MergeLocalization(const std::uint8_t* data, std::size_t size)
{
    cTextManager manager;
    cXmlResource file("fuzz_localization",
                      cResourceSource(new cMemoryStream(std::vector<std::uint8_t>(data, data + size)), ""));
    file.Register();
    {
        cResourcePtr<cXmlResource> resource("fuzz_localization");
        manager.LoadTexts(resource);
    }
    file.Unregister();
    for (const auto& [chapter, sections] : manager.GetTree()) {
        for (const auto& [section, phrases] : sections) {
            for (const auto& [phrase, text] : phrases) {
                if (&manager.FindPhrase(chapter, section, phrase) != &text) {
                    std::abort();
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadDescriptions(data, size);
    MergeLocalization(data, size);
    return 0;
}
