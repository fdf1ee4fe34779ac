/*
 * Tests how the configuration store finds its folder, loads and saves its XML file and binds
 * values to variables. Each test gets a store whose user folder lies in a temporary folder, writes
 * a qd7.xml there when it needs one, calls Load and then checks values or the exact text that Save
 * leaves.
 */
#include "engine/foundation/config/config.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using qd7test::ReadFile;
using qd7test::TempDir;
using qd7test::WriteFile;

// A store whose user folder is a fresh temporary folder.
class ConfigFile : public ::testing::Test
{
protected:
    ConfigFile()
    {
        ::setenv("XDG_DATA_HOME", m_dir.Str().c_str(), 1);
        // Created after XDG_DATA_HOME is set, so the store can't settle on the real user folder.
        // The path below it is made of the default company name and the short name, which
        // therefore must be set before Load.
        m_config = std::make_unique<cConfig>();
        m_config->SetValue("short_name", "qd7");
        m_folder = m_dir.Path() / "Pellwick's games" / "qd7";
    }
    void WriteConfig(const std::string& text)
    {
        // Load creates the folder itself, but the file has to be there before Load runs.
        std::filesystem::create_directories(m_folder);
        WriteFile(m_folder / "qd7.xml", text);
    }
    TempDir m_dir;
    std::unique_ptr<cConfig> m_config;
    std::filesystem::path m_folder;
};

TEST_F(ConfigFile, DefaultsAndTheEngineFolder)
{
    EXPECT_EQ(m_config->GetValue("company name"), "Pellwick's games");
    EXPECT_EQ(m_config->GetValue("music_volume"), "1.0");
    EXPECT_EQ(m_config->GetValue("log"), "true");
    EXPECT_EQ(m_config->GetValue("pack_files_directory"), "Data");
    EXPECT_EQ(m_config->GetValue("never_set"), "");
    // Asking for an unknown key adds it to the properties as an empty value.
    EXPECT_TRUE(m_config->GetProperties().Contains("never_set"));

    m_config->Load();
    EXPECT_TRUE(std::filesystem::is_directory(m_folder));
    EXPECT_EQ(m_config->GetValue("engine_directory"), m_folder.string());
    EXPECT_EQ(m_config->GetValue("log_directory"), m_folder.string());
    EXPECT_EQ(m_config->FilePath(), (m_folder / "qd7.xml").string());
}

TEST_F(ConfigFile, LoadTable)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* musicVolume;
    };
    // An expected "1.0" means that the default stood and the file gave nothing. Items count only
    // inside the inner element, and a syntax error discards even the item read before it.
    const Case cases[] = {
        {"inner config", "<config><config><item id=\"music_volume\" value=\"0.5\"/></config></config>", "0.5"},
        {"any tag names", "<settings><config><x id=\"music_volume\" value=\"0.25\"/></config></settings>", "0.25"},
        {"items under the top element", "<config><item id=\"music_volume\" value=\"0.5\"/></config>", "1.0"},
        {"later duplicate wins",
         "<config><config><item id=\"music_volume\" value=\"0.5\"/><item id=\"music_volume\" value=\"0.75\"/>"
         "</config></config>",
         "0.75"},
        {"item without id or value is skipped",
         "<config><config><item value=\"0.1\"/><item id=\"music_volume\"/><item id=\"music_volume\" value=\"0.3\"/>"
         "</config></config>",
         "0.3"},
        {"syntax error", "<config><config><item id=\"music_volume\" value=\"0.5\"/></wrong></config>", "1.0"},
        {"empty file", "", "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case; otherwise the 0.3 of one case would still be there when the empty
        // file is loaded.
        m_config = std::make_unique<cConfig>();
        m_config->SetValue("short_name", "qd7");
        WriteConfig(c.file);
        m_config->Load();
        EXPECT_EQ(m_config->GetValue("music_volume"), c.musicVolume);
    }
}

TEST_F(ConfigFile, AValueReadBeforeBindingFlowsIntoTheMember)
{
    WriteConfig("<config><config><item id=\"music_volume\" value=\"0.5\"/></config></config>");
    m_config->Load();
    float volume = 1.0F;
    // Binding first copies the held text into the variable. From then on the variable is the
    // value: 0.25F reads back as "0.250000", and SetValue writes through to it.
    m_config->GetProperties().BindProperty("music_volume", &volume);
    EXPECT_FLOAT_EQ(volume, 0.5F);
    volume = 0.25F;
    EXPECT_EQ(m_config->GetValue("music_volume"), "0.250000");
    m_config->SetValue("music_volume", "0.75");
    EXPECT_FLOAT_EQ(volume, 0.75F);
}

TEST_F(ConfigFile, SaveWritesTheItemsReadWithTheirCurrentValuesAndThePersistedKeys)
{
    m_config->Load();
    ASSERT_TRUE(m_config->Save());
    EXPECT_EQ(ReadFile(m_folder / "qd7.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config/>\n</config>")
        << "the defaults are not written";

    // Saved are the items that were read, in file order, then the keys set with the persist flag.
    // The doubled music_volume is written once, at its first place, with the current 0.25;
    // video.window is set twice and keeps the last "0"; not_persisted has neither reason to be
    // saved.
    WriteConfig("<config><config><item id=\"music_volume\" value=\"0.5\"/><item id=\"log\" value=\"false\"/>"
                "<item id=\"music_volume\" value=\"0.6\"/></config></config>");
    m_config = std::make_unique<cConfig>();
    m_config->SetValue("short_name", "qd7");
    m_config->Load();
    m_config->SetValue("music_volume", "0.25");
    m_config->Set("video.window", true, "1");
    m_config->Set("video.window", true, "0");
    m_config->SetValue("not_persisted", "x");
    ASSERT_TRUE(m_config->Save());
    EXPECT_EQ(ReadFile(m_folder / "qd7.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
              "\t\t<item id=\"music_volume\" value=\"0.25\"/>\n\t\t<item id=\"log\" value=\"false\"/>\n"
              "\t\t<item id=\"video.window\" value=\"0\"/>\n\t</config>\n</config>");
    // Lists the folder to show that Save leaves no other file behind.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"qd7.xml"}) << "written through a temporary file renamed over it";
}
} // namespace
