/*
 * Delivers a resource's bytes from its stream if it has one, otherwise from the file at its path.
 * ReadAll and GetSize open that file anew on each call, but once GetStream has opened and kept it,
 * both go through the kept stream.
 */
#include "engine/foundation/resources/resource_source.h"

#include "engine/foundation/io/archiver.h"

cResourceSource::cResourceSource(const std::string& path) : m_path(path) {}

cResourceSource::cResourceSource(cStream* stream, const std::string& method) : m_stream(stream), m_method(method) {}

bool cResourceSource::ReadAll(cMemoryStream& out) const
{
    out.SetSize(0);
    out.Seek(0, cStream::kSeekBegin);
    if (m_stream) {
        if (!m_method.empty()) {
            // Empty output counts as failure even if decompression succeeded, and clearing the
            // buffer leaves no partial data.
            if (!cArchiver::Instance().Uncompress(*m_stream, out, m_method) || out.GetSize() == 0) {
                out.SetSize(0);
                return false;
            }
        } else if (out.CopyFrom(*m_stream, cStream::kWholeStream) != static_cast<std::uint64_t>(m_stream->GetSize())) {
            return false;
        }
    } else {
        if (m_path.empty()) {
            return false;
        }
        cFileStream file(m_path);
        if (!file.IsOpen() || !out.LoadFrom(file)) {
            return false;
        }
    }
    out.Seek(0, cStream::kSeekBegin);
    return true;
}

std::int64_t cResourceSource::GetSize() const
{
    if (m_stream) {
        return m_stream->GetSize();
    }
    if (m_path.empty()) {
        return 0;
    }
    cFileStream file(m_path);
    return file.GetSize();
}

cSharedPtr<cStream> cResourceSource::GetStream()
{
    if (!m_stream && !m_path.empty()) {
        auto* file = new cFileStream(m_path);
        // A failed open leaves m_stream null, so the next call tries again.
        if (file->IsOpen()) {
            m_stream.Attach(file);
        } else {
            delete file;
        }
    }
    return m_stream;
}
