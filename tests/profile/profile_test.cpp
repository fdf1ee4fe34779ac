// The list of players, their file names, selection, renaming, removal, the version wipe and safe saving.

#include "engine/foundation/text/text.h"
#include "profile/profile_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace qd7profile;

// These tests drive cProfileManager and cGameProfile against a temporary engine folder, checking
// both the selection in memory and the exact files left on disk. Most create players through a
// manager, select, rename or remove them, and compare "profiles.data" with bytes built by
// ListBytes. The damage and version tests go the other way: they write the files first and then
// call Init, which reads the list. A second manager on the same folder stands for the next start
// of the program. The last test saves in a child process that is stopped part-way.
class Profiles : public ProfileFolderTest
{
protected:
    // 16 is the list version the manager then accepts, so the sound lists here are built with
    // ListBytes(16, ...).
    void Init(cProfileManager& manager) { manager.Init(CreateGameProfile, nullptr, 16); }
    // The name must be in the list, because the result of FindProfile is dereferenced unchecked.
    // The cast relies on Init having passed CreateGameProfile as the maker of profiles.
    cGameProfile& Game(cProfileManager& manager, const std::u16string& name)
    {
        return *static_cast<cGameProfile*>(manager.FindProfile(name));
    }
};

TEST(ProfileNames, FileNamesAreTheDecimalUtf8BytesAndControlCharactersAreRefused)
{
    const struct
    {
        std::u16string name;
        // Each UTF-8 byte is written in decimal with nothing between: A is 65 and n is 110, so
        // "Ann" gives 65110110. The one letter U+00EB takes two bytes, 195 and 171. An empty name
        // gives an empty file name and still counts as valid.
        const char* file;
    } cases[] = {{u"Ann", "65110110"}, {u"Bo", "66111"}, {u"\u00eb", "195171"}, {u"", ""}, {u"a b", "973298"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileFileName(c.name), c.file) << ToUtf8(c.name);
        EXPECT_TRUE(IsValidProfileName(c.name));
    }
    // A tab twice would share "99" with the letter c.
    EXPECT_EQ(ProfileFileName(u"\t\t"), ProfileFileName(u"c"));
    // With bytes below 32 refused, the digits can be split in one way only: 32 to 99 have two
    // digits and start with 3 to 9, while 100 to 255 have three and start with 1 or 2. Two
    // different valid names therefore cannot share a file.
    EXPECT_FALSE(IsValidProfileName(u"\t\t"));
    EXPECT_FALSE(IsValidProfileName(u"a\nb"));
}

TEST_F(Profiles, CreatingWritesTheListInNameOrderAndDropsAStaleFile)
{
    // This is the file name "Ann" maps to. If it survived creation, the new player would begin
    // with someone else's progress.
    qd7test::WriteFile(File("65110110.profile"), "stale progress");
    cProfileManager manager;
    Init(manager);
    EXPECT_TRUE(manager.CreateProfile(u"Ann"));
    EXPECT_TRUE(manager.CreateProfile(u"Bob"));
    EXPECT_TRUE(manager.CreateProfile(u"Al"));
    // A name already in the list and a name with a control character are both refused, and neither
    // may show up in the list checked below.
    EXPECT_FALSE(manager.CreateProfile(u"Ann"));
    EXPECT_FALSE(manager.CreateProfile(u"tab\there"));
    EXPECT_FALSE(std::filesystem::exists(File("65110110.profile")));
    // "Al" was created last but comes first, since l sorts before n. The selected name is empty
    // because creating a player does not select it.
    EXPECT_EQ(qd7test::ReadBytes(File("profiles.data")), ListBytes(16, {u"Al", u"Ann", u"Bob"}, u""));
    EXPECT_EQ(GetCurrentProfile(), nullptr);

    std::vector<std::u16string> names;
    EXPECT_TRUE(manager.GetNames(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Al", u"Ann", u"Bob"}));
}

TEST_F(Profiles, SelectingSavesThePlayerBeingLeftThenLoadsTheChosenOne)
{
    {
        cProfileManager manager;
        Init(manager);
        manager.CreateProfile(u"A");
        manager.CreateProfile(u"B");
        ASSERT_TRUE(manager.SelectProfile(u"A"));
        EXPECT_EQ(GetCurrentGameProfile(), &Game(manager, u"A"));
        // The change exists in memory only. Nothing here calls Save, so 65.profile can come only
        // from selecting B.
        Game(manager, u"A").location = "hall";
        ASSERT_TRUE(manager.SelectProfile(u"B"));
        EXPECT_EQ(GetCurrentProfileName(), u"B");
        EXPECT_EQ(GetCurrentGameProfile(), &Game(manager, u"B"));
        EXPECT_TRUE(std::filesystem::exists(File("65.profile")));
        // Selecting a player without a file does not create one; B's would appear when B is left
        // or saved.
        EXPECT_FALSE(std::filesystem::exists(File("66.profile")));

        // Selecting the current player saves nothing, but the list is written again.
        std::filesystem::remove(File("profiles.data"));
        // The edit makes B differ from what is on disk, yet selecting B again must not write it.
        Game(manager, u"B").location = "park";
        EXPECT_TRUE(manager.SelectProfile(u"B"));
        EXPECT_FALSE(std::filesystem::exists(File("66.profile")));
        EXPECT_TRUE(std::filesystem::exists(File("profiles.data")));
        EXPECT_FALSE(manager.SelectProfile(u"nobody"));
        // The flag belongs to the manager: it survives a change of player but is off again in the
        // next manager.
        manager.cheatMode = true;
        EXPECT_TRUE(manager.SelectProfile(u"A"));
        EXPECT_TRUE(manager.cheatMode);
    }
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentGameProfile(), nullptr);

    // The next start selects the last player and reads its file.
    cProfileManager manager;
    Init(manager);
    EXPECT_FALSE(manager.cheatMode);
    EXPECT_EQ(GetCurrentProfileName(), u"A");
    EXPECT_EQ(Game(manager, u"A").location, "hall");
    // B's file holds "park" by now, written when A was selected again, so an empty location shows
    // that Init did not read it.
    EXPECT_EQ(Game(manager, u"B").location, ""); // read only when selected
}

TEST_F(Profiles, RenamingMovesTheFileAndFailsWhenTheMoveFails)
{
    cProfileManager manager;
    Init(manager);
    manager.CreateProfile(u"Ann");
    manager.CreateProfile(u"Cy");
    manager.SelectProfile(u"Ann");
    Game(manager, u"Ann").location = "hall";
    // The rename needs an existing file to move; selecting Ann alone would not have made one.
    ASSERT_TRUE(Game(manager, u"Ann").Save());
    // A rename needs a free new name and a known old one; these two calls break one condition
    // each.
    EXPECT_FALSE(manager.RenameProfile(u"Ann", u"Cy"));
    EXPECT_FALSE(manager.RenameProfile(u"Nobody", u"Dee"));
    ASSERT_TRUE(manager.RenameProfile(u"Ann", u"Bo"));
    EXPECT_FALSE(std::filesystem::exists(File("65110110.profile")));
    EXPECT_TRUE(std::filesystem::exists(File("66111.profile")));
    EXPECT_EQ(GetCurrentProfileName(), u"Bo");
    // The selected name stored in the list has to follow the rename, or the next start would look
    // for a player "Ann" that is gone.
    EXPECT_EQ(qd7test::ReadBytes(File("profiles.data")), ListBytes(16, {u"Bo", u"Cy"}, u"Bo"));

    // A folder in the way of the new file: the move fails, and so does the rename.
    std::filesystem::create_directories(File("68101101.profile") / "inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.RenameProfile(u"Bo", u"Dee"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot move"), std::string::npos);
    // After the failed move the list and the disk must still agree on the old name, otherwise Bo
    // would lose the saved game.
    EXPECT_NE(manager.FindProfile(u"Bo"), nullptr);
    EXPECT_EQ(manager.FindProfile(u"Dee"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(File("66111.profile")));
}

TEST_F(Profiles, RemovingTheCurrentPlayerLeavesNoneAndItIsNotSavedAgain)
{
    cProfileManager manager;
    Init(manager);
    manager.CreateProfile(u"A");
    manager.CreateProfile(u"B");
    manager.SelectProfile(u"A");
    // Gives A a file, so that its deletion can be seen.
    Game(manager, u"A").Save();
    EXPECT_TRUE(manager.RemoveProfile(u"A"));
    EXPECT_FALSE(manager.RemoveProfile(u"A"));
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentGameProfile(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File("65.profile")));
    // Selecting a player saves the one being left. If the manager still held the removed A, this
    // call would bring 65.profile back.
    manager.SelectProfile(u"B");
    EXPECT_FALSE(std::filesystem::exists(File("65.profile")));
    EXPECT_EQ(qd7test::ReadBytes(File("profiles.data")), ListBytes(16, {u"B"}, u"B"));
}

// Another version (one flipped bit is enough) moves the list and every ".profile" file into a folder of their own;
// a second time finds that folder taken and uses the next name.
TEST_F(Profiles, AnotherVersionMovesTheListAndEveryProfileFileIntoAFolderOfTheirOwn)
{
    // Flipping bit 16 gives 16 + 65536 = 65552, the number in the folder names below.
    const std::vector<std::uint8_t> list = ListBytes(16 ^ 0x10000, {u"A"}, u"A");
    for (const char* folder : {"profiles_version_65552", "profiles_version_65552.2"}) {
        SCOPED_TRACE(folder);
        WriteBytes(File("profiles.data"), list);
        qd7test::WriteFile(File("65.profile"), "old");
        // No listed player has this file, so moving it shows that the files are found by their
        // extension and not through the list.
        qd7test::WriteFile(File("999.profile"), "unlisted");
        qd7test::WriteFile(File("notes.txt"), "kept");
        cProfileManager manager;
        testing::internal::CaptureStderr();
        Init(manager);
        const std::string log = testing::internal::GetCapturedStderr();
        // The three are the list, 65.profile and 999.profile; notes.txt has another extension and
        // is not counted.
        EXPECT_NE(log.find(std::string("3 files are moved to '") + File(folder).string()), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(File("profiles.data")));
        EXPECT_FALSE(std::filesystem::exists(File("65.profile")));
        EXPECT_EQ(qd7test::ReadBytes(File(folder) / "profiles.data"), list);
        EXPECT_EQ(qd7test::ReadFile(File(folder) / "65.profile"), "old");
        EXPECT_EQ(qd7test::ReadFile(File(folder) / "999.profile"), "unlisted");
        EXPECT_TRUE(std::filesystem::exists(File("notes.txt")));
        std::vector<std::u16string> names;
        // GetNames returns false here, where the manager has no players left.
        EXPECT_FALSE(manager.GetNames(names));
        EXPECT_EQ(GetCurrentProfile(), nullptr);
    }
    EXPECT_EQ(qd7test::ReadFile(File("profiles_version_65552") / "65.profile"), "old") << "the first copy stays";
}

TEST_F(Profiles, ADamagedListLoadsWhatItCanAndNeverCrashes)
{
    // The list takes 30 bytes: 12 for magic, version and count, then 6 for each of A, B and the
    // selected B (a 4-byte length and one 2-byte unit). Cutting at 22 keeps the second name's
    // length but not its letter; dropping the last 6 removes the selected name whole.
    const std::vector<std::uint8_t> good = ListBytes(16, {u"A", u"B"}, u"B");
    std::vector<std::uint8_t> hugeCount = ListBytes(16, {}, u"");
    // Bytes 8 to 11 hold the count, which becomes 0x7fffffff with the low byte first. No names
    // follow, so the reader must not trust it for its loop or its memory.
    hugeCount[8] = 0xff, hugeCount[9] = 0xff, hugeCount[10] = 0xff, hugeCount[11] = 0x7f;
    std::vector<std::uint8_t> hugeName = good;
    // The first name's length starts at byte 12 and becomes 0x00ffffff units, far more than the
    // bytes left.
    hugeName[12] = 0xff, hugeName[13] = 0xff, hugeName[14] = 0xff;
    std::vector<std::uint8_t> badMagic = good;
    badMagic[0] = 'X';
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::u16string> names;
        // A selected name counts only if it is among the names that were loaded: "Z" is dropped,
        // while "A" stays selected even though a bad name beside it was skipped.
        std::u16string current;
    } cases[] = {
        {"intact", good, {u"A", u"B"}, u"B"},
        {"a wrong magic", badMagic, {}, u""},
        {"empty", {}, {}, u""},
        {"a huge count", hugeCount, {}, u""},
        {"a huge name length", hugeName, {}, u""},
        {"cut inside the second name", {good.begin(), good.begin() + 22}, {u"A"}, u""},
        {"cut before the current name", {good.begin(), good.end() - 6}, {u"A", u"B"}, u""},
        {"a current name not in the list", ListBytes(16, {u"A"}, u"Z"), {u"A"}, u""},
        {"a control character", ListBytes(16, {u"A", u"\x01"}, u"A"), {u"A"}, u"A"},
    };
    for (const auto& c : cases) {
        WriteBytes(File("profiles.data"), c.bytes);
        cProfileManager manager;
        testing::internal::CaptureStderr();
        Init(manager);
        // Ends the capture to keep the log out of the test output; its text is not checked.
        testing::internal::GetCapturedStderr();
        std::vector<std::u16string> names;
        manager.GetNames(names);
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(GetCurrentProfileName(), c.current) << c.what;
        EXPECT_EQ(qd7test::ReadBytes(File("profiles.data")), c.bytes) << c.what; // left alone
    }
}

TEST_F(Profiles, ADamagedSavedGameIsKeptUntilThePlayerSavesAgain)
{
    cProfileManager manager;
    Init(manager);
    manager.CreateProfile(u"A");
    manager.CreateProfile(u"B");
    // The length says 5 but only "ha" follows, so the location is cut short. The explicit size of
    // 6 is needed because the zero bytes would otherwise end the string.
    qd7test::WriteFile(File("65.profile"), std::string("\x05\x00\x00\x00ha", 6));
    testing::internal::CaptureStderr();
    manager.SelectProfile(u"A");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_EQ(Game(manager, u"A").location, "");
    manager.SelectProfile(u"B"); // leaving A does not write over its file
    EXPECT_EQ(qd7test::ReadFile(File("65.profile")).size(), 6u);
    manager.SelectProfile(u"A");
    // An explicit Save is the player's own wish and may replace the damaged file, unlike the save
    // on leaving.
    EXPECT_TRUE(Game(manager, u"A").Save());
    EXPECT_GT(qd7test::ReadFile(File("65.profile")).size(), 6u);
}

// Runs the save in a child process whose file size limit the new file exceeds.
int SaveWithFileSizeLimit(cGameProfile& profile, rlim_t limit, bool dieOnTheLimit)
{
    // The limit is lowered in a child because it holds for a whole process and would break later
    // writes of the test program.
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it runs no destructors or exit handlers and cannot clean
    // up the parent's temporary folder.
    if (pid == 0) {
        ::signal(SIGXFSZ, dieOnTheLimit ? SIG_DFL : SIG_IGN);
        // Past the limit the system sends SIGXFSZ. Its default action kills the child in
        // mid-write; when ignored, the write fails with an error that Save can report.
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(profile.Save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Adding 128 keeps a death by signal apart from the exit codes 0 (saved) and 1 (save failed).
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(Profiles, ASaveThatFailsOrIsInterruptedKeepsTheOldFile)
{
    cGameProfile profile;
    profile.SetName(u"A");
    profile.location = "hall";
    ASSERT_TRUE(profile.Save());
    const std::string old = qd7test::ReadFile(File("65.profile"));
    // The filled profile needs more than the 16 bytes allowed below.
    FillEveryField(profile);

    // A full disk: the write fails, the save says so and the old file stays.
    EXPECT_EQ(SaveWithFileSizeLimit(profile, 16, false), 1);
    EXPECT_EQ(qd7test::ReadFile(File("65.profile")), old);
    // The program dies part-way through the write, before the rename.
    EXPECT_EQ(SaveWithFileSizeLimit(profile, 16, true), 128 + SIGXFSZ);
    EXPECT_EQ(qd7test::ReadFile(File("65.profile")), old);

    // A second object shows what is on disk and not what the first still holds in memory.
    cGameProfile reread;
    reread.SetName(u"A");
    reread.Load();
    EXPECT_EQ(reread.location, "hall");
    EXPECT_TRUE(profile.Save());
    reread.Load();
    // The location is "hall" in both saves, so the music is what tells the new file from the old
    // one.
    EXPECT_EQ(reread.music, "track02");
}
} // namespace
