/*
 * Pins down the behaviour of memory, file and window streams and of the serialisers built on them.
 * Most tests fill a stream with bytes whose value equals their index, move the position, read or
 * write, and then compare the returned count, the position and the content, so a byte taken from
 * the wrong place is visible at once. A flaky stream supplies short reads and short writes, and an
 * allocation probe bounds what a damaged length may cost. Position is state that each stream keeps
 * for itself, so tests seek back to the start before they read what they wrote.
 */
#include "allocation_probe.h"

#include "engine/foundation/io/stream.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

// Byte i holds i modulo 256, as the 8-bit value wraps; Bytes(120)[100] is 100, which lets the
// tests read a position off a value.
std::vector<std::uint8_t> Bytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
    return bytes;
}

// Reads by offset and leaves the position where it was. The round-trip test depends on this, as it
// goes on writing right after looking at the content.
std::vector<std::uint8_t> Content(cStream& stream)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetSize()));
    stream.ReadAt(0, bytes.data(), bytes.size());
    return bytes;
}

// A source that claims more bytes than it delivers, and a target that takes only part of a write.
class cFlakyStream : public cMemoryStream
{
public:
    // The claimed size and the write limit are independent of the bytes held. A limit of SIZE_MAX
    // lets each write through whole.
    cFlakyStream(std::vector<std::uint8_t> bytes, std::int64_t claimedSize, std::size_t writeLimit)
        : cMemoryStream(std::move(bytes)), m_claimedSize(claimedSize), m_writeLimit(writeLimit)
    {}
    std::int64_t GetSize() const override { return m_claimedSize; }
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        // The count returned is that of the shortened write, so a caller can see that part of its
        // data was not taken.
        return cMemoryStream::Write(buffer, std::min(count, m_writeLimit));
    }

private:
    std::int64_t m_claimedSize;
    std::size_t m_writeLimit;
};

// GoogleTest builds a new fixture object for each test, so every test gets its own TempDir and
// file names cannot collide between tests.
class TempFolder : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return (m_dir.Path() / name).string(); }

    qd7test::TempDir m_dir;
};

} // namespace

TEST(MemoryStream, SeekStaysWithinTheStream)
{
    struct Case
    {
        std::int64_t start, offset;
        int origin;
        std::int64_t expected;
    };
    // Targets outside 0..10 are clamped: 8 + 4 gives 10, and -3 from the start gives 0. Origin 9
    // leaves the position at 3. The INT64_MAX row would overflow if the offset were simply added
    // to position 2, yet it has to end at 10.
    const Case cases[] = {
        {5, -3, cStream::kSeekBegin, 0},
        {8, 4, cStream::kSeekCurrent, 10},
        {3, 0, cStream::kSeekEnd, 10},
        {3, -1, cStream::kSeekEnd, 9},
        {3, 5, cStream::kSeekEnd, 10},
        {3, 7, 9, 3},
        {2, INT64_MAX, cStream::kSeekCurrent, 10},
        {2, INT64_MIN, cStream::kSeekEnd, 0},
    };
    for (const Case& c : cases) {
        cMemoryStream stream(Bytes(10));
        stream.Seek(c.start, cStream::kSeekBegin);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.start << " " << c.offset << " " << c.origin;
        EXPECT_EQ(stream.Tell(), c.expected);
    }
}

// Reads at and past the end of each stream kind: what is returned, where the position ends up.
TEST_F(TempFolder, ReadsPastTheEnd)
{
    {
        // The block closes the file before the loop below opens it again for reading.
        cFileStream file(Path("ten.bin"), FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
        auto bytes = Bytes(10);
        ASSERT_EQ(file.Write(bytes.data(), bytes.size()), 10u);
    }
    // The window's bytes 0..9 sit at 100..109 of its parent.
    std::vector<std::uint8_t> parentBytes(100, 0xAA);
    // The 0xAA filler in front makes a window that ignores its offset return 170 instead of small
    // values.
    for (std::uint8_t b : Bytes(10)) {
        parentBytes.push_back(b);
    }
    cMemoryStream backing(parentBytes);
    struct Case
    {
        std::int64_t position;
        std::size_t count, returned;
        std::int64_t after;
    };
    // From position 6 a request for 8 finds 4 bytes and stops at 10; from 9 a request for a
    // million finds one. A request for nothing leaves the position at 3.
    const Case cases[] = {{6, 8, 4, 10}, {10, 1, 0, 10}, {0, 10, 10, 10}, {9, 1000000, 1, 10}, {3, 0, 0, 3}};
    for (const Case& c : cases) {
        cMemoryStream memory(Bytes(10));
        cSubStream window(backing, 100, 10);
        cFileStream file(Path("ten.bin"));
        cStream* streams[] = {&memory, &window, &file};
        for (cStream* stream : streams) {
            SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
            // One byte more than requested, filled with 0xEE, acts as a guard behind the data and
            // keeps the buffer non-empty when the count is 0.
            std::vector<std::uint8_t> buffer(c.count + 1, 0xEE);
            stream->Seek(c.position, cStream::kSeekBegin);
            EXPECT_EQ(stream->Read(buffer.data(), c.count), c.returned);
            EXPECT_EQ(stream->Tell(), c.after);
            for (std::size_t i = 0; i < c.returned; ++i) {
                EXPECT_EQ(buffer[i], c.position + i);
            }
            EXPECT_EQ(buffer[c.returned], 0xEE); // nothing written beyond what was read
        }
        // The end is judged by position, not by a failed read: reading exactly 10 bytes from 0
        // already reports it, and the empty read at 3 does not.
        EXPECT_EQ(memory.IsEof(), c.after == 10);
        EXPECT_EQ(window.IsEof(), c.after == 10);
        EXPECT_FALSE(file.IsEof()); // file streams never report the end
    }
}

TEST(MemoryStream, WritesGrowZeroFilledAndReportTheirCount)
{
    cMemoryStream stream(Bytes(10));
    stream.Seek(8, cStream::kSeekBegin);
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};
    // Writing five bytes at 8 overwrites the two at 8 and 9 and appends three, so the size becomes
    // 13.
    EXPECT_EQ(stream.Write(five, 5), 5u);
    EXPECT_EQ(stream.GetSize(), 13);
    EXPECT_EQ(stream.Tell(), 13);

    stream.Seek(7, cStream::kSeekBegin);
    // Shrinking below the position pulls it back from 7 to 4. Growing again must give zeros at
    // 4..7, not the values that were there before the cut.
    ASSERT_TRUE(stream.SetSize(4));
    EXPECT_EQ(stream.Tell(), 4);
    ASSERT_TRUE(stream.SetSize(8));
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 0, 0, 0}));
}

TEST(MemoryStream, DetachLeavesAnEmptyStreamThatStillWorks)
{
    cMemoryStream stream(Bytes(10));
    stream.Seek(6, cStream::kSeekBegin);
    std::vector<std::uint8_t> taken;
    // ReadAll ignores the position of 6 and hands over all ten bytes, leaving this stream empty
    // with its position at 0.
    ASSERT_TRUE(stream.ReadAll(taken));
    EXPECT_EQ(taken, Bytes(10));
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_TRUE(stream.IsEof());
    const std::uint8_t two[2] = {7, 8};
    EXPECT_EQ(stream.Write(two, 2), 2u);
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{7, 8}));
}

TEST(MemoryStream, ConstructionFromAStreamCopiesAndCopyKeepsThePosition)
{
    cMemoryStream source(Bytes(6));
    source.Seek(4, cStream::kSeekBegin);
    // The cast to the base selects the constructor that reads a stream; without it the copy
    // constructor would run and keep the position of 4 instead of starting at 0.
    cMemoryStream fromStream(static_cast<cStream&>(source));
    EXPECT_EQ(Content(fromStream), Bytes(6));
    EXPECT_EQ(fromStream.Tell(), 0);
    EXPECT_EQ(source.GetSize(), 6); // the source keeps its bytes

    // The position is set again because the construction above may have moved it.
    source.Seek(4, cStream::kSeekBegin);
    cMemoryStream copy(source);
    EXPECT_EQ(copy.Tell(), 4);
    EXPECT_EQ(Content(copy), Bytes(6));
}

TEST(SubStream, IsAWindowThatLeavesTheParentAlone)
{
    cMemoryStream parent(Bytes(120));
    parent.Seek(7, cStream::kSeekBegin);
    cSubStream window(parent, 100, 4);
    std::uint8_t buffer[8] = {};
    // The window covers parent bytes 100..103, so a request for 8 is cut to 4 and does not run on
    // into byte 104.
    EXPECT_EQ(window.Read(buffer, 8), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4), (std::vector<std::uint8_t>{100, 101, 102, 103}));
    EXPECT_EQ(window.Read(buffer, 8), 0u);
    // Windows are read-only: writes report 0 bytes and resizing is refused.
    EXPECT_EQ(window.Write(buffer, 2), 0u);
    EXPECT_FALSE(window.SetSize(2));
    // The window keeps a position of its own, so the parent is still at 7 after the reads.
    EXPECT_EQ(parent.Tell(), 7);
    EXPECT_EQ(window.Seek(-1, cStream::kSeekEnd), 3);
    EXPECT_EQ(window.Seek(50, cStream::kSeekCurrent), 4);

    // A window over a window, and windows that the parent cannot fill.
    cSubStream inner(window, 1, 2);
    // Offsets add up: 1 inside a window that starts at 100 is parent byte 101.
    EXPECT_EQ(inner.Read(buffer, 8), 2u);
    EXPECT_EQ(buffer[0], 101);
    // The size is cut to what the parent holds, 120 - 110 = 10, and to 0 when the start lies
    // beyond its end. A negative start becomes 0.
    EXPECT_EQ(cSubStream(parent, 110, 50).GetSize(), 10);
    EXPECT_EQ(cSubStream(parent, 500, 50).GetSize(), 0);
    EXPECT_EQ(cSubStream(parent, -5, 3).GetOffset(), 0);
}

TEST(CopyFrom, Edges)
{
    struct Case
    {
        const char* name;
        std::int64_t sourcePosition;
        std::uint64_t count;
        std::int64_t targetPosition;
        std::uint64_t copied;
        std::vector<std::uint8_t> target;
    };
    // Target starts as 9 9 9 9, source is 0..5.
    const Case cases[] = {
        {"whole source from its end", 6, cStream::kWholeStream, 4, 6, {9, 9, 9, 9, 0, 1, 2, 3, 4, 5}},
        {"count beyond what is left", 4, 100, 4, 2, {9, 9, 9, 9, 4, 5}},
        {"nothing", 0, 0, 4, 0, {9, 9, 9, 9}},
        {"inside the target", 0, 2, 1, 2, {9, 0, 1, 9}},
        {"over the end of the target", 0, 5, 2, 5, {9, 9, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool viaFile : {false, true}) {
            // The memory stream's own copy and the chunked base copy used by the other kinds agree.
            cMemoryStream source(Bytes(6));
            // kWholeStream starts at the beginning wherever the source stands, so the first row
            // copies six bytes from position 6. Other counts start at the position: asking for 100
            // at 4 copies 2.
            source.Seek(c.sourcePosition, cStream::kSeekBegin);
            cMemoryStream memoryTarget(std::vector<std::uint8_t>{9, 9, 9, 9});
            cFlakyStream baseTarget({9, 9, 9, 9}, 4, SIZE_MAX);
            cStream& target = viaFile ? static_cast<cStream&>(baseTarget) : memoryTarget;
            target.Seek(c.targetPosition, cStream::kSeekBegin);
            // The qualified call skips virtual dispatch and runs the base implementation even on a
            // memory stream.
            std::uint64_t copied =
                viaFile ? target.cStream::CopyFrom(source, c.count) : target.CopyFrom(source, c.count);
            EXPECT_EQ(copied, c.copied);
            cMemoryStream& result = viaFile ? static_cast<cMemoryStream&>(baseTarget) : memoryTarget;
            EXPECT_EQ(std::vector<std::uint8_t>(result.GetData(), result.GetData() + c.target.size()), c.target);
            // The qualified name is needed because the flaky target's own GetSize keeps claiming
            // 4, however much was written.
            EXPECT_EQ(result.cMemoryStream::GetSize(), static_cast<std::int64_t>(c.target.size()));
        }
    }
}

TEST(CopyFrom, ShortReadsAndWritesAreReported)
{
    // The source promises 10 bytes but holds 3.
    cFlakyStream liar(Bytes(3), 10, SIZE_MAX);
    cMemoryStream memoryTarget;
    // The result counts bytes that arrived, and the target ends at 3 instead of being padded to
    // the promised 10.
    EXPECT_EQ(memoryTarget.CopyFrom(liar, cStream::kWholeStream), 3u);
    EXPECT_EQ(memoryTarget.GetSize(), 3);
    EXPECT_EQ(memoryTarget.Tell(), 3);

    cFlakyStream narrowTarget({}, 0, 2);
    cMemoryStream source(Bytes(6));
    // The copy stops at the first short write. Carrying on would bring all six bytes over in three
    // writes of two.
    EXPECT_EQ(narrowTarget.cStream::CopyFrom(source, cStream::kWholeStream), 2u);

    std::vector<std::uint8_t> all;
    cFlakyStream shortSource(Bytes(3), 10, SIZE_MAX);
    // ReadAll fails because 3 of 10 bytes came, but the output is cut to those three instead of
    // keeping a zero tail.
    EXPECT_FALSE(shortSource.cStream::ReadAll(all));
    EXPECT_EQ(all, Bytes(3));
}

TEST(CopyFrom, LargeCopiesGoInChunks)
{
    // The extra 17 bytes leave a partial last chunk for any power-of-two chunk size from 32 bytes
    // up to 1 MiB.
    cMemoryStream source(Bytes(3 * 1024 * 1024 + 17));
    cFlakyStream target({}, 0, SIZE_MAX);
    EXPECT_EQ(target.cStream::CopyFrom(source, cStream::kWholeStream), 3u * 1024 * 1024 + 17);
    EXPECT_EQ(target.Detach(), Bytes(3 * 1024 * 1024 + 17));
}

TEST(Serialisers, RoundTripAndLayout)
{
    cMemoryStream stream;
    ASSERT_TRUE(WriteString(stream, ""));
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(WriteString(stream, "abc"));
    ASSERT_TRUE(WriteWString(stream, u"h\u00e9\u20ac"));
    ASSERT_TRUE(WriteStringVector(stream, {"one", "", "three"}));
    ASSERT_TRUE(WriteBoolVector(stream, {true, false, true}));
    const float vector[3] = {1.5f, -2.0f, 0.25f};
    ASSERT_TRUE(WriteVector3(stream, vector));
    float matrix[16];
    std::iota(matrix, matrix + 16, 1.0f);
    ASSERT_TRUE(WriteMatrix4x3(stream, matrix));
    // Strings and vectors carry a four-byte count. "abc" takes 4 + 3, the wide text 4 + 3 * 2, and
    // a flag one byte. The matrix stores 12 of its 16 floats, 48 bytes, and the total is 112.
    const std::size_t expectedSize = 4 + 7 + (4 + 6) + (4 + 7 + 4 + 9) + (4 + 3) + 12 + 48;
    EXPECT_EQ(stream.GetSize(), static_cast<std::int64_t>(expectedSize));

    stream.Seek(0, cStream::kSeekBegin);
    // The outputs start with old content, and the flags with one element too many, to show that
    // reading replaces and does not append.
    std::string text = "stale";
    std::u16string wide;
    std::vector<std::string> strings{"stale"};
    std::vector<bool> flags{false, false, false, false};
    float readVector[3] = {};
    float readMatrix[16] = {};
    ASSERT_TRUE(ReadString(stream, text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(ReadString(stream, text));
    EXPECT_EQ(text, "abc");
    ASSERT_TRUE(ReadWString(stream, wide));
    EXPECT_EQ(wide, u"h\u00e9\u20ac");
    ASSERT_TRUE(ReadStringVector(stream, strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"one", "", "three"}));
    ASSERT_TRUE(ReadBoolVector(flags, stream));
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(ReadVector3(stream, readVector));
    EXPECT_EQ(readVector[1], -2.0f);
    ASSERT_TRUE(ReadMatrix4x3(stream, readMatrix));
    // The fourth float of each row is not stored, so 4, 8, 12 and 16 come back as the fixed column
    // 0, 0, 0, 1.
    const float expected[16] = {1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(readMatrix[i], expected[i]) << i;
    }
    // Reading must consume exactly what was written; a leftover byte would mean the two sides
    // disagree on the layout.
    EXPECT_TRUE(stream.IsEof());
}

TEST(Serialisers, FieldsAreLittleEndian)
{
    // The lowest byte comes first: 78 56 34 12 is 0x12345678, 00 00 80 BF is 0xBF800000 or -1.0f,
    // and FE FF FF FF is -2. The thirteenth byte is left over on purpose.
    cMemoryStream stream(
        std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0xBF, 0xFE, 0xFF, 0xFF, 0xFF, 0x01});
    std::uint32_t u = 0;
    float f = 0;
    std::int32_t i = 0;
    std::uint16_t half = 0;
    ASSERT_TRUE(stream.ReadU32(u));
    EXPECT_EQ(u, 0x12345678u);
    ASSERT_TRUE(stream.ReadF32(f));
    EXPECT_EQ(f, -1.0f);
    ASSERT_TRUE(stream.ReadI32(i));
    EXPECT_EQ(i, -2);
    EXPECT_FALSE(stream.ReadU16(half)); // one byte left
    // A failed read leaves the output as it was.
    EXPECT_EQ(half, 0);
}

// Every stored length or count that needs more bytes than are left is refused before anything is sized by it.
TEST(Serialisers, HostileLengthsFailWithoutAllocating)
{
    // Builds a stream of an optional count and a tail of filler bytes, rewound to the start.
    // Without the count, the two tail bytes are too few to hold one.
    auto withCount = [](std::uint32_t count, std::size_t tail, bool hasCount = true) {
        cMemoryStream stream;
        if (hasCount) {
            stream.WriteU32(count);
        }
        std::vector<std::uint8_t> bytes(tail, 'x');
        stream.WriteBytes(bytes.data(), bytes.size());
        stream.Seek(0, cStream::kSeekBegin);
        return stream;
    };
    struct Case
    {
        const char* name;
        std::uint32_t count;
        std::size_t tail;
        bool hasCount;
    };
    // With a tail of 8, a count of 9 is the smallest that cannot fit even at one byte per element.
    const Case cases[] = {
        {"all ones", 0xFFFFFFFFu, 8, true}, {"one past the end", 9, 8, true}, {"no count at all", 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "stale";
        std::u16string wide = u"stale";
        std::vector<std::string> strings{"stale"};
        std::vector<bool> flags{true};
        // Each reader gets its own stream, since a read moves the position and would change what
        // the next one sees.
        cMemoryStream s1 = withCount(c.count, c.tail, c.hasCount);
        cMemoryStream s2 = withCount(c.count, c.tail, c.hasCount);
        cMemoryStream s3 = withCount(c.count, c.tail, c.hasCount);
        cMemoryStream s4 = withCount(c.count, c.tail, c.hasCount);
        cMemoryStream s5 = withCount(c.count, c.tail, c.hasCount);
        // Created after the streams and the old values, so the allocations that build them come
        // before it.
        cAllocationProbe probe;
        EXPECT_FALSE(ReadString(s1, text));
        EXPECT_FALSE(ReadWString(s2, wide));
        EXPECT_FALSE(ReadStringVector(s3, strings));
        EXPECT_FALSE(ReadBoolVector(flags, s4));
        std::uint32_t count = 7;
        EXPECT_FALSE(s5.ReadCount(count, 1));
        EXPECT_LT(probe.Largest(), 64u);
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(wide.empty());
        EXPECT_TRUE(strings.empty());
        EXPECT_TRUE(flags.empty());
        // ReadCount leaves its output at 7 on failure, whereas the string and vector readers clear
        // theirs.
        EXPECT_EQ(count, 7u);
    }

    // Wide strings need two bytes per unit; a string vector at least four per string.
    std::u16string wide;
    // Five units need 10 bytes and 9 are left; below, three strings need 12 bytes for their
    // lengths alone and 11 are left.
    cMemoryStream odd = withCount(5, 9);
    EXPECT_FALSE(ReadWString(odd, wide));
    std::vector<std::string> strings;
    cMemoryStream fewBytes = withCount(3, 11);
    EXPECT_FALSE(ReadStringVector(fewBytes, strings));
    float matrix[16] = {};
    matrix[0] = 42.0f;
    cMemoryStream shortMatrix(std::vector<std::uint8_t>(47, 0));
    // The matrix needs 48 bytes and has 47. The output must stay untouched, not be filled as far
    // as the data goes.
    EXPECT_FALSE(ReadMatrix4x3(shortMatrix, matrix));
    EXPECT_EQ(matrix[0], 42.0f);
}

// A count that fits the bytes left says nothing about the strings' size in memory: the vector grows as strings are
// read, so one cut short after its count costs a small reserve, not a vector of the whole count.
TEST(Serialisers, AStringVectorCutAfterItsCountReservesOnlyABoundedAmount)
{
    cMemoryStream stream;
    // 250000 strings at four bytes each are exactly the million bytes that follow, so the count
    // itself passes the check. The first length then reads as 0xFFFFFFFF and fails.
    stream.WriteU32(250000);
    const std::vector<std::uint8_t> bytes(1000000, 0xFF);
    stream.WriteBytes(bytes.data(), bytes.size());
    stream.Seek(0, cStream::kSeekBegin);
    std::vector<std::string> strings;
    cAllocationProbe probe;
    EXPECT_FALSE(ReadStringVector(stream, strings));
    // The limit follows the reserve cap, far below 250000 string objects.
    EXPECT_LE(probe.Largest(), kMaxReservedElements * sizeof(std::string));
    EXPECT_TRUE(strings.empty());
}

TEST_F(TempFolder, FileStreamOpenModesAndMissingFiles)
{
    // A stream whose file could not be opened stays usable as an empty one: reads, writes and
    // seeks give 0 and resizing fails, without an exception.
    cFileStream missing(Path("missing.bin"));
    EXPECT_FALSE(missing.IsOpen());
    std::uint8_t byte = 1;
    EXPECT_EQ(missing.GetSize(), 0);
    EXPECT_EQ(missing.Read(&byte, 1), 0u);
    EXPECT_EQ(missing.Write(&byte, 1), 0u);
    EXPECT_FALSE(missing.SetSize(4));
    EXPECT_EQ(missing.Seek(3, cStream::kSeekBegin), 0);

    {
        cFileStream file(Path("Save.DAT"), FILE_MODE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(WriteString(file, "hello"));
        // The record is a four-byte length and five letters, so the end is at 9.
        EXPECT_EQ(file.Seek(0, cStream::kSeekEnd), 9);
        EXPECT_EQ(file.Seek(-100, cStream::kSeekCurrent), 9); // refused, position kept
        // Growing a file also moves its position to the new end, from 9 to 20.
        EXPECT_TRUE(file.SetSize(20));
        EXPECT_EQ(file.Tell(), 20);
    }
    // CREATE_NEW must fail here because the name matches the existing Save.DAT when case is
    // ignored.
    EXPECT_FALSE(cFileStream(Path("save.dat"), FILE_MODE_CREATE_NEW, FILE_ACCESS_WRITE).IsOpen());

    // Data names come with either separator and any letter case.
    std::string other = m_dir.Str() + "\\SAVE.dat";
    cFileStream reader(other);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetSize(), 20);
    std::string text;
    ASSERT_TRUE(ReadString(reader, text));
    EXPECT_EQ(text, "hello");
    std::vector<std::uint8_t> all;
    // ReadAll starts at the beginning although the string read left the position at 9, so all 20
    // bytes arrive.
    EXPECT_TRUE(reader.ReadAll(all));
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(all[9], 0); // growth is zero-filled

    cFileStream truncating(Path("save.dat"), FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
    EXPECT_EQ(truncating.GetSize(), 0);
}

TEST_F(TempFolder, FilesOfMoreThanFourGigabytes)
{
    // 5368709120 bytes, above the 4294967296 that 32 bits can address, so a size or offset cut to
    // 32 bits gives a wrong result below.
    const std::int64_t big = 5LL * 1024 * 1024 * 1024;
    {
        cFileStream file(Path("big.bin"), FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
        // Growing without writing leaves a hole on file systems with sparse files; where that
        // fails, the test is skipped.
        if (!file.SetSize(big)) {
            GTEST_SKIP() << "the temporary folder cannot hold a sparse file of 5 GiB";
        }
        file.Seek(-4, cStream::kSeekEnd);
        ASSERT_TRUE(file.WriteU32(0xCAFEF00D));
    }
    cFileStream file(Path("big.bin"));
    EXPECT_EQ(file.GetSize(), big);
    EXPECT_EQ(file.Seek(-4, cStream::kSeekEnd), big - 4);
    // The window spans the last eight bytes and the value fills its second half, so offset 4 in
    // the window is big - 4 in the file.
    cSubStream tail(file, big - 8, 8);
    EXPECT_EQ(tail.GetSize(), 8);
    tail.Seek(4, cStream::kSeekBegin);
    std::uint32_t value = 0;
    ASSERT_TRUE(tail.ReadU32(value));
    EXPECT_EQ(value, 0xCAFEF00Du);
}

// Entry streams of one archive read on several threads at once; each must see its own window.
TEST_F(TempFolder, SubStreamsOfOneFileReadOnSeveralThreads)
{
    const std::size_t windowSize = 4096;
    const int windows = 8;
    {
        cFileStream file(Path("archive.bin"), FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
        for (int w = 0; w < windows; ++w) {
            // Each block is filled with its own index, so a byte from another window is recognised
            // by its value.
            std::vector<std::uint8_t> block(windowSize, static_cast<std::uint8_t>(w));
            ASSERT_TRUE(file.WriteBytes(block.data(), block.size()));
        }
    }
    cFileStream archive(Path("archive.bin"));
    std::vector<int> wrong(windows, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < windows; ++w) {
        // The index is captured by value because the loop changes it while threads run. The rest
        // is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            cSubStream entry(archive, static_cast<std::int64_t>(w) * windowSize, windowSize);
            for (int round = 0; round < 50; ++round) {
                entry.Seek(0, cStream::kSeekBegin);
                std::uint8_t chunk[512];
                // Read returns 0 at the end of the window, which ends the loop after eight chunks
                // of 512 bytes.
                while (std::size_t got = entry.Read(chunk, sizeof chunk)) {
                    for (std::size_t i = 0; i < got; ++i) {
                        // Each thread adds to its own element, so the vector needs no lock; it
                        // must not be resized while they run.
                        wrong[w] += chunk[i] != w;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(windows, 0));
    // The windows read by offset and never move the archive's shared position, which would
    // otherwise be a race between the threads.
    EXPECT_EQ(archive.Tell(), 0);
}
