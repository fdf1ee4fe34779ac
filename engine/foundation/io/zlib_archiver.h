#pragma once
// The "Zlib" method: a u32 byte count of the uncompressed data, then a zlib stream at the default level.

#include "engine/foundation/io/archiver.h"

#include <cstdint>

class cZlibArchiver : public cArchiverMethod
{
public:
    // Deflate cannot expand data by more than this factor, so a block declaring more is damaged.
    static constexpr std::uint64_t kMaxRatio = 1032;

    std::string GetName() const override { return "Zlib"; }
    bool Compress(cStream& input, cMemoryStream& out) override;
    // Refuses a block shorter than its prefix, a declared size beyond what the block could hold, and a
    // stream that does not give exactly the declared size.
    bool Uncompress(cStream& input, cMemoryStream& out) override;
};
