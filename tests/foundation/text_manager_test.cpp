/*
 * Checks how localized texts get from XML or binary form into a tree of chapter, section and
 * phrase, and how keys find them there. Most XML tests write a small file into a temporary folder,
 * open a resource group over it, hand the resource to the text manager and query keys. The manager
 * is a singleton and keeps its texts from one load to the next, so tests use chapter names of
 * their own where they could collide. The resource tests work on a tree directly and also feed in
 * truncated data.
 */
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using qd7test::TempDir;
using qd7test::WriteFile;

// The source directory is a macro that the build must define as a string literal.
const std::string kLocalization = std::string(QD7_SOURCE_DIR) + "/sample/localization";

// Wraps the given chapters in the outer groups that lead to the "texts" group.
std::string Texts(const std::string& sections)
{
    return "<?xml version=\"1.0\"?><any><group><group name=\"texts\">" + sections + "</group></group></any>";
}

// A text file as an xml resource named name, loaded into the manager.
void LoadTextFile(const TempDir& dir, const std::string& name, const std::string& xml)
{
    WriteFile(dir.Path() / (name + ".xml"), xml);
    // The group has to exist before the handle below looks the name up. It is gone when the
    // function returns, so the manager must keep the texts themselves and not refer to the
    // resource.
    cResourceGroup group(dir.Str());
    cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>(name));
}

TEST(TextManagerTest, KeysSplitIntoChapterSectionAndPhrase)
{
    TempDir dir;
    LoadTextFile(dir, "keys",
                 Texts("<group name=\"default\"><group name=\"default\"><phrase name=\"title\" text=\"T\"/></group>"
                       "<group name=\"menu\"><phrase name=\"title\" text=\"MT\"/></group>"
                       "<group name=\"main\"><phrase name=\"menu\" text=\"MM\"/></group>"
                       "<group name=\"\"><phrase name=\"lead\" text=\"L\"/></group></group>"
                       "<group name=\"main\"><group name=\"menu\"><phrase name=\"title\" text=\"MMT\"/></group></group>"
                       "<group name=\"a\\b\"><group name=\"c\"><phrase name=\"d\" text=\"ABCD\"/></group></group>"));
    // The last part of a key is the phrase, the one before it the section, and everything earlier
    // the chapter, with "default" for parts left out. So "main\\menu" finds phrase "menu" in
    // section "main", not the chapter "main", and "a\\b\\c\\d" has the chapter "a\\b".
    const struct
    {
        const char* key;
        const char16_t* text;
    } cases[] = {
        {"title", u"T"},         {"menu\\title", u"MT"}, {"main\\menu", u"MM"}, {"main\\menu\\title", u"MMT"},
        {"a\\b\\c\\d", u"ABCD"}, {"\\lead", u"L"}, // an empty section name, not "default"
        {"\\title", u""},                          // so the default section is not found this way
        {"menu\\absent", u""},                     // absent phrase
        {"nowhere\\title", u""}                    // absent section
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cTextManager::Instance().GetText(c.key), c.text) << c.key;
    }
}

TEST(TextManagerTest, LaterFilesReplacePhrasesAndTextsKeepTheirLineBreaks)
{
    TempDir dir;
    LoadTextFile(dir, "first",
                 Texts("<group name=\"merge\"><group name=\"s\"><phrase name=\"kept\" text=\"one\"/>"
                       "<phrase name=\"replaced\" text=\"old\"/></group></group>"));
    LoadTextFile(dir, "second",
                 Texts("<group name=\"merge\"><group name=\"s\"><phrase name=\"replaced\" text=\"new\"/>"
                       "<group><phrase name=\"nested\" text=\"a\\nb\"/></group>"
                       "<phrase text=\"no name\"/><phrase name=\"no_text\"/><other name=\"x\" text=\"y\"/>"
                       "</group></group><group name=\"merge\"><group><phrase name=\"p\" text=\"q\"/></group></group>"));
    // An unnamed group inside a section adds no level, but directly under a chapter it is the
    // section "default". A missing name or text attribute becomes "def", and elements other than
    // phrases are skipped. The characters backslash and n in the file become a line break.
    cTextManager& texts = cTextManager::Instance();
    EXPECT_EQ(texts.GetText("merge\\s\\kept"), u"one");
    EXPECT_EQ(texts.GetText("merge\\s\\replaced"), u"new");
    EXPECT_EQ(texts.GetText("merge\\s\\nested"), u"a\nb");
    EXPECT_EQ(texts.GetText("merge\\s\\def"), u"no name");
    EXPECT_EQ(texts.GetText("merge\\s\\no_text"), u"def");
    EXPECT_EQ(texts.GetText("merge\\s\\x"), u"");
    EXPECT_EQ(texts.GetText("merge\\default\\p"), u"q");
}

TEST(TextManagerTest, DeeplyNestedGroupsAreReadInDocumentOrder)
{
    // Deep enough to overflow the stack of a recursive walk, in a Release build as under the sanitizers.
    const int depth = 40000;
    std::string nested;
    for (int i = 0; i < depth; ++i) {
        nested += "<group>";
    }
    // "twice" appears here at the bottom and again after the nested groups close. The later one
    // wins only if the walk follows document order, so a walk that postponed the nested groups
    // would end with "first".
    nested += "<phrase name=\"deep\" text=\"bottom\"/><phrase name=\"twice\" text=\"first\"/>";
    for (int i = 0; i < depth; ++i) {
        nested += "</group>";
    }
    TempDir dir;
    LoadTextFile(dir, "deep",
                 Texts("<group name=\"deep\"><group name=\"s\">" + nested +
                       "<phrase name=\"twice\" text=\"second\"/></group></group>"));
    cTextManager& texts = cTextManager::Instance();
    EXPECT_EQ(texts.GetText("deep\\s\\deep"), u"bottom");
    EXPECT_EQ(texts.GetText("deep\\s\\twice"), u"second");
}

TEST(TextManagerTest, SampleLocalizationLoads)
{
    cTextManager& texts = cTextManager::Instance(); // registers the kind before the group is read
    cResourceGroup group(kLocalization);
    texts.LoadTexts(cResourcePtr<cXmlResource>("texts"));
    texts.LoadTexts(cResourcePtr<cXmlResource>("menu_texts"));
    EXPECT_EQ(texts.GetText("game_title"), u"The Lamplighter's Errand");
    EXPECT_EQ(texts.GetText("message\\quit_question"),
              u"Do you really want to leave the harbour?\nThe boats are still out.");
    // The full three-part key names the default chapter that shorter keys imply.
    EXPECT_EQ(texts.GetText("default\\inventory\\key"), u"The keeper's brass key");

    // This text is loaded through a handle and read from its own tree, without going through the
    // manager's keys.
    cResourcePtr<cTextResource> credits("credits");
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->GetTree().at("credits").at("roles").at("thanks"),
              u"With thanks to every keeper\nwho kept a light burning.");
}

TEST(TextResourceTest, BinaryFormRoundTripsAndRefusesEveryCut)
{
    cTextTree tree;
    tree["default"]["menu"]["title"] = u"Menu \u00e9\u4e2d";
    tree["default"]["menu"]["empty"] = u"";
    tree["chapter"]["section"]["line"] = u"a\nb";
    // Creates a section without phrases, which the binary form must keep for the trees to compare
    // equal.
    tree["chapter"]["other"];
    cMemoryStream stream;
    ASSERT_TRUE(WriteTextTree(stream, tree));
    stream.Seek(0, cStream::kSeekBegin);
    cTextTree back;
    ASSERT_TRUE(ReadTextTree(stream, back));
    EXPECT_EQ(back, tree);

    const cMemoryStream whole(stream);
    // Tries each prefix from 0 bytes to one short of the whole, so the cut falls inside counts as
    // well as inside text.
    for (std::int64_t size = 0; size < whole.GetSize(); ++size) {
        cMemoryStream cut(whole);
        cut.SetSize(size);
        cut.Seek(0, cStream::kSeekBegin);
        cTextTree partial;
        // Old content shows that a failed read clears the output and leaves neither stale nor
        // half-read entries.
        partial["stale"]["stale"]["stale"] = u"x";
        EXPECT_FALSE(ReadTextTree(cut, partial)) << size;
        EXPECT_TRUE(partial.empty()) << size;
    }
}

TEST(TextResourceTest, ArchiveEntryLoadsItsTreeAndDamageIsReported)
{
    cTextTree tree;
    tree["c"]["s"]["p"] = u"text";
    cMemoryStream bytes;
    WriteTextTree(bytes, tree);
    cTextManager::Instance();
    // The stream still stands at its end after writing, and a copy keeps that position, so Load
    // must read from the start by itself.
    cTextResource fromArchive("t", cResourceSource(new cMemoryStream(bytes), ""));
    EXPECT_TRUE(fromArchive.Load());
    EXPECT_EQ(fromArchive.GetTree(), tree);

    cMemoryStream damaged(bytes);
    // Dropping the last byte damages the final text while the data before it stays intact, so the
    // load has to discard what it already read.
    damaged.SetSize(bytes.GetSize() - 1);
    cTextResource broken("broken", cResourceSource(new cMemoryStream(damaged), ""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(broken.Load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken"), std::string::npos);
    EXPECT_TRUE(broken.GetTree().empty());
}

} // namespace
