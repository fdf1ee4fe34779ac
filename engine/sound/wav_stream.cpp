#include "engine/sound/wav_stream.h"

#include "engine/foundation/core/log.h"
#include "engine/platform/audio.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kFmtSize = 16;

struct sRiffChunk
{
    char id[4] = {};
    std::uint32_t size = 0;
    char firstWord[4] = {};
    // The stream position right after the size field.
    std::int64_t dataOffset = 0;
};

bool SameId(const char* a, const char* b)
{
    return std::memcmp(a, b, 4) == 0;
}

bool ReadRiffHeader(cStream& source, sRiffChunk& chunk)
{
    if (!source.ReadBytes(chunk.id, 4) || !source.ReadU32(chunk.size)) {
        return false;
    }
    chunk.dataOffset = source.Tell();
    return source.ReadBytes(chunk.firstWord, 4);
}

// Fills the chunk from the size field at position (the id is already known to match).
bool ReadChunkAt(cStream& source, std::int64_t position, const char* id, sRiffChunk& chunk)
{
    source.Seek(position, cStream::kSeekBegin);
    std::memcpy(chunk.id, id, 4);
    if (!source.ReadU32(chunk.size)) {
        return false;
    }
    chunk.dataOffset = source.Tell();
    // A chunk at the very end has no first word; its size then decides what it holds.
    std::memset(chunk.firstWord, 0, 4);
    source.ReadBytes(chunk.firstWord, 4);
    return true;
}

// Walks the parent's sub-chunks by their sizes, each odd-sized one followed by its pad byte. A chunk that
// would reach past the end of the source ends the walk.
bool WalkRiffChunks(cStream& source, const char* id, const sRiffChunk& parent, sRiffChunk& chunk)
{
    const std::int64_t end = source.GetSize();
    // The parent's first word is its form type ("WAVE"); its sub-chunks follow.
    std::int64_t position = parent.dataOffset + 4;
    while (position + 8 <= end) {
        char header[4];
        std::uint32_t size = 0;
        source.Seek(position, cStream::kSeekBegin);
        if (!source.ReadBytes(header, 4) || !source.ReadU32(size)) {
            return false;
        }
        if (SameId(header, id)) {
            return ReadChunkAt(source, position + 4, id, chunk);
        }
        position += 8 + static_cast<std::int64_t>(size) + (size & 1);
    }
    return false;
}

// Looks for the id word by word at 4-byte steps from the parent's data, not by walking chunk sizes.
bool ScanRiffWords(cStream& source, const char* id, const sRiffChunk& parent, sRiffChunk& chunk)
{
    std::int64_t position = parent.dataOffset;
    const std::int64_t size = source.GetSize();
    std::uint8_t block[4096];
    while (position + 4 <= size) {
        const std::size_t got = source.ReadAt(position, block, sizeof(block));
        const std::size_t words = got / 4;
        if (words == 0) {
            return false;
        }
        for (std::size_t i = 0; i < words; ++i) {
            if (SameId(reinterpret_cast<const char*>(block + 4 * i), id)) {
                return ReadChunkAt(source, position + 4 * static_cast<std::int64_t>(i + 1), id, chunk);
            }
        }
        position += 4 * static_cast<std::int64_t>(words);
    }
    return false;
}

// The chunk by a walk over the chunk sizes. Files whose sizes do not add up may still hold the id on the
// 4-byte grid, and played that way before, so the word scan is kept for them.
bool FindRiffChunk(cStream& source, const char* id, const sRiffChunk& parent, sRiffChunk& chunk)
{
    return WalkRiffChunks(source, id, parent, chunk) || ScanRiffWords(source, id, parent, chunk);
}

// Reads the RIFF header and the fmt record from the current position. False with the reason, or with an
// empty reason when the data are no RIFF/WAVE file at all.
bool ReadWavFormat(cStream& source, sRiffChunk& riff, sWaveFormat& format, std::string& reason)
{
    reason.clear();
    if (!ReadRiffHeader(source, riff) || !SameId(riff.id, "RIFF") || !SameId(riff.firstWord, "WAVE")) {
        return false;
    }
    sRiffChunk fmt;
    if (!FindRiffChunk(source, "fmt ", riff, fmt)) {
        reason = "no fmt chunk";
        return false;
    }
    if (fmt.size != kFmtSize) {
        reason = "fmt chunk of " + std::to_string(fmt.size) + " bytes";
        return false;
    }
    source.Seek(fmt.dataOffset, cStream::kSeekBegin);
    if (!source.ReadU16(format.formatTag) || !source.ReadU16(format.channels) ||
        !source.ReadU32(format.samplesPerSecond) || !source.ReadU32(format.averageBytesPerSecond) ||
        !source.ReadU16(format.blockAlign) || !source.ReadU16(format.bitsPerSample)) {
        reason = "short fmt chunk";
        return false;
    }
    // Only PCM is played, so nothing past the 16 bytes is read: other tags keep their extra size beyond them.
    if (format.formatTag != sWaveFormat::kTagPcm) {
        reason = "format tag " + std::to_string(format.formatTag) + " is not PCM";
        return false;
    }
    format.extraSize = 0;
    format.extra.clear();
    const platform::audio::sPcmFormat pcm{format.samplesPerSecond, format.channels, format.bitsPerSample};
    if (!pcm.IsValid()) {
        reason = std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
                 " bits at " + std::to_string(format.samplesPerSecond) + " Hz";
        return false;
    }
    if (format.blockAlign != pcm.BlockAlign()) {
        reason = "block align " + std::to_string(format.blockAlign);
        return false;
    }
    return true;
}

} // namespace

cWavStream::cWavStream(std::unique_ptr<cStream> source)
    : cSoundStream(std::move(source)),
      m_window(GetSource(), GetSource().Tell(), GetSource().GetSize() - GetSource().Tell())
{
    sRiffChunk riff;
    std::string reason;
    m_window.Seek(0, cStream::kSeekBegin);
    if (!ReadWavFormat(m_window, riff, m_format, reason)) {
        return;
    }
    sRiffChunk data;
    if (!FindRiffChunk(m_window, "data", riff, data)) {
        LOG_WARNING("WAV file without data chunk");
        m_dataStart = m_window.GetSize();
        return;
    }
    m_dataStart = data.dataOffset;
    const std::int64_t available = std::max<std::int64_t>(0, m_window.GetSize() - m_dataStart);
    m_dataSize = static_cast<std::uint32_t>(std::min<std::int64_t>(data.size, available));
    m_window.Seek(m_dataStart, cStream::kSeekBegin);
}

float cWavStream::GetDuration() const
{
    return static_cast<float>(m_dataSize) /
           (static_cast<float>(m_format.blockAlign) * static_cast<float>(m_format.samplesPerSecond));
}

float cWavStream::GetPosition()
{
    return static_cast<float>(m_window.Tell() - m_dataStart) /
           (static_cast<float>(m_format.samplesPerSecond) * static_cast<float>(m_format.blockAlign));
}

void cWavStream::Rewind(sSoundCursor& cursor)
{
    cursor.endReached = false;
    cursor.position = m_dataStart;
}

std::uint32_t cWavStream::Read(sSoundCursor& cursor, void* destination, std::uint32_t bytes)
{
    const std::int64_t dataEnd = m_dataStart + m_dataSize;
    m_window.Seek(std::clamp(cursor.position, m_dataStart, dataEnd), cStream::kSeekBegin);
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t written = 0;
    bool rewound = false;
    bool ended = false;
    while (written < bytes) {
        const std::uint32_t wanted = bytes - written;
        const std::int64_t left = std::max<std::int64_t>(0, dataEnd - m_window.Tell());
        const auto ask = static_cast<std::uint32_t>(std::min<std::int64_t>(wanted, left));
        const auto got = static_cast<std::uint32_t>(ask > 0 ? m_window.Read(out + written, ask) : 0);
        written += got;
        if (got > 0) {
            rewound = false;
        }
        if (got == wanted) {
            break;
        }
        // A pass from the very start that yields nothing means there is nothing to loop over.
        if (!cursor.loop || rewound) {
            ended = true;
            break;
        }
        Rewind(cursor);
        m_window.Seek(cursor.position, cStream::kSeekBegin);
        rewound = true;
    }
    cursor.position = m_window.Tell();
    cursor.endReached = ended || (!cursor.loop && cursor.position >= dataEnd);
    return written;
}

std::unique_ptr<cSoundStream> ProbeWav(std::unique_ptr<cStream>& source)
{
    const std::int64_t start = source->Tell();
    sRiffChunk riff;
    sWaveFormat format;
    std::string reason;
    const bool accepted = ReadWavFormat(*source, riff, format, reason);
    source->Seek(start, cStream::kSeekBegin);
    if (!accepted) {
        if (!reason.empty()) {
            LOG_WARNING("WAV file refused: %s", reason.c_str());
        }
        return nullptr;
    }
    return std::make_unique<cWavStream>(std::move(source));
}
