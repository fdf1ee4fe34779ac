/*
 * Implements byte streams over memory, files and a read-only window of another stream. The base
 * class builds little-endian values, counted reads and bulk copies on the few operations a stream
 * type supplies: Read, Write, Seek, Tell and GetSize. Failure shows as a short byte count or
 * false, not as an exception of its own, so callers compare what arrived with what they asked for.
 * Sequential calls share one position per stream, while ReadAt reads elsewhere and leaves that
 * position as it was for memory streams, windows and the base version.
 */
#include "engine/foundation/io/stream.h"

#include "engine/foundation/core/log.h"
#include "engine/platform/fs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Upper limit of the buffer in cStream::CopyFrom, so copying a large stream needs at most 1 MiB of
// extra memory.
constexpr std::uint64_t kCopyChunk = 1024 * 1024;

// Adds without wrapping. A sum can overflow only when both operands have the same sign, so the
// sign of b alone tells which limit to return.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return sum;
}

// How many of count bytes lie in [position, size).
std::size_t Available(std::int64_t position, std::int64_t size, std::size_t count)
{
    // Past this test the difference below is positive and its unsigned cast is exact. Position 8
    // of size 10 with count 5 gives 2.
    if (position < 0 || position >= size) {
        return 0;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(size - position)));
}

} // namespace

// ---- cStream ----

bool cStream::ReadAll(std::vector<std::uint8_t>& out)
{
    // Reads from the start whatever the position was, and leaves the position after the last byte
    // read. A short read trims the vector to the bytes that came and returns false.
    std::int64_t size = GetSize();
    out.assign(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), 0);
    Seek(0, kSeekBegin);
    std::size_t got = out.empty() ? 0 : Read(out.data(), out.size());
    bool complete = got == out.size();
    out.resize(got);
    return complete;
}

// Returns the bytes written to this stream, which may be fewer than asked. kWholeStream rewinds
// the source first; any other count starts at the source's current position and is cut to what
// remains there.
std::uint64_t cStream::CopyFrom(cStream& source, std::uint64_t count)
{
    if (count == 0 || &source == this) {
        return 0;
    }
    std::uint64_t total = 0;
    if (count == kWholeStream) {
        source.Seek(0, kSeekBegin);
        total = static_cast<std::uint64_t>(std::max<std::int64_t>(source.GetSize(), 0));
    } else {
        total = std::min(count, static_cast<std::uint64_t>(source.Remaining()));
    }
    // Sized to the smaller of the job and the chunk. A copy of 2.5 MiB uses a 1 MiB buffer and
    // takes rounds of 1, 1 and 0.5 MiB when reads come back full.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(total, kCopyChunk)));
    std::uint64_t copied = 0;
    while (total > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(total, buffer.size()));
        std::size_t got = source.Read(buffer.data(), want);
        // The source ended earlier than its size promised; without this exit the loop would never
        // finish.
        if (got == 0) {
            break;
        }
        std::size_t written = Write(buffer.data(), got);
        copied += written;
        // After a short write the source has already moved past bytes that were not stored, so its
        // position does not match the returned count.
        if (written < got) {
            break;
        }
        total -= got;
    }
    return copied;
}

// Borrows the stream's own position and puts it back afterwards. Stream types that can read at an
// offset directly override this.
std::size_t cStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count)
{
    std::int64_t saved = Tell();
    // A clamping Seek returns a different position for an offset outside the stream, which is how
    // a bad offset is caught before reading.
    if (Seek(offset, kSeekBegin) != offset) {
        Seek(saved, kSeekBegin);
        return 0;
    }
    std::size_t got = Read(buffer, count);
    Seek(saved, kSeekBegin);
    return got;
}

std::int64_t cStream::Remaining()
{
    std::int64_t position = Tell();
    std::int64_t size = GetSize();
    // A position beyond the end yields 0 instead of a negative number, which callers would turn
    // into a huge unsigned one.
    return position < size ? size - position : 0;
}

// Computes the target position and limits it to 0..size; the end itself is allowed. With size 100,
// position 90 and offset 20 from the current position, 110 becomes 100; offset -30 from the end
// gives 70. An unknown origin keeps the current position.
std::int64_t cStream::ClampedSeek(std::int64_t position, std::int64_t size, std::int64_t offset, int origin)
{
    switch (origin) {
    case kSeekBegin:
        position = offset;
        break;
    case kSeekCurrent:
        position = SaturatingAdd(position, offset);
        break;
    case kSeekEnd:
        position = SaturatingAdd(size, offset);
        break;
    default:
        break;
    }
    return std::clamp<std::int64_t>(position, 0, size);
}

bool cStream::ReadBytes(void* buffer, std::size_t count)
{
    // Zero bytes succeed without calling Read, so the buffer may then be null.
    return count == 0 || Read(buffer, count) == count;
}

bool cStream::ReadU8(std::uint8_t& value)
{
    return ReadBytes(&value, 1);
}

bool cStream::ReadU16(std::uint16_t& value)
{
    std::uint8_t b[2];
    if (!ReadBytes(b, sizeof b)) {
        return false;
    }
    // The low byte comes first on every host: bytes 34 12 in hex give 0x1234. The value is
    // assigned only after a full read, so a failure leaves the caller's variable alone.
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool cStream::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, sizeof b)) {
        return false;
    }
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // would not fit after a shift by 24.
    value =
        std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool cStream::ReadI32(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool cStream::ReadU64(std::uint64_t& value)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // The low half is stored first, as WriteU64 writes it. If only the high half is missing, the
    // low four bytes have been consumed but the value is unchanged.
    if (!ReadU32(low) || !ReadU32(high)) {
        return false;
    }
    value = (std::uint64_t(high) << 32) | low;
    return true;
}

bool cStream::ReadF32(float& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(bits)) {
        return false;
    }
    value = std::bit_cast<float>(bits);
    return true;
}

// Reads an element count and refuses one that the rest of the stream cannot hold, so callers can
// size a container from it. A refusal leaves count unchanged, with the position already past the
// stored number. An elementSize of 0 turns the check off.
bool cStream::ReadCount(std::uint32_t& count, std::size_t elementSize)
{
    std::uint32_t stored = 0;
    if (!ReadU32(stored)) {
        return false;
    }
    // Dividing avoids the overflow that multiplying count by size could cause. With 40 bytes left
    // and 8-byte elements, 5 passes and 6 is refused.
    if (elementSize > 0 && static_cast<std::uint64_t>(stored) > static_cast<std::uint64_t>(Remaining()) / elementSize) {
        return false;
    }
    count = stored;
    return true;
}

bool cStream::WriteBytes(const void* buffer, std::size_t count)
{
    return count == 0 || Write(buffer, count) == count;
}

bool cStream::WriteU8(std::uint8_t value)
{
    return WriteBytes(&value, 1);
}

bool cStream::WriteU16(std::uint16_t value)
{
    std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    return WriteBytes(b, sizeof b);
}

bool cStream::WriteU32(std::uint32_t value)
{
    std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return WriteBytes(b, sizeof b);
}

bool cStream::WriteI32(std::int32_t value)
{
    return WriteU32(static_cast<std::uint32_t>(value));
}

bool cStream::WriteU64(std::uint64_t value)
{
    // The second half is written only when the first went through, so a failure can leave the low
    // half in the stream.
    return WriteU32(static_cast<std::uint32_t>(value)) && WriteU32(static_cast<std::uint32_t>(value >> 32));
}

bool cStream::WriteF32(float value)
{
    return WriteU32(std::bit_cast<std::uint32_t>(value));
}

// ---- cMemoryStream ----

cMemoryStream::cMemoryStream(cStream& source)
{
    LoadFrom(source);
}

cMemoryStream::cMemoryStream(std::vector<std::uint8_t> bytes) : m_data(std::move(bytes)) {}

cMemoryStream::cMemoryStream(cMemoryStream&& other) noexcept
    : cStream(other), m_data(std::move(other.m_data)), m_position(std::exchange(other.m_position, 0))
{
    // Together with the position reset above, this leaves the source an empty stream that can be
    // used again.
    other.m_data.clear();
}

cMemoryStream& cMemoryStream::operator=(cMemoryStream&& other) noexcept
{
    if (this != &other) {
        m_data = std::move(other.m_data);
        other.m_data.clear();
        m_position = std::exchange(other.m_position, 0);
    }
    return *this;
}

bool cMemoryStream::LoadFrom(cStream& source)
{
    m_position = 0;
    if (&source == this) {
        return true;
    }
    // The qualified call picks the copying base version. A virtual call on another memory stream
    // would reach the override below, which empties its source.
    bool complete = source.cStream::ReadAll(m_data);
    m_position = 0;
    return complete;
}

std::vector<std::uint8_t> cMemoryStream::Detach()
{
    std::vector<std::uint8_t> data = std::move(m_data);
    m_data.clear();
    m_position = 0;
    return data;
}

// Hands the buffer over instead of copying it, so the stream is empty afterwards, unlike with the
// base version.
bool cMemoryStream::ReadAll(std::vector<std::uint8_t>& out)
{
    out = Detach();
    return true;
}

bool cMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0) {
        return false;
    }
    m_data.resize(static_cast<std::size_t>(size), 0);
    // Keeps the position within the data after shrinking; Read and Write rely on it never
    // exceeding the size.
    m_position = std::min(m_position, size);
    return true;
}

std::size_t cMemoryStream::Read(void* buffer, std::size_t count)
{
    std::size_t n = Available(m_position, Size(), count);
    if (n > 0) {
        std::memcpy(buffer, m_data.data() + m_position, n);
        m_position += static_cast<std::int64_t>(n);
    }
    return n;
}

// Overwrites from the position and grows by what runs past the end: size 10, position 8 and 5
// bytes give size 13. The buffer must not point into this stream's own data, since growing may
// move it.
std::size_t cMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0) {
        return 0;
    }
    std::uint64_t end = static_cast<std::uint64_t>(m_position) + count;
    if (end > m_data.size()) {
        m_data.resize(static_cast<std::size_t>(end), 0);
    }
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = static_cast<std::int64_t>(end);
    return count;
}

std::int64_t cMemoryStream::Seek(std::int64_t offset, int origin)
{
    m_position = ClampedSeek(m_position, Size(), offset, origin);
    return m_position;
}

// Same contract as the base version, but reads straight into the vector and so needs no
// intermediate buffer.
std::uint64_t cMemoryStream::CopyFrom(cStream& source, std::uint64_t count)
{
    if (count == 0 || &source == this) {
        return 0;
    }
    std::uint64_t n = 0;
    if (count == kWholeStream) {
        source.Seek(0, kSeekBegin);
        n = static_cast<std::uint64_t>(std::max<std::int64_t>(source.GetSize(), 0));
    } else {
        n = std::min(count, static_cast<std::uint64_t>(source.Remaining()));
    }
    if (n == 0) {
        return 0;
    }
    // Writes over the bytes after the position and grows only by what runs past the end.
    std::size_t oldSize = m_data.size();
    std::size_t start = static_cast<std::size_t>(m_position);
    m_data.resize(std::max<std::size_t>(oldSize, start + n), 0);
    std::size_t got = 0;
    while (got < n) {
        std::size_t part = source.Read(m_data.data() + start + got, static_cast<std::size_t>(n - got));
        if (part == 0) {
            break;
        }
        got += part;
    }
    // Drops the room reserved for bytes that never came, but never cuts existing data. With old
    // size 10, start 8 and 5 bytes wanted, the vector grows to 13; if 3 arrive it ends at 11, if 1
    // arrives at 10.
    m_data.resize(std::max(oldSize, start + got));
    m_position += static_cast<std::int64_t>(got);
    return got;
}

std::size_t cMemoryStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count)
{
    std::size_t n = Available(offset, Size(), count);
    if (n > 0) {
        std::memcpy(buffer, m_data.data() + offset, n);
    }
    return n;
}

// ---- cFileStream ----

cFileStream::cFileStream(const std::string& path, int mode, int access, int /*sharing*/)
{
    // Modes not listed in the switch open an existing file. Of the access flags only the write bit
    // is looked at, and the sharing argument has no effect.
    platform::fs::eOpenMode openMode = platform::fs::eOpenMode::OpenExisting;
    switch (mode) {
    case FILE_MODE_CREATE_ALWAYS:
        openMode = platform::fs::eOpenMode::CreateAlways;
        break;
    case FILE_MODE_CREATE_NEW:
        openMode = platform::fs::eOpenMode::CreateNew;
        break;
    case FILE_MODE_OPEN_ALWAYS:
        openMode = platform::fs::eOpenMode::OpenAlways;
        break;
    default:
        break;
    }
    auto file = std::make_unique<platform::fs::File>();
    // m_file is set only after a successful open, so a null pointer is the closed state that the
    // other methods test for.
    if (file->Open(path, openMode, (access & FILE_ACCESS_WRITE) != 0)) {
        m_file = std::move(file);
    } else {
        LOG_ERROR("Could not open file: %s error: %x", path.c_str(), static_cast<unsigned>(file->LastErrorCode()));
    }
}

// Defined here because unique_ptr needs the complete platform::fs::File type to delete it.
cFileStream::~cFileStream() = default;

bool cFileStream::IsOpen() const
{
    return m_file != nullptr;
}

std::int64_t cFileStream::GetSize() const
{
    return m_file ? std::max<std::int64_t>(m_file->Size(), 0) : 0;
}

bool cFileStream::SetSize(std::int64_t size)
{
    if (!m_file || size < 0 || !m_file->Truncate(size)) {
        return false;
    }
    // The position moves to the new end, whereas a memory stream keeps its position when it still
    // fits. False here can also mean that the size changed but the seek failed.
    return m_file->Seek(size, 0) == size;
}

std::size_t cFileStream::Read(void* buffer, std::size_t count)
{
    if (!m_file || count == 0) {
        return 0;
    }
    std::int64_t got = m_file->Read(buffer, static_cast<std::int64_t>(count));
    // A negative result would become a huge count when cast, so it is turned into 0; callers
    // cannot tell an error from the end of the file.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::size_t cFileStream::Write(const void* buffer, std::size_t count)
{
    if (!m_file || count == 0) {
        return 0;
    }
    std::int64_t written = m_file->Write(buffer, static_cast<std::int64_t>(count));
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::int64_t cFileStream::Seek(std::int64_t offset, int origin)
{
    if (!m_file) {
        return 0;
    }
    // Any origin other than begin or current counts as the end, unlike in ClampedSeek, which
    // ignores unknown ones. The size is not applied as an upper limit here either.
    int whence = origin == kSeekBegin ? 0 : (origin == kSeekCurrent ? 1 : 2);
    std::int64_t result = m_file->Seek(offset, whence);
    // A refused seek (before the start) leaves the position where it was.
    return result >= 0 ? result : std::max<std::int64_t>(m_file->Seek(0, 1), 0);
}

std::size_t cFileStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count)
{
    if (!m_file || count == 0 || offset < 0) {
        return 0;
    }
    // Uses the platform's read at an offset in place of the base version's seek, read and seek
    // back.
    std::int64_t got = m_file->ReadAt(offset, buffer, static_cast<std::int64_t>(count));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool cFileStream::Sync()
{
    return m_file && m_file->Sync();
}

// ---- cSubStream ----

cSubStream::cSubStream(cStream& parent, std::int64_t offset, std::int64_t size) : m_parent(&parent)
{
    std::int64_t parentSize = parent.GetSize();
    // The offset is limited first, then the size to what is left behind it: offset 90 and size 20
    // in a parent of 100 give a window of 10 bytes. The window is fixed from then on, and the
    // parent is held by plain pointer, so it must outlive this stream.
    m_offset = std::clamp<std::int64_t>(offset, 0, parentSize);
    m_size = std::clamp<std::int64_t>(size, 0, parentSize - m_offset);
}

bool cSubStream::SetSize(std::int64_t /*size*/)
{
    // The window is read-only: resizing fails here and Write below accepts nothing.
    return false;
}

std::size_t cSubStream::Read(void* buffer, std::size_t count)
{
    std::size_t n = Available(m_position, m_size, count);
    if (n == 0) {
        return 0;
    }
    // Reading by offset keeps this stream's position separate from the parent's, so several
    // windows can take turns on one parent.
    std::size_t got = m_parent->ReadAt(m_offset + m_position, buffer, n);
    m_position += static_cast<std::int64_t>(got);
    return got;
}

std::size_t cSubStream::Write(const void* /*buffer*/, std::size_t /*count*/)
{
    return 0;
}

std::int64_t cSubStream::Seek(std::int64_t offset, int origin)
{
    m_position = ClampedSeek(m_position, m_size, offset, origin);
    return m_position;
}

std::size_t cSubStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count)
{
    // Limits the read to the window, so it cannot run on into the parent's bytes that follow.
    std::size_t n = Available(offset, m_size, count);
    return n == 0 ? 0 : m_parent->ReadAt(m_offset + offset, buffer, n);
}
