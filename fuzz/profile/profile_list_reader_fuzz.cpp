// Reads arbitrary bytes as "profiles.data" of version 16. A list that reads must write back to the same bytes
// it was read from.

#include "engine/foundation/io/stream.h"
#include "game/profile/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sProfileList list;
    if (ReadProfileList(stream, nullptr, 16, list) != eProfileListRead::Read) {
        return 0;
    }
    cMemoryStream written;
    const auto read = static_cast<std::size_t>(stream.Tell());
    if (!WriteProfileList(written, nullptr, list) || static_cast<std::size_t>(written.GetSize()) != read ||
        std::vector<std::uint8_t>(written.GetData(), written.GetData() + read) !=
            std::vector<std::uint8_t>(data, data + read)) {
        std::abort();
    }
    return 0;
}
