// "qd7 -pack" writes the sample game's groups as archives, and the game runs on them as on its folders.

#include "e2e_support.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/kinds/resource_kinds.h"

#include <gtest/gtest.h>

#include <map>

namespace {
using namespace qd7e2e;

// Maps each resource's name to its type, so that a folder and its archive compare equal whatever
// order they list their resources in. A name listed twice keeps the type that comes last.
std::map<std::string, std::string> KindsOf(const std::string& path)
{
    std::map<std::string, std::string> kinds;
    const cResourceGroup group(path);
    for (cResource* resource : group.GetResources()) {
        kinds[resource->GetName()] = resource->GetType();
    }
    return kinds;
}

TEST(PackOption, TheGamePacksItsGroupsAndRunsOnTheArchives)
{
    // The groups are also opened in this process, by KindsOf, and a registration made in the
    // spawned game would not reach it.
    RegisterResourceKinds();
    for (const bool compress : {false, true}) {
        const std::string option = compress ? "-pack -compress" : "-pack";
        qd7test::TempDir copy;
        // A real copy, not links as in RunSampleGame, because packing writes its archives and log
        // beside the groups and would otherwise write into the checkout.
        std::filesystem::copy(std::filesystem::path(QD7_SOURCE_DIR) / "sample", copy.Path(),
                              std::filesystem::copy_options::recursive);
        // Logs of games run by hand in the checkout are not part of the sample.
        for (const auto& entry : std::filesystem::directory_iterator(copy.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("qd7_") && name.ends_with(".txt")) {
                std::filesystem::remove(entry.path());
            }
        }
        std::vector<std::string> command = {QD7_EXECUTABLE, "-pack"};
        if (compress) {
            command.emplace_back("-compress");
        }
        ASSERT_EQ(WaitExit(Spawn(copy.Path(), command)), 0) << option;
        const std::string log = qd7test::ReadFile(copy.Path() / "qd7_0.txt");
        // Packing returns at once: no main loop, no sound report.
        EXPECT_EQ(log.find("wasn't used"), std::string::npos) << log;

        qd7test::TempDir packed;
        for (const char* group : {"data", "localization"}) {
            const std::filesystem::path archive = copy.Path() / (std::string("my_") + group);
            ASSERT_TRUE(cResourceGroup(archive.string()).IsArchive()) << option << " " << group;
            EXPECT_EQ(KindsOf(archive.string()), KindsOf((copy.Path() / group).string())) << option << " " << group;
            // The archive takes the plain name of its group, my_data becoming data, so it stands
            // where the game looks for the folder. No unpacked group is copied along that could
            // stand in for it.
            std::filesystem::copy_file(archive, packed.Path() / group);
        }
        const std::string stored = qd7test::ReadFile(copy.Path() / "my_data");
        // Ogg pages begin with the bytes OggS, so they can be read in an archive that stores its
        // sounds as they are and should vanish once compressed. Each round therefore expects the
        // opposite answer: found with -pack, absent with -compress.
        EXPECT_EQ(stored.find("OggS") != std::string::npos, !compress) << option;

        ExpectSampleGameRuns(packed);
    }
}

TEST(PackOption, AFailedPackIsReportedAsFailure)
{
    qd7test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    std::filesystem::create_directories(dir.Path() / "my_data"); // a folder where the archive should go
    EXPECT_NE(WaitExit(Spawn(dir.Path(), {QD7_EXECUTABLE, "-pack"})), 0);
    // The exit code alone could come from a game that failed for another reason; the log line ties
    // it to this group.
    EXPECT_NE(qd7test::ReadFile(dir.Path() / "qd7_0.txt").find("Cannot pack the group 'data'"), std::string::npos);
}
} // namespace
