#pragma once
// The compiled form of a scene node tree; aborts when it cannot be written.

#include "engine/foundation/io/stream.h"
#include "engine/scene/scene_resource.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline std::vector<std::uint8_t> SceneBytes(const sSceneNode& node)
{
    cMemoryStream written;
    if (!WriteSceneNode(written, node)) {
        std::abort();
    }
    return written.Detach();
}

} // namespace fuzz
