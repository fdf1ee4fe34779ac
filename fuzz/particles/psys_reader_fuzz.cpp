// Reads arbitrary bytes as a psys file. Whatever the reader takes must write back to as many bytes as it
// read, and that writing must read again into the same file.

#include "engine/foundation/io/stream.h"
#include "engine/particles/particle_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Rewrite(const sParticleSystemDef& definition)
{
    cMemoryStream written;
    WriteParticleDefinition(written, definition);
    return written.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sParticleSystemDef definition;
    if (!ReadParticleDefinition(stream, definition)) {
        return 0;
    }
    std::vector<std::uint8_t> first = Rewrite(definition);
    cMemoryStream again(first);
    if (first.size() != static_cast<std::size_t>(stream.Tell()) || !ReadParticleDefinition(again, definition) ||
        Rewrite(definition) != first) {
        std::abort();
    }
    return 0;
}
