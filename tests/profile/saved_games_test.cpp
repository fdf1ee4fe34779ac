// What keeps a player's saved game alive through damaged files: a lost list, a damaged body, killed saves,
// hostile counts and a charge that is not a number.

#include "allocation_probe.h"
#include "profile/profile_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace qd7profile;

class SavedGames : public ProfileFolderTest
{
protected:
    static void Init(cProfileManager& manager) { manager.Init(CreateGameProfile, nullptr, 16); }
    static cGameProfile& Game(cProfileManager& manager, const std::u16string& name)
    {
        return *static_cast<cGameProfile*>(manager.FindProfile(name));
    }
    // Ann's file holds every field, and the list names Ann.
    std::vector<std::uint8_t> SaveAnn()
    {
        cProfileManager manager;
        Init(manager);
        manager.CreateProfile(u"Ann");
        manager.SelectProfile(u"Ann");
        FillEveryField(Game(manager, u"Ann"));
        EXPECT_TRUE(Game(manager, u"Ann").Save());
        return qd7test::ReadBytes(File("65110110.profile"));
    }
};

// The list is lost; the player types the same name again and gets their game back. With a sound list, the old
// rule stands: a new player never inherits a file of the same name.
TEST_F(SavedGames, ADamagedListThenTheSameNameTakesTheSavedGameBack)
{
    const std::vector<std::uint8_t> saved = SaveAnn();
    const std::vector<std::uint8_t> list = ListBytes(16, {u"Ann"}, u"Ann");
    std::vector<std::uint8_t> badMagic = list;
    badMagic[0] = 'X';
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> list;
        bool kept;
    } cases[] = {
        {"cut inside the name", {list.begin(), list.begin() + 14}, true},
        {"a wrong magic", badMagic, true},
        {"a name the list cannot use", ListBytes(16, {u"\x01"}, u""), true},
        {"sound, without Ann", ListBytes(16, {}, u""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File("65110110.profile"), saved);
        WriteBytes(File("profiles.data"), c.list);
        cProfileManager manager;
        testing::internal::CaptureStderr();
        Init(manager);
        ASSERT_EQ(manager.FindProfile(u"Ann"), nullptr);
        ASSERT_TRUE(manager.CreateProfile(u"Ann"));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("was found in") != std::string::npos, c.kept) << log;
        ASSERT_TRUE(manager.SelectProfile(u"Ann"));
        EXPECT_EQ(Game(manager, u"Ann").location, c.kept ? "hall" : "");
        if (c.kept) {
            EXPECT_EQ(BodyOf(Game(manager, u"Ann")), saved);
            EXPECT_EQ(qd7test::ReadBytes(File("65110110.profile")), saved);
        } else {
            EXPECT_FALSE(std::filesystem::exists(File("65110110.profile")));
        }
    }
}

// While the list is unsound, a rename never replaces a file that may be another lost player's game.
TEST_F(SavedGames, ADamagedListNeverLetsARenameReplaceASavedGame)
{
    const std::vector<std::uint8_t> saved = SaveAnn();
    WriteBytes(File("profiles.data"), {'X'});
    cProfileManager manager;
    testing::internal::CaptureStderr();
    Init(manager);
    ASSERT_TRUE(manager.CreateProfile(u"Bo"));
    EXPECT_FALSE(manager.RenameProfile(u"Bo", u"Ann"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not renamed"), std::string::npos);
    EXPECT_EQ(qd7test::ReadBytes(File("65110110.profile")), saved);
    EXPECT_TRUE(manager.RenameProfile(u"Bo", u"Cy"));
}

// A body that lacks its last byte loads as a fresh game; the save that follows moves the damaged file aside first,
// and a second damaged file never replaces the first copy.
TEST_F(SavedGames, ATruncatedBodyIsMovedAsideBeforeASaveWritesOverIt)
{
    const std::vector<std::uint8_t> saved = SaveAnn();
    const std::vector<std::uint8_t> cut(saved.begin(), saved.end() - 1);
    const std::vector<std::uint8_t> cutMore(saved.begin(), saved.end() - 2);
    for (const auto& [bytes, copy] : {std::pair{cut, ".damaged"}, std::pair{cutMore, ".damaged.2"}}) {
        SCOPED_TRACE(copy);
        WriteBytes(File("65110110.profile"), bytes);
        cProfileManager manager;
        testing::internal::CaptureStderr();
        Init(manager);
        cGameProfile& ann = Game(manager, u"Ann");
        EXPECT_EQ(ann.location, "") << "a damaged body starts from the beginning";
        EXPECT_TRUE(ann.KeepsDamagedFile());
        ann.location = "park";
        ASSERT_TRUE(ann.Save());
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string kept = File(std::string("65110110.profile") + copy).string();
        EXPECT_NE(log.find("is kept as '" + kept + "'"), std::string::npos) << log;
        EXPECT_EQ(qd7test::ReadBytes(kept), bytes);
        EXPECT_FALSE(ann.KeepsDamagedFile());
        ASSERT_TRUE(ann.Save());
        EXPECT_FALSE(std::filesystem::exists(File(std::string("65110110.profile") + copy + ".2")))
            << "a sound file is written over as before";
    }
    EXPECT_EQ(qd7test::ReadBytes(File("65110110.profile.damaged")), cut) << "the first copy is never replaced";
}

// The temporary files of killed saves: a dead process's go at the next start, a live process's stay.
TEST_F(SavedGames, TheStartRemovesTheTemporaryFilesOfProcessesNoLongerRunning)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "65110110.profile.tmp" + std::to_string(child);
    const std::string live = "profiles.data.tmp" + std::to_string(::getpid());
    // The process that started this test runs too, and is not this one.
    const std::string liveOther = "qd7.xml.tmp" + std::to_string(::getppid());
    for (const std::string& name : {dead, live, liveOther, std::string("notes.tmp"), std::string("65.profile.tmpx1")}) {
        qd7test::WriteFile(File(name), "partial");
    }
    cProfileManager manager;
    testing::internal::CaptureStderr();
    Init(manager);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(File(dead)));
    EXPECT_NE(log.find("Removed '" + dead + "'"), std::string::npos) << log;
    for (const char* name : {"notes.tmp", "65.profile.tmpx1"}) {
        EXPECT_TRUE(std::filesystem::exists(File(name))) << name;
    }
    for (const std::string& name : {live, liveOther}) {
        EXPECT_TRUE(std::filesystem::exists(File(name))) << name << ": a running process may still rename it";
    }
}

TEST(SavedGameBody, AHintChargeThatIsNotANumberReadsAsEmptyAndTheRestIsHeldToZeroToOne)
{
    const struct
    {
        float stored;
        float read;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {-std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {2.5f, 1.0f},
                 {-0.5f, 0.0f},
                 {0.25f, 0.25f}};
    for (const auto& c : cases) {
        cGameProfile written;
        FillEveryField(written);
        written.hintCharge = c.stored;
        const std::vector<std::uint8_t> bytes = BodyOf(written);
        cMemoryStream body{std::vector<std::uint8_t>(bytes)};
        cGameProfile read;
        ASSERT_TRUE(read.ReadBody(body)) << c.stored;
        EXPECT_EQ(read.hintCharge, c.read) << c.stored;
        EXPECT_EQ(read.music, "track02") << "the fields after it are read as before";
    }
}

// A count that fits the bytes left is still reserved only up to a bound: each list grows as its elements come.
TEST(SavedGameBody, ListsCutAfterTheirCountReserveOnlyABoundedAmount)
{
    constexpr std::uint32_t kClaimed = 200000;
    const std::size_t bound = kMaxReservedElements * std::max(sizeof(sIspyRecord), sizeof(sAimRecord));
    // Inventory, aims and ispy records, each claiming many elements over bytes that end the first one early.
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE(list);
        // An empty location first, then the counts of the lists before the hostile one.
        std::vector<std::uint8_t> hostile;
        qd7test::PutU32(hostile, 0);
        if (list >= 1) {
            qd7test::PutU32(hostile, 0); // inventory
            qd7test::PutU32(hostile, 0); // locations
        }
        if (list == 2) {
            qd7test::PutU32(hostile, 0);          // aims
            qd7test::PutU32(hostile, 0);          // help shown
            qd7test::PutU32(hostile, 0);          // looping sounds
            qd7test::PutU32(hostile, 0);          // cursor items
            hostile.push_back(1);                 // room button
            qd7test::PutU32(hostile, 0x3F800000); // hint charge 1.0
        }
        qd7test::PutU32(hostile, kClaimed);
        hostile.resize(hostile.size() + std::size_t(kClaimed) * 40, 0xFF);
        cMemoryStream body{std::move(hostile)};
        cGameProfile read;
        testing::internal::CaptureStderr();
        cAllocationProbe probe;
        EXPECT_FALSE(read.ReadBody(body));
        const std::size_t largest = probe.Largest();
        testing::internal::GetCapturedStderr();
        EXPECT_LE(largest, bound) << "no vector of the whole count";
    }
}

} // namespace
