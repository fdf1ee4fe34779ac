#include "engine/sound/ogg_stream.h"

#include "engine/foundation/core/log.h"
#include "engine/platform/audio.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// A damaged file can report a hole for every packet; this many in a row end the read.
constexpr int kMaxHolesInARow = 64;

std::size_t OggReadCallback(void* pointer, std::size_t size, std::size_t count, void* source)
{
    if (size == 0) {
        return 0;
    }
    return static_cast<cStream*>(source)->Read(pointer, size * count) / size;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<cStream*>(source);
    const int origin = whence == SEEK_SET   ? cStream::kSeekBegin
                       : whence == SEEK_CUR ? cStream::kSeekCurrent
                                            : cStream::kSeekEnd;
    const std::int64_t base = origin == cStream::kSeekBegin     ? 0
                              : origin == cStream::kSeekCurrent ? stream->Tell()
                                                                : stream->GetSize();
    const std::int64_t target = base + offset;
    // Our streams clamp a seek into their range; vorbisfile must hear that it missed.
    return stream->Seek(offset, origin) == target ? 0 : -1;
}

int OggCloseCallback(void* /*source*/)
{
    return 0;
}

long OggTellCallback(void* source)
{
    return static_cast<long>(static_cast<cStream*>(source)->Tell());
}

const ov_callbacks kCallbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};

// Opens the decoder over the source; false (and the file cleared) when it is no playable Ogg Vorbis.
bool OpenOgg(cStream& source, OggVorbis_File& file, bool report)
{
    if (ov_open_callbacks(&source, &file, nullptr, 0, kCallbacks) < 0) {
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const bool playable = info != nullptr && info->rate > 0 && info->rate <= INT_MAX &&
                          platform::audio::sPcmFormat{static_cast<std::uint32_t>(info->rate),
                                                      static_cast<std::uint16_t>(info->channels), 16}
                              .IsValid() &&
                          info->channels > 0 && info->channels <= 2;
    if (!playable) {
        if (report) {
            LOG_WARNING("Ogg file refused: %d channels at %ld Hz", info != nullptr ? info->channels : 0,
                        info != nullptr ? info->rate : 0L);
        }
        ov_clear(&file);
        return false;
    }
    return true;
}

} // namespace

cOggStream::cOggStream(std::unique_ptr<cStream> source)
    : cSoundStream(std::move(source)), m_file(std::make_unique<OggVorbis_File>())
{
    m_open = OpenOgg(GetSource(), *m_file, false);
    if (!m_open) {
        return;
    }
    const vorbis_info* info = ov_info(m_file.get(), -1);
    m_format.formatTag = sWaveFormat::kTagPcm;
    m_format.channels = static_cast<std::uint16_t>(info->channels);
    m_format.samplesPerSecond = static_cast<std::uint32_t>(info->rate);
    m_format.bitsPerSample = 16;
    m_format.blockAlign = static_cast<std::uint16_t>(2 * m_format.channels);
    m_format.averageBytesPerSecond = m_format.blockAlign * m_format.samplesPerSecond;
    m_format.extraSize = 18;
    // Both are fixed for the file; kept so that callers on other threads never touch the decoder.
    const ogg_int64_t frames = std::max<ogg_int64_t>(0, ov_pcm_total(m_file.get(), -1));
    m_size = static_cast<std::uint32_t>(std::min<ogg_int64_t>(frames * m_format.blockAlign, UINT32_MAX));
    m_duration = static_cast<float>(std::max(0.0, ov_time_total(m_file.get(), -1)));
}

cOggStream::~cOggStream()
{
    if (m_open) {
        ov_clear(m_file.get());
    }
}

float cOggStream::GetPosition()
{
    std::lock_guard<std::mutex> guard(m_readMutex);
    return m_open ? static_cast<float>(ov_time_tell(m_file.get())) : 0.0f;
}

void cOggStream::Rewind(sSoundCursor& cursor)
{
    cursor.endReached = false;
    cursor.position = 0;
}

bool cOggStream::SeekFrame(std::int64_t frame)
{
    if (ov_pcm_tell(m_file.get()) == frame) {
        return true;
    }
    return ov_pcm_seek(m_file.get(), frame) == 0;
}

std::uint32_t cOggStream::Read(sSoundCursor& cursor, void* destination, std::uint32_t bytes)
{
    std::lock_guard<std::mutex> guard(m_readMutex);
    m_busy.store(true);
    if (!m_open) {
        cursor.endReached = true;
        m_busy.store(false);
        return 0;
    }
    // The decoder hands out whole frames only; a request for part of one would read as the end.
    bytes -= bytes % m_format.blockAlign;
    auto* out = static_cast<char*>(destination);
    std::uint32_t written = 0;
    bool positioned = SeekFrame(cursor.position);
    bool rewound = false;
    int holes = 0;
    while (bytes > 0) {
        long got = 0;
        if (positioned && !cursor.endReached) {
            int section = 0;
            got = ov_read(m_file.get(), out, static_cast<int>(std::min<std::uint32_t>(bytes, INT_MAX)), 0, 2, 1,
                          &section);
        }
        // A hole is a gap in the data (a lost page); the decoder goes on after it.
        if (got == OV_HOLE && ++holes < kMaxHolesInARow) {
            continue;
        }
        if (got < 1) {
            // A pass from the very start that yields nothing means there is nothing to loop over.
            if (!cursor.loop || rewound) {
                cursor.endReached = true;
                break;
            }
            Rewind(cursor);
            positioned = SeekFrame(cursor.position);
            rewound = true;
            continue;
        }
        rewound = false;
        holes = 0;
        out += got;
        bytes -= static_cast<std::uint32_t>(got);
        written += static_cast<std::uint32_t>(got);
    }
    const ogg_int64_t frame = ov_pcm_tell(m_file.get());
    if (frame >= 0) {
        cursor.position = frame;
    }
    m_busy.store(false);
    return written;
}

std::unique_ptr<cSoundStream> ProbeOgg(std::unique_ptr<cStream>& source)
{
    const std::int64_t start = source->Tell();
    OggVorbis_File file;
    if (!OpenOgg(*source, file, true)) {
        source->Seek(start, cStream::kSeekBegin);
        return nullptr;
    }
    source->Seek(start, cStream::kSeekBegin);
    ov_clear(&file);
    return std::make_unique<cOggStream>(std::move(source));
}
