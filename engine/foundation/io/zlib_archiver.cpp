/*
 * Packs a stream into a size-prefixed zlib block and unpacks it again. Both directions work on
 * private buffers and move the result into the output stream as their last step. Compressing
 * leaves the output alone on failure, while uncompressing empties it first, so there input and
 * output must be different streams.
 */
#include "engine/foundation/io/zlib_archiver.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"

#include <zlib.h>

#include <limits>
#include <vector>

namespace {

constexpr std::size_t kPrefixSize = 4;
// Room beyond the input that the block may use: the prefix plus 996 bytes of zlib overhead.
constexpr std::size_t kExtraRoom = 1000;

} // namespace

bool cZlibArchiver::Compress(cStream& input, cMemoryStream& out)
{
    std::vector<std::uint8_t> plain;
    // The base reader copies; a memory stream's own ReadAll would hand over (and empty) the caller's data.
    bool complete = input.cStream::ReadAll(plain);
    input.Seek(0, cStream::kSeekBegin);
    if (!complete || plain.size() > std::numeric_limits<std::uint32_t>::max()) {
        LOG_ERROR("zlib compression failed");
        return false;
    }
    std::vector<std::uint8_t> packed(plain.size() + kExtraRoom);
    // In: the room after the prefix. Out: the bytes zlib used, by which packed is then cut.
    uLongf packedSize = static_cast<uLongf>(packed.size() - kPrefixSize);
    if (compress(packed.data() + kPrefixSize, &packedSize, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) {
        LOG_ERROR("zlib compression failed");
        return false;
    }
    packed.resize(kPrefixSize + packedSize);
    cMemoryStream block(std::move(packed));
    // The new block stands at position 0, so this fills the four bytes kept free in front of the
    // zlib data.
    block.WriteU32(static_cast<std::uint32_t>(plain.size()));
    out = std::move(block);
    out.Seek(0, cStream::kSeekBegin);
    return true;
}

bool cZlibArchiver::Uncompress(cStream& input, cMemoryStream& out)
{
    out.SetSize(0);
    out.Seek(0, cStream::kSeekBegin);
    // An empty input gives false without a log line.
    if (input.GetSize() == 0) {
        return false;
    }
    cMemoryStream block;
    std::uint32_t declared = 0;
    if (!block.LoadFrom(input) || !block.ReadU32(declared)) {
        LOG_ERROR("zlib uncompression failed");
        return false;
    }
    input.Seek(0, cStream::kSeekBegin);
    // Cannot go below zero, as ReadU32 has just read the four prefix bytes.
    const std::uint64_t streamSize = static_cast<std::uint64_t>(block.GetSize()) - kPrefixSize;
    // Tested before allocating: a 14-byte block holds 10 stream bytes and may declare at most
    // 10320.
    if (declared > streamSize * kMaxRatio) {
        LOG_ERROR("zlib uncompression failed");
        return false;
    }
    std::vector<std::uint8_t> plain(declared);
    uLongf plainSize = declared;
    const int result =
        uncompress(plain.data(), &plainSize, block.GetData() + kPrefixSize, static_cast<uLong>(streamSize));
    if (result != Z_OK || plainSize != declared) {
        LOG_ERROR("zlib uncompression failed");
        return false;
    }
    out = cMemoryStream(std::move(plain));
    return true;
}
