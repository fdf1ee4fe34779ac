/*
 * Writes small folder trees into temporary directories, lets cResourceGroup scan them, and checks
 * which resources come out, with which names, kinds and bytes. A file's extension selects its
 * kind, so the picture kind is registered before the first scan. Problems met on the way are
 * expected as messages on stderr while the rest of the folder is still registered. The last test
 * goes through the manager, which finds groups by name.
 */
#include "engine/foundation/resources/data_resource.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qd7test::TempDir;
using qd7test::WriteFile;

// A stand-in for a kind of another subsystem, mapped to the extension "png".
class cPictureResource : public cResource
{
public:
    cPictureResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}
    // Succeeds without looking at the source, so the test files can hold plain words instead of
    // picture data.
    bool Load() override { return true; }
    bool Unload() override { return true; }
    // Passes this as the derived type, which puts the object in the registry that
    // GetRegistry<cPictureResource>() returns.
    void Register() override { RegisterTyped(this); }
    void Unregister() override { UnregisterTyped(this); }
    std::string GetType() const override { return "picture"; }
};

// Paths are relative to dir. Parent folders are made first because writing a file does not create
// them. The map hands the files over sorted by path, not in the order they are listed.
void WriteTree(const TempDir& dir, const std::map<std::string, std::string>& files)
{
    for (const auto& [path, bytes] : files) {
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        WriteFile(dir.Path() / path, bytes);
    }
}

// Reads from the resource's source, not from loaded content, so it also works for pictures, which
// keep none. The explicit size preserves zero bytes.
std::string Bytes(cResource* resource)
{
    cMemoryStream data;
    resource->GetSource().ReadAll(data);
    return std::string(reinterpret_cast<const char*>(data.GetData()), static_cast<std::size_t>(data.GetSize()));
}

TEST(ResourceGroupTest, FolderScanTable)
{
    cResourceManager& manager = cResourceManager::Instance();
    // Both registrations must come before the group is built, because its constructor already
    // scans the folder.
    manager.RegisterType("picture", &CreateResourceOf<cPictureResource>);
    manager.RegisterExtension("png", "picture");
    cTextManager::Instance();

    TempDir dir;
    // Names lose their last extension and are lowered: "Foo.PNG" becomes "foo", "a.b.png" becomes
    // "a.b". Folders named exactly ".svn" are skipped at any depth, but ".SVN" is scanned. A
    // .resource file registers its listed entries instead of itself; one that cannot be parsed or
    // lists none becomes plain data under its own name.
    WriteTree(dir,
              {
                  {"Foo.PNG", "foo"},
                  {"a.b.png", "ab"},
                  {"notes", "plain"},
                  {"hero.png", "top"},
                  {"chars/hero.png", "below"},
                  {"a/twin.png", "first sibling"},
                  {"b/twin.png", "second sibling"},
                  {".svn/hidden.png", "x"},
                  {"chars/.svn/deep.png", "x"},
                  {"chars/.SVN/kept.png", "kept"},
                  {"three.resource", "<r><resource name=\"one\" type=\"xml\"/><resource name=\"two\" type=\"data\"/>"
                                     "<resource name=\"three_texts\" type=\"text_resource\"/><other/></r>"},
                  {"none.resource", "<r><other/></r>"},
                  {"broken.resource", "<r><resource name=\"x\" type=\"xml\"></r>"},
                  {"partial.resource",
                   "<r><resource type=\"xml\"/><resource name=\"untyped\"/><resource name=\"ok\" type=\"xml\"/></r>"},
              });
    // The capture has to enclose the constructor, as the messages are written during the scan.
    testing::internal::CaptureStderr();
    cResourceGroup group(dir.Str());
    const std::string log = testing::internal::GetCapturedStderr();

    // Keyed by name, so two files called "twin.png" would share one entry. Which file won is
    // settled by comparing bytes further down.
    std::map<std::string, std::string> registered;
    for (cResource* resource : group.GetResources()) {
        registered[resource->GetName()] = resource->GetType();
    }
    const std::map<std::string, std::string> expected = {
        {"foo", "picture"},  {"a.b", "picture"},  {"notes", "data"},
        {"hero", "picture"}, {"twin", "picture"}, {"kept", "picture"},
        {"one", "xml"},      {"two", "data"},     {"three_texts", "text_resource"},
        {"none", "data"},    {"broken", "data"},  {"ok", "xml"},
    };
    EXPECT_EQ(registered, expected);

    // The file directly in the folder wins over the one below it; between siblings the later one wins.
    EXPECT_EQ(Bytes(cResourceManager::GetRegistry<cPictureResource>().at("hero")), "top");
    EXPECT_EQ(Bytes(cResourceManager::GetRegistry<cPictureResource>().at("twin")), "second sibling");
    EXPECT_EQ(Bytes(cResourceManager::GetRegistry<cDataResource>().at("notes")), "plain");
    cResourcePtr<cDataResource> notes("notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->GetStream().GetSize(), 5);

    EXPECT_NE(log.find("broken"), std::string::npos) << log;
    EXPECT_NE(log.find("resource element without name skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("resource element without type skipped"), std::string::npos) << log;
}

TEST(ResourceGroupTest, AFolderLinkedBackAboveItselfEndsAtTheDepthBound)
{
    TempDir dir;
    WriteTree(dir, {{"top/a.txt", "a"}});
    // The link target is taken relative to the folder holding the link, so "top/loop" leads to the
    // parent of "top" and the path top/loop/top/loop never ends by itself.
    std::filesystem::create_directory_symlink("..", dir.Path() / "top" / "loop");
    testing::internal::CaptureStderr();
    cResourceGroup group((dir.Path() / "top").string());
    const std::string log = testing::internal::GetCapturedStderr();
    // Reaching the bound cuts off only that branch; files found before it stay registered.
    EXPECT_FALSE(group.GetResources().empty());
    EXPECT_NE(log.find("folders deep and skipped"), std::string::npos) << log;
}

TEST(ResourceGroupTest, ManagerAddsAGroupOnceAndMissingNamesGiveEmptyGroups)
{
    TempDir dir;
    WriteTree(dir, {{"grp/once.xml", "<a/>"}});
    // The groups are given by relative name, so the current directory must be the one that holds
    // "grp".
    qd7test::ScopedChdir chdir(dir.Path());
    cResourceManager& manager = cResourceManager::Instance();
    manager.AddGroup("grp");
    manager.AddGroup("grp");
    manager.AddGroup("no_such_group");
    ASSERT_NE(manager.GetGroup("grp"), nullptr);
    // Still one resource after two calls with the same name, so the second added nothing to the
    // group.
    EXPECT_EQ(manager.GetGroup("grp")->GetResources().size(), 1u);
    // A missing folder still yields a group, so callers get an empty list here and not a null
    // pointer.
    ASSERT_NE(manager.GetGroup("no_such_group"), nullptr);
    EXPECT_TRUE(manager.GetGroup("no_such_group")->GetResources().empty());
    cResourcePtr<cXmlResource> once("once");
    ASSERT_TRUE(once);
    // The root name "a" comes from the file's text, which shows that the document was parsed by
    // the time the pointer is used.
    EXPECT_EQ(once->GetDocument().GetRoot().GetName(), "a");
}

} // namespace
