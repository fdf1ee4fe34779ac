// Files that end before their XML is complete are loaded as far as they go, with one warning that names the
// file and where it ended.

#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qd7test::ReadFile;
using qd7test::TempDir;
using qd7test::WriteFile;

enum class eLoad
{
    Resource,    // an XML file of a resource group, read on first use (game_config.xml, a scenario)
    Description, // a resource description, read when its group scans the folder (mainmenu.resource)
    File,        // a document read by path (the configuration, qd7.xml)
};

struct sCutCase
{
    const char* file;
    std::string sample; // the whole file in sample/, or "" for an empty file
    std::string upTo;   // the file is cut right after this text; "" keeps it whole
    eLoad load;
    std::string where; // the end the warning gives; "" when none is expected
};

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Loads the file the way the game does; true when the document holds at least one element.
bool Load(const TempDir& dir, const sCutCase& c)
{
    const std::string name = std::filesystem::path(c.file).stem().string();
    if (c.load == eLoad::File) {
        cXmlDocument document;
        return document.Load((dir.Path() / c.file).string()) && document.GetRoot().GetFirstChild() != nullptr;
    }
    cResourceGroup group(dir.Str());
    if (c.load == eLoad::Description) {
        return !group.GetResources().empty() && group.GetResources().front()->GetName() == "mainmenu";
    }
    cResourcePtr<cXmlResource> resource(name);
    return resource && resource->GetDocument().GetRoot().GetFirstChild() != nullptr;
}

} // namespace

TEST(XmlCut, TruncatedFilesWarnOnceWithTheirNameAndEnd)
{
    const std::string data = std::string(QD7_SOURCE_DIR) + "/sample/data/";
    const std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
                               "\t\t<item id=\"log\" value=\"true\"/>\n\t\t<item id=\"music_volume\" value=\"0.5\"/>\n"
                               "\t</config>\n</config>";
    const std::vector<sCutCase> cases = {
        {"game_config.xml", ReadFile(data + "game_config.xml"), "<font name=\"main\" id=\"0\"/>", eLoad::Resource,
         "line 9 (byte 189), inside <fonts>"},
        {"game_config.xml", ReadFile(data + "game_config.xml"), "", eLoad::Resource, ""},
        {"mainmenu.resource", ReadFile(data + "mainmenu.resource"), "<button name=\"options\" model=\"menu_button\"",
         eLoad::Description, "line 11 (byte 540), inside <button>"},
        {"mainmenu.resource", ReadFile(data + "mainmenu.resource"), "", eLoad::Description, ""},
        {"l01_quay.xml", ReadFile(data + "l01_quay.xml"), "<!-- The rope lashes", eLoad::Resource,
         "line 12 (byte 614), inside <hide>"},
        {"l01_quay.xml", ReadFile(data + "l01_quay.xml"), "", eLoad::Resource, ""},
        {"l01_quay.xml", "", "", eLoad::Resource, "line 1 (byte 0), before any element"},
        {"qd7.xml", config, "<item id=\"log\" value=\"true\"/>", eLoad::File, "line 4 (byte 89), inside <config>"},
        {"qd7.xml", config, "", eLoad::File, ""},
        // The writer ends a file with the top element's last ">" and no line feed.
        {"qd7.xml", "<config><config><item id=\"a\" value=\"1\"/></config></config>", "", eLoad::File, ""},
    };
    for (const sCutCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cut after '" + c.upTo + "'");
        std::string bytes = c.sample;
        if (!c.upTo.empty()) {
            const std::size_t at = bytes.find(c.upTo);
            ASSERT_NE(at, std::string::npos);
            bytes.resize(at + c.upTo.size());
        }
        TempDir dir;
        WriteFile(dir.Path() / c.file, bytes);
        testing::internal::CaptureStderr();
        const bool loaded = Load(dir, c);
        const std::string log = testing::internal::GetCapturedStderr();
        // What the file holds up to its end is used.
        EXPECT_EQ(loaded, !bytes.empty());
        if (c.where.empty()) {
            EXPECT_EQ(Count(log, "cut short"), 0U) << log;
            continue;
        }
        EXPECT_EQ(Count(log, "cut short"), 1U) << log;
        EXPECT_EQ(Count(log, c.file), 1U) << log;
        EXPECT_NE(log.find(c.where), std::string::npos) << log;
    }
}

TEST(XmlCut, EverySampleXmlFileIsComplete)
{
    int files = 0;
    for (const char* folder : {"/sample/data", "/sample/localization"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QD7_SOURCE_DIR) + folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".xml" && extension != ".resource") {
                continue;
            }
            SCOPED_TRACE(entry.path().string());
            const std::string bytes = ReadFile(entry.path());
            cXmlDocument document;
            ASSERT_TRUE(document.LoadFromBytes(bytes.data(), bytes.size())) << document.GetError();
            EXPECT_EQ(document.GetCutAt(), "");
            ++files;
        }
    }
    EXPECT_GT(files, 10);
}
