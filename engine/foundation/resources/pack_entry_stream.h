#pragma once
// A read-only window onto one entry of an archive file. Reads are positional (the archive stream's ReadAt),
// so entries of one archive may be read on several threads at once without sharing a file position.

#include "engine/foundation/io/stream.h"

class cPackEntryStream : public cSubStream
{
public:
    cPackEntryStream(cStream& archive, std::int64_t offset, std::int64_t size) : cSubStream(archive, offset, size) {}

    bool SetSize(std::int64_t /*size*/) override { return false; }
    std::size_t Write(const void* /*buffer*/, std::size_t /*count*/) override { return 0; }
};
