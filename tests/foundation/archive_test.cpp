/*
 * Tests the compression methods and the packed archives built on them. The first tests send blocks
 * straight through the archivers; the ArchiveTest fixture loads a small folder as a resource
 * group, packs it into memory, reads the bytes back as a second group and compares the two by
 * name, type and data. Damage is made by changing the packed bytes at known offsets, and write
 * trouble by a stream subclass. Messages are checked by capturing stderr around the calls that log
 * them.
 */
#include "engine/foundation/io/archiver.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/io/zlib_archiver.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/font_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

namespace {

using qd7test::TempDir;
using qd7test::WriteFile;

cMemoryStream MemoryOf(const std::string& bytes)
{
    return cMemoryStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string TextOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
}

// The same seed gives the same bytes on every run. Random bytes hardly compress, which is what the
// choice of method in CompressionModes turns on.
std::string Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// 20000 + 10 + 20000 = 40010 bytes that compress very well.
const std::string kRepetitive = std::string(20000, 'a') + "lighthouse" + std::string(20000, 'b');

TEST(ArchiverTest, CompressionModes)
{
    // The last column is the method the archiver must report. Only the smallest mode gives up on
    // zlib when it doesn't pay: 3000 bytes of noise are "Zlib" by default but "" (stored) there.
    // An unknown mode such as 7 stores, and empty input in the default mode is still a zlib block.
    const struct
    {
        int mode;
        std::string input;
        const char* method;
    } cases[] = {
        {COMPRESSION_DEFAULT, kRepetitive, "Zlib"},  {COMPRESSION_DEFAULT, Noise(3000, 1), "Zlib"},
        {COMPRESSION_SMALLEST, kRepetitive, "Zlib"}, {COMPRESSION_SMALLEST, Noise(3000, 2), ""},
        {COMPRESSION_STORED, kRepetitive, ""},       {7, kRepetitive, ""},
        {COMPRESSION_DEFAULT, "", "Zlib"},
    };
    cArchiver& archiver = cArchiver::Instance();
    for (const auto& c : cases) {
        cMemoryStream input = MemoryOf(c.input);
        cMemoryStream packed;
        // Starts as a name no method has, because "" is a valid answer and an untouched string
        // would pass for it.
        std::string method = "unset";
        ASSERT_TRUE(archiver.Compress(input, packed, c.mode, method));
        EXPECT_EQ(method, c.method) << c.mode << " " << c.input.size();
        EXPECT_EQ(TextOf(input), c.input); // the input is left as it was
        if (method.empty()) {
            EXPECT_EQ(TextOf(packed), c.input);
        }
        cMemoryStream plain;
        // Uncompress has to start at the block's first byte.
        packed.Seek(0, cStream::kSeekBegin);
        EXPECT_TRUE(archiver.Uncompress(packed, plain, method));
        EXPECT_EQ(TextOf(plain), c.input);
    }
    std::vector<std::string> names;
    archiver.GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Zlib"}));

    cMemoryStream input = MemoryOf("abc");
    cMemoryStream out;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(archiver.Uncompress(input, out, "Lzma"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("archiver method not found "), std::string::npos);
}

TEST(ArchiverTest, DamagedZlibBlocksAreRefused)
{
    cZlibArchiver zlib;
    cMemoryStream input = MemoryOf(kRepetitive);
    cMemoryStream good;
    ASSERT_TRUE(zlib.Compress(input, good));
    const std::string block = TextOf(good);
    // A block begins with its unpacked size in four bytes, lowest first: 40010 is 0x9C4A, so they
    // are 4A 9C 00 00. This returns the good block with another size declared in front of the same
    // stream.
    auto withPrefix = [&block](std::uint32_t declared) {
        std::string bytes = block;
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>(declared >> (8 * i));
        }
        return bytes;
    };
    // The declared size must match exactly: 40009 and 40011 are both refused although the stream
    // itself is intact.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than its prefix", block.substr(0, 3)},
        {"prefix only", block.substr(0, 4)},
        {"declares 4 GiB", withPrefix(0xFFFFFFFFu)},
        {"declares one byte less", withPrefix(static_cast<std::uint32_t>(kRepetitive.size() - 1))},
        {"declares one byte more", withPrefix(static_cast<std::uint32_t>(kRepetitive.size() + 1))},
        {"cut stream", block.substr(0, block.size() - 5)},
        {"not a zlib stream", withPrefix(10).substr(0, 4) + "garbage data"},
    };
    for (const auto& c : cases) {
        cMemoryStream damaged = MemoryOf(c.bytes);
        cMemoryStream out;
        EXPECT_FALSE(zlib.Uncompress(damaged, out)) << c.what;
        // Nothing of a refused block may reach the caller, even when part of it could be unpacked
        // before the error showed.
        EXPECT_EQ(out.GetSize(), 0) << c.what;
    }
}

// Holds a folder of five files that load as five resources; the tests below rely on that count.
// Resources are named after their files without the extension, as in "empty" for empty.dat.
class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text manager has to exist before the folder with the text resource is scanned below.
        cTextManager::Instance();
        WriteFile(m_dir.Path() / "readme.txt", kRepetitive);
        WriteFile(m_dir.Path() / "noise.bin", Noise(5000, 3));
        WriteFile(m_dir.Path() / "empty.dat", "");
        WriteFile(m_dir.Path() / "config.xml", "<config><item id=\"a\" value=\"1\"/></config>");
        WriteFile(m_dir.Path() / "credits.resource",
                  "<r><resource name=\"credits\" type=\"text_resource\"><chapter name=\"c\"><section name=\"s\">"
                  "<phrase name=\"p\" text=\"line\\nbreak\"/></section></chapter></resource></r>");
        m_folder = std::make_unique<cResourceGroup>(m_dir.Str());
    }

    std::string Pack(int mode)
    {
        cMemoryStream out;
        // EXPECT, since the ASSERT macros can't be used in a function that returns a value.
        EXPECT_TRUE(m_folder->WritePack(out, mode));
        return TextOf(out);
    }

    // Every resource's type and data, by name.
    static std::map<std::string, std::pair<std::string, std::string>> Contents(const cResourceGroup& group)
    {
        // Sorted by name, so comparing two groups ignores the order in which they list their
        // resources.
        std::map<std::string, std::pair<std::string, std::string>> contents;
        for (cResource* resource : group.GetResources()) {
            cMemoryStream data;
            // The result isn't checked, as this also runs over damaged archives, where some data
            // can't be read.
            resource->WriteData(data);
            contents[resource->GetName()] = {resource->GetType(), TextOf(data)};
        }
        return contents;
    }

    // Opens packed bytes as a group that owns its stream. The name "test" is what the log messages
    // looked for below begin with.
    static std::unique_ptr<cResourceGroup> Read(const std::string& bytes)
    {
        return std::make_unique<cResourceGroup>("test", std::make_unique<cMemoryStream>(MemoryOf(bytes)));
    }

    TempDir m_dir;
    // Declared after m_dir and so destroyed before it, while the temporary folder's object still
    // lives.
    std::unique_ptr<cResourceGroup> m_folder;
};

TEST_F(ArchiveTest, WrittenArchivesReadBackWithTheSameNamesTypesAndBytes)
{
    const auto expected = Contents(*m_folder);
    ASSERT_EQ(expected.size(), 5u);
    for (int mode : {COMPRESSION_DEFAULT, COMPRESSION_STORED}) {
        auto archive = Read(Pack(mode));
        EXPECT_EQ(Contents(*archive), expected) << mode;
        for (cResource* resource : archive->GetResources()) {
            // An empty file is stored as an empty block, which reads back as the empty file.
            const bool packed = mode == COMPRESSION_DEFAULT && resource->GetName() != "empty";
            EXPECT_EQ(resource->GetSource().GetMethod(), packed ? "Zlib" : "") << resource->GetName();
            cMemoryStream data;
            EXPECT_TRUE(resource->GetSource().ReadAll(data)) << resource->GetName();
        }
    }
    // Written to a file and added as a group by name.
    WriteFile(m_dir.Path() / "packed", Pack(COMPRESSION_DEFAULT));
    // The constructor that took a folder in SetUp is given a file here and must read it as an
    // archive.
    cResourceGroup fromFile((m_dir.Path() / "packed").string());
    EXPECT_EQ(Contents(fromFile), expected);
}

TEST_F(ArchiveTest, DamagedArchivesAreRefusedOrLoseOnlyTheirBadRecords)
{
    const std::string good = Pack(COMPRESSION_DEFAULT);
    testing::internal::CaptureStderr();
    std::string badMagic = good;
    badMagic[0] = 'X';
    EXPECT_TRUE(Read(badMagic)->GetResources().empty());
    EXPECT_TRUE(Read("")->GetResources().empty());
    // A flipped byte inside the compressed header fails its checksum, which refuses the whole group.
    std::string badHeader = good;
    // The compressed header starts at offset 16, so offset 20 is within it.
    badHeader[20] ^= 0x55;
    EXPECT_TRUE(Read(badHeader)->GetResources().empty());
    // A record whose block would end past the file is skipped; the others load.
    std::uint32_t headerSize = 0;
    // The header's packed length sits at offset 12, read in the machine's own byte order.
    std::memcpy(&headerSize, good.data() + 12, 4);
    std::string badRecord = good;
    // The first record's size field comes eight bytes after the header: with a header of 100 bytes
    // it is at 16 + 100 + 4 + 4 = 124. These offsets must follow any change of the archive layout.
    const std::size_t firstSizeField = 16 + headerSize + 4 + 4;
    // Makes the size 4294967295, far past the end of the file, so one of the five records is lost.
    std::memset(&badRecord[firstSizeField], 0xFF, 4);
    EXPECT_EQ(Read(badRecord)->GetResources().size(), 4u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("test is not an archive"), std::string::npos) << log;
    EXPECT_NE(log.find("header cannot be decompressed"), std::string::npos) << log;
    EXPECT_NE(log.find("record 0 is damaged and skipped"), std::string::npos) << log;

    // Every cut and every flipped byte: no crash, no read outside the archive, no more entries than written.
    testing::internal::CaptureStderr();
    for (std::size_t size = 0; size < good.size(); size += 7) {
        auto archive = Read(good.substr(0, size));
        // A cut archive must lose at least one entry, while a flipped byte may leave all five,
        // hence the looser check in the next loop.
        EXPECT_LT(archive->GetResources().size(), 5u) << size;
        // Reads all the data too, since a bad offset or size may only do harm when the block is
        // fetched.
        Contents(*archive);
    }
    // Every byte of the header and the directory, then a sample of the data blocks.
    for (std::size_t i = 0; i < good.size(); i += i < 400 ? 1 : 11) {
        std::string flipped = good;
        // The flipped bit moves with the position: byte 10 has bit 2 changed, a mask of 4.
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        auto archive = Read(flipped);
        EXPECT_LE(archive->GetResources().size(), 5u) << i;
        Contents(*archive);
    }
    // Ends the capture and drops the many expected messages; googletest allows only one stderr
    // capture at a time.
    testing::internal::GetCapturedStderr();
}

TEST_F(ArchiveTest, ResourcesWithoutDataGetEmptyBlocksAndOnlyReadErrorsFailThePack)
{
    // Description elements of kind "xml" and of a kind nobody registered make resources without bytes.
    WriteFile(m_dir.Path() / "more.resource",
              "<r><resource name=\"bare_xml\" type=\"xml\"/><resource name=\"odd\" type=\"unknown_kind\"/></r>");
    WriteFile(m_dir.Path() / "late.txt", "read at packing time");
    // A new group, because m_folder was scanned in SetUp before these two files existed.
    cResourceGroup folder(m_dir.Str());
    for (int mode : {COMPRESSION_DEFAULT, COMPRESSION_STORED, COMPRESSION_SMALLEST}) {
        cMemoryStream out;
        ASSERT_TRUE(folder.WritePack(out, mode)) << mode;
        auto archive = Read(TextOf(out));
        EXPECT_EQ(Contents(*archive), Contents(folder)) << mode;
        // Method and stored size of the two resources without data. Comparing whole maps also
        // fails if either is missing from the archive.
        std::map<std::string, std::pair<std::string, std::int64_t>> bare;
        for (cResource* resource : archive->GetResources()) {
            if (resource->GetName() == "bare_xml" || resource->GetName() == "odd") {
                bare[resource->GetName()] = {resource->GetSource().GetMethod(), resource->GetSource().GetSize()};
            }
        }
        const std::map<std::string, std::pair<std::string, std::int64_t>> expected = {{"bare_xml", {"", 0}},
                                                                                      {"odd", {"", 0}}};
        EXPECT_EQ(bare, expected) << mode;
    }
    // A file that vanished after the scan is a real read error, and that fails the pack.
    std::filesystem::remove(m_dir.Path() / "late.txt");
    testing::internal::CaptureStderr();
    cMemoryStream out;
    EXPECT_FALSE(folder.WritePack(out, COMPRESSION_STORED));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the data of late cannot be read"), std::string::npos) << log;
}

TEST_F(ArchiveTest, SampleGroupsRoundTrip)
{
    // The sample data describes a font; its kind writes the compiled form, as the game's packs hold it.
    RegisterFontResource();
    for (const char* folder : {"data", "localization"}) {
        cResourceGroup sample(std::string(QD7_SOURCE_DIR) + "/sample/" + folder);
        // An empty group would round-trip trivially and prove nothing, for instance with a wrong
        // source folder.
        ASSERT_FALSE(sample.GetResources().empty()) << folder;
        cMemoryStream out;
        ASSERT_TRUE(sample.WritePack(out, COMPRESSION_DEFAULT));
        auto archive = Read(TextOf(out));
        EXPECT_EQ(Contents(*archive), Contents(sample)) << folder;
    }
}

// A memory stream that fails its writes past a limit, or reports its positions moved by a bias (as if it
// were already 4 GiB long).
class cTroubleStream : public cMemoryStream
{
public:
    cTroubleStream(std::int64_t writeLimit, std::int64_t bias) : m_writeLimit(writeLimit), m_bias(bias) {}
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        // Asks the base class, so the limit counts the bytes really written and the bias plays no
        // part.
        const std::int64_t position = cMemoryStream::Seek(0, kSeekCurrent);
        // A write that would cross the limit stores nothing at all: with a limit of 3, four bytes
        // at position 0 give 4 > 3 and return 0. Ending exactly at the limit is allowed.
        if (position + static_cast<std::int64_t>(count) > m_writeLimit) {
            return 0;
        }
        return cMemoryStream::Write(buffer, count);
    }
    std::int64_t Seek(std::int64_t offset, int origin) override
    {
        // Positions given out have the bias added, so absolute ones coming back have it removed,
        // and a round trip lands on the same byte. With a bias of 0xFFFFF000, real position 0 is
        // reported as 4294963200, and seeking there returns to 0. Offsets below the bias are
        // clamped to 0.
        return cMemoryStream::Seek(origin == kSeekBegin ? std::max<std::int64_t>(0, offset - m_bias) : offset, origin) +
               m_bias;
    }

private:
    std::int64_t m_writeLimit;
    std::int64_t m_bias;
};

TEST_F(ArchiveTest, WriteErrorsAndOffsetsPastFourGigabytesFailThePack)
{
    // The exact length of the stored pack. As a limit it lets everything through, and one less
    // fails only at the end.
    const std::int64_t size = static_cast<std::int64_t>(Pack(COMPRESSION_STORED).size());
    testing::internal::CaptureStderr();
    for (std::int64_t limit : {std::int64_t(0), std::int64_t(3), std::int64_t(40), size / 2, size - 1}) {
        cTroubleStream failing(limit, 0);
        EXPECT_FALSE(m_folder->WritePack(failing, COMPRESSION_STORED)) << limit;
    }
    // The bias leaves 4096 bytes below 4 GiB, and readme.txt alone takes 40010 when stored, so
    // offsets must overflow 32 bits. The write limit isn't what stops this pack.
    cTroubleStream huge(size, 0xFFFFF000);
    EXPECT_FALSE(m_folder->WritePack(huge, COMPRESSION_STORED));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot be written"), std::string::npos) << log;
    EXPECT_NE(log.find("would pass 4 GiB"), std::string::npos) << log;
    // The counterpart: the same limit without a bias succeeds, so the failures above came from the
    // trouble put in.
    cTroubleStream fits(size, 0);
    EXPECT_TRUE(m_folder->WritePack(fits, COMPRESSION_STORED));
}

} // namespace
