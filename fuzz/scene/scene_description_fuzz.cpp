// Reads arbitrary bytes as a resource description holding scene elements. Each element read as a scene must
// compile into a form that reads back and compiles to the same bytes again.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_source.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "fuzz/scene/scene_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cObjectManager::Instance();
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    for (cXmlNode* element = document.GetRoot().GetFirstChild(); element != nullptr; element = element->GetNext()) {
        cSceneResource scene(GetXmlAttribute(element, "name", "scene"), cResourceSource());
        scene.ReadDescription(element);
        if (scene.GetRoot() == nullptr) {
            std::abort();
        }
        const std::vector<std::uint8_t> compiled = fuzz::SceneBytes(*scene.GetRoot());
        cMemoryStream stream(compiled);
        sSceneNode reread;
        if (!ReadSceneNode(stream, reread) || !stream.IsEof() || fuzz::SceneBytes(reread) != compiled) {
            std::abort();
        }
    }
    return 0;
}
