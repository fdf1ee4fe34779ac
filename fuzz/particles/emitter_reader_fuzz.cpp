// Reads arbitrary bytes as an emitter file. Whatever the reader takes must write back to the bytes it read.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/particles/emitter_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cResourceManager::Instance();
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    cEmitterData emitter;
    if (!emitter.Read(stream)) {
        return 0;
    }
    std::vector<const cTrackSet*> sets;
    for (const auto& set : emitter.GetTrackSets()) {
        if (set->GetDuration() < 0.0F) {
            std::abort();
        }
        sets.push_back(set.get());
    }
    cMemoryStream written;
    cEmitterData::Write(written, sets, emitter.GetTextureName(), emitter.GetEmitterName(), emitter.GetLoop());
    const auto read = static_cast<std::size_t>(stream.Tell());
    if (static_cast<std::size_t>(written.GetSize()) != read || std::memcmp(written.GetData(), data, read) != 0) {
        std::abort();
    }
    return 0;
}
