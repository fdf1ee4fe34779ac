/*
 * Checks path splitting, UTF-8 conversion, string helpers and file system functions, mostly
 * through tables of inputs and expected results. The text tests touch no files, while the file
 * tests share a fixture that makes a temporary folder and changes into it, so their relative paths
 * land there. Several cases pass backslashes or a different letter case from the name on disk and
 * expect the same file or folder to be reached.
 */
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/text/text.h"

#include "test_support.h"
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The last slash of either kind ends the folder, and the last dot after it starts the extension:
// "a.b\c" has no extension, and "slash.tar.GZ" gives "slash.tar" and "gz". Only the extension is
// lowered. A name that begins with its only dot has an empty base name.
TEST(FileInfo, SplitsPaths)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* folder;
        const char* baseName;
        // Keeps the separator the path was written with. Without a folder it still begins with a
        // backslash, so "readme" gives "\readme" and an empty path gives "\".
        const char* folderAndBaseName;
    };
    const Case cases[] = {
        {"data\\textures\\Stone.PNG", "png", "data\\textures", "Stone", "data\\textures\\Stone"},
        {"readme", "", "", "readme", "\\readme"},
        {"a.b\\c", "", "a.b", "c", "a.b\\c"},
        {"data/sounds/Rain.Ogg", "ogg", "data/sounds", "Rain", "data/sounds/Rain"},
        {"data\\mixed/slash.tar.GZ", "gz", "data\\mixed", "slash.tar", "data\\mixed/slash.tar"},
        {"folder\\.hidden", "hidden", "folder", "", "folder\\"},
        {"trailing.", "", "", "trailing", "\\trailing"},
        {"", "", "", "", "\\"},
    };
    for (const Case& c : cases) {
        cFileInfo info(c.path);
        EXPECT_EQ(info.GetPath(), c.path);
        EXPECT_EQ(info.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(info.GetFolder(), c.folder) << c.path;
        EXPECT_EQ(info.GetBaseName(), c.baseName) << c.path;
        EXPECT_EQ(info.GetFolderAndBaseName(), c.folderAndBaseName) << c.path;
    }
}

// Each input sits in a heap block of exactly its length, so a read past the end trips the address sanitizer.
TEST(Utf8, DecodesOneSequence)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        char16_t unit;
        // Bytes used up by the call. It is 1 for every input that gives 0xFFFD, so a caller can
        // step over one bad byte and try again at the next.
        std::size_t consumed;
    };
    // Worked example: E2 82 AC gives 0x2 << 12, plus 0x02 << 6, plus 0x2C, which is 0x20AC. C3 29
    // gives 0x3 << 6 plus 0x29, which is 0x00E9.
    const Case cases[] = {
        {{0x41}, u'A', 1},
        {{0xC3, 0xA9}, 0x00E9, 2},
        {{0xE2, 0x82, 0xAC}, 0x20AC, 3},
        {{0xED, 0xA0, 0xBD}, 0xD83D, 3},       // a surrogate half, as the encoder writes it
        {{0xC1, 0x81}, 0x0041, 2},             // overlong forms are accepted
        {{0xC3, 0x29}, 0x00E9, 2},             // continuation bytes give their low bits unchecked
        {{0x80}, 0xFFFD, 1},                   // a lone continuation byte
        {{0xF0, 0x9F, 0x98, 0x80}, 0xFFFD, 1}, // four-byte leads are not decoded
        {{0xFF}, 0xFFFD, 1},
        {{0xC3}, 0xFFFD, 1}, // cut short by the end
        {{0xE2, 0x82}, 0xFFFD, 1},
        {{0xE2, 0x00, 0xAC}, 0xFFFD, 1}, // cut short by a zero byte
    };
    for (const Case& c : cases) {
        auto block = std::make_unique<char[]>(c.bytes.size());
        std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
        // No case expects 0, so a decoder that left the unit unwritten would fail.
        char16_t unit = 0;
        // The cast prints the lead byte as a number; streamed as it is, it would come out as a raw
        // character.
        EXPECT_EQ(DecodeUtf8Char(block.get(), c.bytes.size(), unit), c.consumed) << int(c.bytes[0]);
        EXPECT_EQ(unit, c.unit) << int(c.bytes[0]);
    }
}

// Each pair is checked in both directions, so the table can hold only texts that survive the round
// trip. Damaged input loses its bytes to replacements and is checked one way below.
TEST(Utf8, ConvertsTexts)
{
    struct Case
    {
        std::string utf8;
        std::u16string wide;
    };
    // DF BF, E0 A0 80 and EF BF BF are the borders of the two-byte and three-byte forms: 0x7FF,
    // 0x800 and 0xFFFF.
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00e9 \u20ac"},
        {"\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u07ff\u0800\uffff"},
        {"\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"}, // a pair as two three-byte sequences
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.utf8;
        // Old content shows that the call overwrites its target instead of appending, also when
        // the source is empty.
        std::string narrow = "stale";
        WideToUtf8(c.wide, narrow);
        EXPECT_EQ(narrow, c.utf8);
    }
    // Damaged input: one replacement per bad byte, and nothing read beyond the text or its first zero byte.
    EXPECT_EQ(Utf8ToWide("ab\xE2\x82"), u"ab\uFFFD\uFFFD");
    // The lead byte is replaced alone, then each of its three continuation bytes counts as a lone
    // one, which makes four replacements before the "!".
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80!"), u"\uFFFD\uFFFD\uFFFD\uFFFD!");
    // The explicit length keeps the zero byte inside the string. C3 is cut short by it and
    // replaced, then conversion stops there, so "yz" is not converted.
    EXPECT_EQ(Utf8ToWide(std::string("x\xC3\0yz", 5)), u"x\uFFFD");
    std::u16string target = u"stale";
    Utf8ToWideString("", target);
    EXPECT_TRUE(target.empty());
}

// Control bytes such as 0x01 and 0x1F go like blanks, but 0x7F and bytes from 0x80 up stay. A
// comparison on signed char would see 0xC3 as negative, hence below a space, and cut letters
// apart.
TEST(Text, TrimKeepsNonAsciiEnds)
{
    struct Case
    {
        std::string text, trimmed;
    };
    const Case cases[] = {
        {"  name\t\r\n", "name"},
        {" \t \t", ""},
        {"", ""},
        {"a b", "a b"},
        {"\x01\x1F"
         "x"
         "\x7F",
         "x\x7F"},
        {" caf\xC3\xA9 ", "caf\xC3\xA9"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        TrimString(text);
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
}

TEST(Text, ReplaceAllScansOnAfterEachReplacement)
{
    struct Case
    {
        std::string text, what, with, result;
    };
    // In "aab" the match at index 1 becomes "b", leaving "ab"; scanning goes on behind that "b",
    // so the newly formed "ab" is not matched. Starting over after each replacement would never
    // finish for "&" and "&amp;". An empty search text changes nothing.
    const Case cases[] = {
        {"a&b&", "&", "&amp;", "a&amp;b&amp;"}, // the replacement holds the searched text
        {"aaa", "a", "aa", "aaaaaa"},           {"abab", "ab", "", ""},   {"x", "", "y", "x"},
        {"a\nb", "\n", "&#xA;", "a&#xA;b"},     {"aab", "ab", "b", "ab"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.what, c.with);
        EXPECT_EQ(text, c.result) << c.text << " " << c.what;
    }
}

TEST(Text, NumbersAndLookups)
{
    EXPECT_EQ(StringToInt("12abc"), 12);
    EXPECT_EQ(StringToInt("  -7"), -7);
    EXPECT_EQ(StringToInt("x1"), 0);
    // A number too large for int is clamped instead of wrapping.
    EXPECT_EQ(StringToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(ToLower("Data\\Stone.PNG"), "data\\stone.png");

    const std::vector<std::string> names{"a", "b", "a"};
    EXPECT_EQ(FindString(names, "a"), 0);
    EXPECT_EQ(FindString(names, "c"), -1);
    // The searched text is two characters long, so it differs from "a"; a comparison that stopped
    // at the zero byte would wrongly find index 0.
    EXPECT_EQ(FindString(names, std::string("a\0", 2)), -1);
    int x = 0, y = 0;
    // Both ints hold 0, so index 1 for &x proves that addresses are compared, not the values
    // behind them.
    const std::vector<int*> pointers{&y, &x};
    EXPECT_EQ(FindPointer(pointers, &x), 1);
    EXPECT_EQ(FindPointer(pointers, static_cast<const int*>(nullptr)), -1);
}

class FileSystemTest : public ::testing::Test
{
protected:
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the next call looks for it.
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

    qd7test::TempDir m_dir;
    // Must stay below m_dir: its initializer reads m_dir.Path(), and reverse destruction ends it
    // before the folder object goes.
    qd7test::ScopedChdir m_chdir{m_dir.Path()};
    const std::filesystem::path& m_folder = m_dir.Path();
};

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingParent)
{
    std::filesystem::create_directory("a");
    CreateDirectories("a\\b\\c");
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    CreateDirectories("A\\B\\d"); // letter case of existing folders does not matter
    EXPECT_TRUE(std::filesystem::is_directory("a/b/d"));
    CreateDirectories("");
    // Without a wildcard the pattern matches "b" itself, not the "c" and "d" inside. One match
    // also shows that no second folder differing only in case was made there.
    EXPECT_EQ(cFileFinder("a\\b").GetFolderCount(), 1);
}

TEST_F(FileSystemTest, FinderListsFoldersAndFilesByPattern)
{
    std::filesystem::create_directories("profiles/sub_dir");
    Touch("profiles/name_2.txt");
    Touch("profiles/NAME_1.TXT");
    Touch("profiles/name_3.dat");
    Touch("profiles/other.txt");

    // Matching ignores case, so two files fit; name_3.dat fails on its ending and other.txt on its
    // start. NAME_1.TXT comes first although it was created second, and the paths are bare names
    // in their case on disk.
    cFileFinder finder("Profiles\\name_*.txt");
    ASSERT_EQ(finder.GetFileCount(), 2);
    EXPECT_EQ(finder.GetFiles()[0].GetPath(), "NAME_1.TXT");
    EXPECT_EQ(finder.GetFiles()[0].GetExtension(), "txt");
    EXPECT_EQ(finder.GetFiles()[0].GetFolder(), "");
    EXPECT_EQ(finder.GetFiles()[1].GetBaseName(), "name_2");
    EXPECT_EQ(finder.GetFolderCount(), 0);

    // "*.*" does not demand a dot: "sub_dir" matches as well.
    cFileFinder all("profiles/*.*");
    EXPECT_EQ(all.GetFileCount(), 4);
    EXPECT_EQ(all.GetFolders(), std::vector<std::string>{"sub_dir"});

    EXPECT_EQ(cFileFinder("profiles\\other.TXT").GetFileCount(), 1);
    EXPECT_EQ(cFileFinder("profiles\\SUB_DIR").GetFolderCount(), 1);
    EXPECT_EQ(cFileFinder("missing\\*.txt").GetFileCount(), 0);

    // The scan happens on construction and its result is kept, so new.txt is counted only after
    // Rescan().
    cFileFinder snapshot("profiles\\*.txt");
    Touch("profiles/new.txt");
    EXPECT_EQ(snapshot.GetFileCount(), 3);
    snapshot.Rescan();
    EXPECT_EQ(snapshot.GetFileCount(), 4);
}

TEST_F(FileSystemTest, DirectoryStackAndFileMoves)
{
    std::filesystem::create_directories("one/two");
    const std::string start = GetCurrentDir();
    PushCurrentDir("one");
    // Resolved from inside "one", where the first push led, and matched to "two" despite the case.
    PushCurrentDir("TWO");
    EXPECT_EQ(std::filesystem::current_path(), m_folder / "one" / "two");
    PopCurrentDir();
    EXPECT_EQ(GetCurrentDir(), (m_folder / "one").string());
    PopCurrentDir();
    PopCurrentDir(); // more pops than pushes change nothing
    EXPECT_EQ(GetCurrentDir(), start);

    Touch("old.txt");
    // Returns 0 on success and can move a file into another folder. The old name is then gone, so
    // renaming it again gives -1.
    EXPECT_EQ(RenameFile("old.txt", "one\\new.txt"), 0);
    EXPECT_TRUE(std::filesystem::exists("one/new.txt"));
    EXPECT_EQ(RenameFile("old.txt", "again.txt"), -1);
    RemoveFile("one\\NEW.txt");
    EXPECT_FALSE(std::filesystem::exists("one/new.txt"));
    RemoveFile("one\\new.txt"); // missing: silent
}
