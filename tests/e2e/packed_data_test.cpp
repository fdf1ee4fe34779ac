// The packer writes the sample game's groups as archives that the game runs on, and its listing tells an
// intact archive from a damaged one by its exit code.

#include "e2e_support.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/kinds/resource_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {
using namespace qd7e2e;

const std::filesystem::path kSample = std::filesystem::path(QD7_SOURCE_DIR) / "sample";

// Runs the packer as a child process from the temp directory, so relative names such as "good"
// land there. The log is read only after the exit, when the listing is complete, and the next call
// reuses its path.
int RunPack(const qd7test::TempDir& dir, const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<std::string> command = {QD7_PACK};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::filesystem::path log = dir.Path() / "pack_output.txt";
    const int code = WaitExit(Spawn(dir.Path(), command, log));
    if (output != nullptr) {
        *output = qd7test::ReadFile(log);
    }
    return code;
}

// Name → type of every resource of the group.
std::map<std::string, std::string> Kinds(const cResourceGroup& group)
{
    // Keyed by name, so two groups compare equal whatever order they list their resources in; of
    // two resources sharing a name, the later one's type stays.
    std::map<std::string, std::string> kinds;
    for (cResource* resource : group.GetResources()) {
        kinds[resource->GetName()] = resource->GetType();
    }
    return kinds;
}

TEST(PackedData, SampleGameRunsOnItsPackedGroupsAndFindsEveryResource)
{
    // The groups below are built in this process while the packer runs in its own, so the kinds
    // are registered here first.
    RegisterResourceKinds();
    qd7test::TempDir dir;
    for (const char* group : {"data", "localization"}) {
        const std::string folder = (kSample / group).string();
        ASSERT_EQ(RunPack(dir, {"write", folder, group, "default"}), 0) << group;
        // The archive holds each asset under the kind the game gives the folder's file.
        const cResourceGroup fromFolder(folder);
        const cResourceGroup fromArchive((dir.Path() / group).string());
        // Without this check, two groups both read as folders would also agree on their kinds.
        ASSERT_TRUE(fromArchive.IsArchive()) << group;
        EXPECT_EQ(Kinds(fromArchive), Kinds(fromFolder)) << group;
        EXPECT_EQ(RunPack(dir, {"list", group}), 0) << group;
    }
    // A fixed expectation, since the comparison above would also pass if both sides gave the same
    // wrong type; at() throws when the name is absent.
    EXPECT_EQ(Kinds(cResourceGroup((dir.Path() / "data").string())).at("track00menu"), "sound");

    ExpectSampleGameRuns(dir);
}

TEST(PackedData, ListingFailsOnEverySkippedOrUnreadableRecord)
{
    qd7test::TempDir dir;
    ASSERT_EQ(RunPack(dir, {"write", (kSample / "data").string(), "good", "default"}), 0);
    const std::string good = qd7test::ReadFile(dir.Path() / "good");
    std::uint32_t headerSize = 0;
    std::memcpy(&headerSize, good.data() + 12, 4);
    // With a header of 100 bytes the directory starts at 116, its records at 120 and the second
    // record, 20 bytes on, at 140.
    const std::size_t directory = 16 + headerSize;
    std::uint32_t firstOffset = 0;
    std::memcpy(&firstOffset, good.data() + directory + 4, 4);

    std::string pastTheEnd = good;
    // The size becomes 4294967295; added to an offset of 200 in 32 bits it would wrap round to
    // 199, which looks like it is inside the file.
    std::memset(&pastTheEnd[directory + 4 + 4], 0xFF, 4); // the first record's size
    std::string badName = good;
    std::memset(&badName[directory + 4 + 12], 0x7F, 4); // the first record's name index
    std::string badBlock = good;
    for (std::size_t i = 0; i < 16; ++i) {
        // Inverting changes each of the 16 bytes whatever it held, and the directory stays intact,
        // so only reading the block can fail.
        badBlock[firstOffset + 4 + i] = static_cast<char>(~badBlock[firstOffset + 4 + i]); // inside the zlib data
    }
    std::string badMagic = good;
    badMagic[0] = 'X';
    // Each case damages one thing in a fresh copy. The short directory keeps two whole records and
    // 7 bytes of the third.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a block past the end", pastTheEnd, "record 0 is damaged and skipped"},
        {"a name index outside the list", badName, "record 0 is damaged and skipped"},
        {"a directory cut short", good.substr(0, directory + 4 + 20 * 2 + 7), "the directory is cut short"},
        {"a block that does not decompress", badBlock, "cannot be read"},
        {"a wrong magic", badMagic, "is not an archive"},
        {"an empty file", "", "is not an archive"},
    };
    std::string output;
    // The intact archive must list with 0 first, or a packer that fails on everything would pass
    // the cases below.
    EXPECT_EQ(RunPack(dir, {"list", "good"}, &output), 0) << output;
    for (const auto& c : cases) {
        qd7test::WriteFile(dir.Path() / "damaged", c.bytes);
        EXPECT_NE(RunPack(dir, {"list", "damaged"}, &output), 0) << c.what << "\n" << output;
        // The message shows that the listing failed for this damage and not for some other reason.
        EXPECT_NE(output.find(c.says), std::string::npos) << c.what << "\n" << output;
    }
    EXPECT_NE(RunPack(dir, {"list", "missing"}), 0);
}
} // namespace
