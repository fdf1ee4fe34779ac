// Reads arbitrary bytes as an emitter file. Whatever the reader takes must write back to as many bytes as it
// read, and that writing must read again into the same file.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/particles/emitter_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Rewrite(const cEmitterData& emitter)
{
    std::vector<const cTrackSet*> sets;
    for (const auto& set : emitter.GetTrackSets()) {
        if (!(set->GetDuration() >= 0.0F)) {
            std::abort();
        }
        sets.push_back(set.get());
    }
    cMemoryStream written;
    cEmitterData::Write(written, sets, emitter.GetTextureName(), emitter.GetEmitterName(), emitter.GetLoop());
    return written.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cResourceManager::Instance();
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    cEmitterData emitter;
    if (!emitter.Read(stream)) {
        return 0;
    }
    std::vector<std::uint8_t> first = Rewrite(emitter);
    cMemoryStream again(first);
    if (first.size() != static_cast<std::size_t>(stream.Tell()) || !emitter.Read(again) || Rewrite(emitter) != first) {
        std::abort();
    }
    return 0;
}
