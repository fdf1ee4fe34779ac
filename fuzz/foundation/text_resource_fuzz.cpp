// Reads arbitrary bytes as the binary form of a text resource. A tree that reads must write back into bytes
// that read as the same tree.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/text/text_resource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream input(std::vector<std::uint8_t>(data, data + size));
    cTextTree tree;
    if (!ReadTextTree(input, tree)) {
        if (!tree.empty()) {
            std::abort();
        }
        return 0;
    }
    cMemoryStream written;
    cTextTree again;
    if (!WriteTextTree(written, tree) || written.Seek(0, cStream::kSeekBegin) != 0 || !ReadTextTree(written, again) ||
        again != tree) {
        std::abort();
    }
    return 0;
}
