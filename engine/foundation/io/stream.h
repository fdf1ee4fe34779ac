#pragma once
// Byte streams: one interface over memory buffers, disk files and read-only windows onto other streams,
// plus the bounded little-endian field readers that every binary format goes through.
//
// Stored data is little-endian, field after field without gaps. A length or count read from a stream is
// never trusted: ReadCount and the serialisers refuse one that needs more bytes than the stream has left,
// before anything is allocated. They return false and log nothing; the format reader that called them
// knows the file and writes the log line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fs {
class File;
}

class cStream
{
public:
    // Seek origins.
    static constexpr int kSeekBegin = 0;
    static constexpr int kSeekCurrent = 1;
    static constexpr int kSeekEnd = 2;
    // CopyFrom's count for "the whole source, from its beginning".
    static constexpr std::uint64_t kWholeStream = ~std::uint64_t(0);

    // True at the end. File streams never report the end, so readers check counts, not IsEof.
    virtual bool IsEof() const { return false; }
    virtual std::int64_t GetSize() const = 0;
    // The whole content, read from the beginning. False when fewer than GetSize bytes could be read
    // (out then holds what was read).
    virtual bool ReadAll(std::vector<std::uint8_t>& out);
    virtual ~cStream() = default;
    // Grows (zero-filled) or cuts the stream; false when the stream cannot change its size.
    virtual bool SetSize(std::int64_t size) = 0;
    // Bytes read from the position (0 at the end or on failure); the position advances by as many.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Bytes written at the position; fewer than count means the write failed part-way.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // The new position. Memory and sub streams keep the position within 0..size.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
    // Writes up to count bytes of the source, from its position, into this stream; kWholeStream copies the
    // whole source from its beginning. Returns the bytes copied: fewer than the source had left means a
    // read or a write failed.
    virtual std::uint64_t CopyFrom(cStream& source, std::uint64_t count);
    // Reads at an absolute offset without moving this stream's position. Memory, file and sub streams do it
    // without moving any position, so several sub streams over one parent may read on different threads.
    virtual std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count);

    cStream() = default;
    cStream(const cStream&) = default;
    cStream& operator=(const cStream&) = default;

    std::int64_t Tell() { return Seek(0, kSeekCurrent); }
    // Bytes between the position and the end (never negative).
    std::int64_t Remaining();

    // Bounded field readers: true only when every byte was there. A failed read may leave the position
    // anywhere up to the end; the value is then unchanged.
    bool ReadBytes(void* buffer, std::size_t count);
    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadU64(std::uint64_t& value);
    bool ReadF32(float& value);
    // Reads a u32 count of elements that each take at least elementSize bytes in the stream, and refuses
    // (false) a count that cannot fit in what is left. Call it before sizing anything by the count.
    bool ReadCount(std::uint32_t& count, std::size_t elementSize);

    // Field writers: true when every byte was written.
    bool WriteBytes(const void* buffer, std::size_t count);
    bool WriteU8(std::uint8_t value);
    bool WriteU16(std::uint16_t value);
    bool WriteU32(std::uint32_t value);
    bool WriteI32(std::int32_t value);
    bool WriteU64(std::uint64_t value);
    bool WriteF32(float value);

protected:
    // Seek within 0..size for memory and sub streams; any other origin leaves the position.
    static std::int64_t ClampedSeek(std::int64_t position, std::int64_t size, std::int64_t offset, int origin);
};

// A growable buffer. Growth is zero-filled.
class cMemoryStream : public cStream
{
public:
    cMemoryStream() = default;
    // The whole content of the source, read from its beginning; position 0.
    explicit cMemoryStream(cStream& source);
    // Takes the bytes; position 0.
    explicit cMemoryStream(std::vector<std::uint8_t> bytes);
    // Same bytes, size and position.
    cMemoryStream(const cMemoryStream& other) = default;
    cMemoryStream& operator=(const cMemoryStream& other) = default;
    cMemoryStream(cMemoryStream&& other) noexcept;
    cMemoryStream& operator=(cMemoryStream&& other) noexcept;

    // Replaces the content with the whole source, read from its beginning, and rewinds. False on a short read
    // (the stream then holds what was read).
    bool LoadFrom(cStream& source);
    // Hands over the buffer and leaves the stream empty at position 0.
    std::vector<std::uint8_t> Detach();
    const std::uint8_t* GetData() const { return m_data.data(); }
    std::uint8_t* GetData() { return m_data.data(); }

    bool IsEof() const override { return m_position == Size(); }
    std::int64_t GetSize() const override { return Size(); }
    // Hands over the buffer, as Detach does.
    bool ReadAll(std::vector<std::uint8_t>& out) override;
    bool SetSize(std::int64_t size) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::uint64_t CopyFrom(cStream& source, std::uint64_t count) override;
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override;

private:
    std::int64_t Size() const { return static_cast<std::int64_t>(m_data.size()); }

    std::vector<std::uint8_t> m_data;
    std::int64_t m_position = 0;
};

// Open modes and access bits of a file stream.
enum eFileMode
{
    FILE_MODE_CREATE_ALWAYS = 0, // create, or cut an existing file to zero length
    FILE_MODE_CREATE_NEW = 1,    // create; fail when it exists
    FILE_MODE_OPEN_ALWAYS = 2,   // open, creating it when missing
    FILE_MODE_OPEN_EXISTING = 3, // open; fail when missing (any other value means the same)
};
enum eFileAccess
{
    FILE_ACCESS_EXECUTE = 1, // accepted and ignored
    FILE_ACCESS_READ = 2,
    FILE_ACCESS_WRITE = 4,
};

// A stream over a disk file. A stream whose open failed holds no file: size 0, reads and writes give 0,
// SetSize gives false, Seek gives 0. Sizes and positions are 64-bit, so large files work.
class cFileStream : public cStream
{
public:
    // Names resolve as the platform layer does (either separator, any letter case). The sharing bits
    // (1 delete, 2 read, 4 write) are accepted for the callers' sake; files are not locked against others.
    explicit cFileStream(const std::string& path, int mode = FILE_MODE_OPEN_EXISTING, int access = FILE_ACCESS_READ,
                         int sharing = 2);
    ~cFileStream() override;
    cFileStream(const cFileStream&) = delete;
    cFileStream& operator=(const cFileStream&) = delete;

    bool IsOpen() const;

    std::int64_t GetSize() const override;
    bool SetSize(std::int64_t size) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override;
    // Flushes the file to the disk.
    bool Sync();

private:
    std::unique_ptr<platform::fs::File> m_file; // null when the open failed
};

// A read-only window [offset, offset + size) onto a parent stream that it does not own and must not outlive.
// The window is cut to what the parent holds when it is made, so its size never promises missing bytes.
// Reads go through the parent's ReadAt, so the parent's position is left alone.
class cSubStream : public cStream
{
public:
    cSubStream(cStream& parent, std::int64_t offset, std::int64_t size);

    bool IsEof() const override { return m_position == m_size; }
    std::int64_t GetSize() const override { return m_size; }
    bool SetSize(std::int64_t size) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override;

    std::int64_t GetOffset() const { return m_offset; }
    cStream& GetParent() const { return *m_parent; }

private:
    std::int64_t m_offset = 0;
    std::int64_t m_position = 0;
    std::int64_t m_size = 0;
    cStream* m_parent = nullptr;
};

// How many elements a reader reserves up front for a count read from a stream. A count that fits the bytes left
// still says nothing about the elements' size in memory, so the list grows past this as elements are read.
constexpr std::uint32_t kMaxReservedElements = 1024;
inline std::size_t ReserveFor(std::uint32_t count)
{
    return count < kMaxReservedElements ? count : kMaxReservedElements;
}

// Serialisers. Every reader replaces the target's content; on failure the target is left empty (cleared) and
// the result is false. Lengths and counts are u32.

// Length in bytes, then the bytes (no terminator).
bool WriteString(cStream& stream, const std::string& text);
bool ReadString(cStream& stream, std::string& text);
// Count of UTF-16 units, then each unit little-endian.
bool WriteWString(cStream& stream, const std::u16string& text);
bool ReadWString(cStream& stream, std::u16string& text);
// Count, then each string as WriteString writes it.
bool WriteStringVector(cStream& stream, const std::vector<std::string>& strings);
bool ReadStringVector(cStream& stream, std::vector<std::string>& strings);
// Count, then one byte per flag (non-zero is true). The reader takes the vector first, as its callers do.
bool WriteBoolVector(cStream& stream, const std::vector<bool>& flags);
bool ReadBoolVector(std::vector<bool>& flags, cStream& stream);
// Three f32.
bool WriteVector3(cStream& stream, const float (&vector)[3]);
bool ReadVector3(cStream& stream, float (&vector)[3]);
// A 4x4 row-major matrix (row vectors, translation in row 4) stored as rows 1 to 4 of three f32 each
// (48 bytes). Reading sets the fourth column to 0, 0, 0, 1; a failed read leaves the matrix unchanged.
bool WriteMatrix4x3(cStream& stream, const float (&matrix)[16]);
bool ReadMatrix4x3(cStream& stream, float (&matrix)[16]);
