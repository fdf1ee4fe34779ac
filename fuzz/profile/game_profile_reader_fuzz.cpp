// Reads arbitrary bytes as a ".profile" body. A body that reads must write back to bytes that read again into
// the same saved game.

#include "engine/foundation/io/stream.h"
#include "game/profile/game_profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Rewrite(const sGameProfileFields& fields)
{
    cMemoryStream written;
    WriteGameProfileFields(written, fields);
    return written.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sGameProfileFields fields;
    if (!ReadGameProfileFields(stream, fields)) {
        return 0;
    }
    // Map keys given twice collapse, so the first rewrite may be shorter; after it the form is fixed.
    const std::vector<std::uint8_t> first = Rewrite(fields);
    cMemoryStream again(first);
    sGameProfileFields reread;
    if (!ReadGameProfileFields(again, reread) || again.Remaining() != 0 || Rewrite(reread) != first) {
        std::abort();
    }
    return 0;
}
