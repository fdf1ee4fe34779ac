// Decompresses arbitrary bytes as a "Zlib" block. A block that decompresses gives exactly its declared size,
// and compressing that result gives a block that decompresses to it again.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/io/zlib_archiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cZlibArchiver zlib;
    cMemoryStream block(std::vector<std::uint8_t>(data, data + size));
    cMemoryStream plain;
    if (!zlib.Uncompress(block, plain)) {
        return 0;
    }
    std::uint32_t declared = 0;
    std::memcpy(&declared, data, sizeof(declared));
    cMemoryStream packed;
    cMemoryStream again;
    if (plain.GetSize() != declared || !zlib.Compress(plain, packed) || !zlib.Uncompress(packed, again) ||
        again.GetSize() != plain.GetSize() ||
        (declared != 0 &&
         std::memcmp(again.GetData(), plain.GetData(), static_cast<std::size_t>(plain.GetSize())) != 0)) {
        std::abort();
    }
    return 0;
}
