// Reads arbitrary bytes as a motion file. Whatever the reader takes must
// write back to as many bytes as it read, and that writing must read again into the same motion.

#include "engine/foundation/io/stream.h"
#include "engine/scene/motion_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Rewrite(const sMotionData& motion)
{
    cMemoryStream written;
    if (!WriteMotionData(written, motion)) {
        std::abort();
    }
    return written.Detach();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    sMotionData motion;
    if (!ReadMotionData(stream, motion)) {
        return 0;
    }
    const std::vector<std::uint8_t> first = Rewrite(motion);
    cMemoryStream again(first);
    sMotionData reread;
    if (first.size() != static_cast<std::size_t>(stream.Tell()) || !ReadMotionData(again, reread) ||
        Rewrite(reread) != first) {
        std::abort();
    }
    return 0;
}
