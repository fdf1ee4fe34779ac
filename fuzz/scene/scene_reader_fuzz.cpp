// Reads arbitrary bytes as a compiled scene. Whatever the reader takes must write out and read back into a
// tree that writes the same bytes again (unknown type keywords write as empty ones, so the first rewrite may
// be shorter than the input).

#include "engine/foundation/io/stream.h"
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
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sSceneNode node;
    if (!ReadSceneNode(stream, node)) {
        return 0;
    }
    const std::vector<std::uint8_t> first = fuzz::SceneBytes(node);
    cMemoryStream again(first);
    sSceneNode reread;
    if (!ReadSceneNode(again, reread) || !again.IsEof() || fuzz::SceneBytes(reread) != first) {
        std::abort();
    }
    return 0;
}
