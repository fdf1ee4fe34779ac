#pragma once
// Where a resource's bytes come from: a file path (folder groups) or a window onto an archive entry together
// with the entry's compression method.

#include "engine/foundation/core/shared_ptr.h"
#include "engine/foundation/io/stream.h"

#include <cstdint>
#include <string>

class cResourceSource
{
public:
    // No stream, no path, no method: the source of a resource read from a description element.
    cResourceSource() = default;
    // A file; its stream is opened on demand.
    explicit cResourceSource(const std::string& path);
    // Takes the stream (a fresh count); method "" means stored as is.
    cResourceSource(cStream* stream, const std::string& method);

    // The whole data, decompressed when the entry has a method, into the memory stream, rewound. False when
    // nothing could be read (or the decompression failed or gave nothing).
    bool ReadAll(cMemoryStream& out) const;
    // The stored size: the stream's, or the file's; 0 without either.
    std::int64_t GetSize() const;
    // The stream; without one, opens the file at the path and keeps it. Null when there is nothing to open.
    cSharedPtr<cStream> GetStream();

    const std::string& GetPath() const { return m_path; }
    const std::string& GetMethod() const { return m_method; }
    bool HasStream() const { return static_cast<bool>(m_stream); }

private:
    cSharedPtr<cStream> m_stream;
    std::string m_path;
    std::string m_method;
};
