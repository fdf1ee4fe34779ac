/*
 * Exercises file access on a real temporary folder whose names mix upper and lower case: path
 * resolving, listing, pattern search and atomic rewriting. The fixture builds the folder before
 * each test; the tests then ask for entries in other case and with backslashes, and expect the
 * names as stored on disk. Wildcard matching works on plain strings, so its test does without the
 * fixture.
 */
#include "engine/platform/fs.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = platform::fs;

class FsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder + "/Data/Textures");
        std::ofstream(m_folder + "/Data/Textures/Stone.PNG") << "png";
    }

    qd7test::TempDir m_dir;
    // Initialised from m_dir and so declared after it, since members are initialised in order of
    // declaration.
    std::string m_folder = m_dir.Str();
};

TEST_F(FsTest, ResolvesDataNamesIgnoringCaseAndSeparators)
{
    const std::string real = m_folder + "/Data/Textures/Stone.PNG";
    struct Case
    {
        std::string asked, resolved;
    };
    const Case cases[] = {
        {m_folder + "\\data\\textures\\stone.png", real},
        {m_folder + "/DATA/textures\\STONE.png", real},
        {real, real},
        // Parts that match nothing stay as asked, below the resolved folder.
        {m_folder + "\\data\\textures\\new.png", m_folder + "/Data/Textures/new.png"},
        {m_folder + "\\data\\missing\\Stone.png", m_folder + "/Data/missing/Stone.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::ResolvePath(c.asked), c.resolved) << c.asked;
    }
    EXPECT_TRUE(fs::IsFile(m_folder + "\\DATA\\TEXTURES\\STONE.PNG"));
    EXPECT_TRUE(fs::IsDirectory(m_folder + "\\data"));
    fs::File file;
    ASSERT_TRUE(file.Open(m_folder + "\\data\\textures\\stone.png", fs::eOpenMode::OpenExisting, false));
    EXPECT_EQ(file.Size(), 3);
}

TEST_F(FsTest, ListsAndFindsInSortedOrder)
{
    for (const char* name : {"b.txt", "A.txt", "c.TXT", "a.dat"}) {
        std::ofstream(m_folder + "/Data/" + name) << name;
    }
    // The order is by byte value, so capitals come before small letters: "Textures" sorts ahead of
    // "a.dat".
    EXPECT_EQ(fs::ListDirectory(m_folder + "\\data"),
              (std::vector<std::string>{"A.txt", "Textures", "a.dat", "b.txt", "c.TXT"}));
    std::vector<std::string> found;
    // The extension is matched without regard to case, so "c.TXT" is found too.
    for (const fs::sDirEntry& entry : fs::FindEntries(m_folder + "\\data\\*.txt")) {
        found.push_back(entry.name);
        EXPECT_FALSE(entry.isDirectory);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"A.txt", "b.txt", "c.TXT"}));
    // Without a wildcard the search returns the folder itself as one entry, not what is inside it.
    auto textures = fs::FindEntries(m_folder + "/data/textures");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_TRUE(textures[0].isDirectory);
}

TEST(Wildcard, MatchesLikeTheDataExpects)
{
    struct Case
    {
        const char *pattern, *name;
        bool matches;
    };
    // Two rows differ from shell patterns: "*.*" also matches a name without a dot, and brackets
    // are ordinary characters, not a set.
    const Case cases[] = {
        {"*.txt", "a.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"name_*.txt", "name_.txt", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*.*", "noext", true},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxaxxbc", false},
        {"[ab]", "[AB]", true},
        {"", "", true},
        {"*", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST_F(FsTest, AtomicRewriteReplacesTheFileAndLeavesNoTemporary)
{
    const std::string target = m_folder + "/Data/profiles.data";
    ASSERT_TRUE(fs::WriteFileAtomic(target, "first", 5));
    // The second write must land on the existing file despite the different case; otherwise a
    // case-sensitive file system would list two files below.
    ASSERT_TRUE(fs::WriteFileAtomic(m_folder + "\\DATA\\Profiles.DATA", "second!", 7));
    EXPECT_EQ(qd7test::ReadFile(target), "second!");
    EXPECT_EQ(fs::ListDirectory(m_folder + "/Data"), (std::vector<std::string>{"Textures", "profiles.data"}));
    // A missing parent folder is not created; the write fails.
    EXPECT_FALSE(fs::WriteFileAtomic(m_folder + "/no/such/folder/file", "x", 1));
}
