// Reads arbitrary bytes as a psys file. Whatever the reader takes must write back to the bytes it read.

#include "engine/foundation/io/stream.h"
#include "engine/particles/particle_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sParticleSystemDef definition;
    if (!ReadParticleDefinition(stream, definition)) {
        return 0;
    }
    cMemoryStream written;
    WriteParticleDefinition(written, definition);
    const auto read = static_cast<std::size_t>(stream.Tell());
    if (static_cast<std::size_t>(written.GetSize()) != read || std::memcmp(written.GetData(), data, read) != 0) {
        std::abort();
    }
    return 0;
}
