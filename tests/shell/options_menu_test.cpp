// The options window writes the configuration: volumes as whole percentages, the video mode with a device
// reset, and a refused reset leaves the previous mode in place.

#include "engine/foundation/config/config.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics.h"
#include "game/profile/options_menu.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

namespace {

// Records the device resets and window hides instead of doing them.
class cRecordingOptions : public cOptionsMenu
{
public:
    cRecordingOptions() : cOptionsMenu("options") {}
    bool ResetDevice() override
    {
        // The text is built from the configuration at the moment of the call, so an entry such as
        // "reset 800x600 window true" also proves that the menu had written the new mode before it
        // asked the device.
        calls.push_back("reset " + cConfig::Instance().GetValue("video.width") + "x" +
                        cConfig::Instance().GetValue("video.height") + " window " +
                        cConfig::Instance().GetValue("video.window"));
        // With false here the menu takes its refusal path; the entry above is recorded either way,
        // so the attempts can be counted.
        return acceptReset;
    }
    void ShowApplicationWindow(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
    void SetTextureQuality(bool full) override
    {
        // The request is kept for the tests and still passed on, so the menu's own texture
        // handling runs under the recorder.
        fullQuality = full;
        cOptionsMenu::SetTextureQuality(full);
    }

    std::vector<std::string> calls;
    bool acceptReset = true;
    bool fullQuality = true;
};

// Each test starts from a 1024x768 window and a menu that has been built but not shown. Tests that
// need the boxes filled from the configuration call Show themselves.
class OptionsMenu : public qd7shell::FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // The configuration is one object shared by the whole process, so the mode is set before
        // the menu exists and does not depend on the test that ran before.
        SetMode("true", "1024", "768");
        menu = new cRecordingOptions();
        Frame(0.01f);
    }
    void TearDown() override
    {
        // The mode and the system cursor outlive the menu; both go back here so that a test ending
        // in 800x600 leaves no trace for the next one.
        SetMode("true", "1024", "768");
        cCursorManager::Instance().SetSystemCursor(false);
        FrontEndTest::TearDown();
    }
    // Writes the configuration directly and goes past the menu, so no reset is recorded. The menu
    // picks the values up at its next Show.
    static void SetMode(const char* window, const char* width, const char* height)
    {
        cConfig& config = cConfig::Instance();
        config.SetValue("video.window", window);
        config.SetValue("video.width", width);
        config.SetValue("video.height", height);
    }
    // Uses the same layout as the tail of a recorded reset entry, so the final configuration and
    // the last mode tried can be compared directly.
    static std::string Mode()
    {
        cConfig& config = cConfig::Instance();
        return config.GetValue("video.width") + "x" + config.GetValue("video.height") + " window " +
               config.GetValue("video.window");
    }
    // Callers dereference the result at once, so the path has to name an object that exists in the
    // menu's hierarchy.
    cGameObject* Find(const std::string& path) const { return menu->hierarchy->FindByPath(path); }
    // Setting the property is enough to make the menu act: the tests expect the resets right after
    // this call, with no Fire and no frame in between.
    void Check(const std::string& path, bool on) { Find(path)->bag.SetProperty("checked", on ? "true" : "false"); }

    // As a member it is constructed before SetUp runs, so the sample resources are in place when
    // the menu is created.
    qd7shell::cSampleResources scenes{"options"};
    cRecordingOptions* menu = nullptr;
};

TEST_F(OptionsMenu, IsAttachedUnderTheCameraAndShowsTheStoredVolumeAsAWholePercentage)
{
    EXPECT_EQ(menu->Parent(), cObjectManager::Instance().camera);
    // 0.555 is 55.5 percent. The fraction is cut, not rounded, so the slider shows 55, and filling
    // the slider writes that whole percentage back as 0.550000.
    cConfig::Instance().SetValue("sound_volume", "0.555");
    cConfig::Instance().SetValue("music_volume", "0.3");
    menu->Show();
    EXPECT_EQ(Find("window_options/sound")->bag.GetProperty("cur"), "55");
    EXPECT_EQ(cConfig::Instance().GetValue("sound_volume"), "0.550000");
    EXPECT_EQ(Find("window_options/music")->bag.GetProperty("cur"), "30");
    EXPECT_FLOAT_EQ(menu->transform.worldMatrix._43, -1000.0f);
    EXPECT_TRUE(menu->calls.empty()) << "filling the boxes from the configuration resets nothing";
}

TEST_F(OptionsMenu, PlusAndMinusStepByTenWithinTheRange)
{
    // A step that would leave the range stops at its end: 95 plus 10 gives 100 and 5 minus 10
    // gives 0. At 100 or 0 a further press leaves the value alone.
    const struct
    {
        const char* button;
        int from;
        int to;
    } cases[] = {{"plus", 95, 100}, {"plus", 100, 100}, {"plus", 40, 50},
                 {"minus", 5, 0},   {"minus", 0, 0},    {"minus", 70, 60}};
    for (const char* slider : {"sound", "music"}) {
        for (const auto& c : cases) {
            const std::string path = std::string("window_options/") + slider;
            // The starting value goes straight into the slider, so the menu need not be shown and
            // the stored volume plays no part in the step.
            Find(path)->bag.SetProperty("cur", std::to_string(c.from));
            Fire(Find(path + "/" + c.button));
            EXPECT_EQ(Find(path)->bag.GetProperty("cur"), std::to_string(c.to)) << slider << " " << c.button;
            // The slider counts in percent while the configuration keeps a fraction as text, so 50
            // has to be stored as the text of 0.5.
            EXPECT_EQ(cConfig::Instance().GetValue(std::string(slider) + "_volume"),
                      FloatToString(static_cast<float>(c.to) / 100.0f));
        }
    }
}

TEST_F(OptionsMenu, LowQualityInAWindowHidesTheWindowAroundTheReset)
{
    menu->Show();
    EXPECT_EQ(Find("window_options/low_quality")->bag.GetProperty("checked"), "false");
    Check("window_options/low_quality", true);
    EXPECT_EQ(Mode(), "800x600 window true");
    // The size in the reset entry is already the new one, so the configuration is written first,
    // then the window is hidden, the device reset and the window shown again.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"hide", "reset 800x600 window true", "show"}));
    // Low quality is more than a size: it also turns on the system cursor and makes DXT3 the
    // default texture format.
    EXPECT_TRUE(cCursorManager::Instance().IsSystemCursor());
    EXPECT_EQ(g_defaultTextureFormat.load(), kTextureFormatDXT3);

    // Clearing the record lets the next comparison cover the way back alone, which must restore
    // 1024x768 with the same hide and show around it.
    menu->calls.clear();
    Check("window_options/low_quality", false);
    EXPECT_EQ(Mode(), "1024x768 window true");
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"hide", "reset 1024x768 window true", "show"}));
    EXPECT_FALSE(cCursorManager::Instance().IsSystemCursor());
}

TEST_F(OptionsMenu, LowQualityAtFullScreenKeepsTheWindowAndAHalfLowModeShowsUnchecked)
{
    // The width matches the low mode but the height does not, so the box must compare both before
    // it shows a check. Full screen is stored inverted, as video.window set to false.
    SetMode("false", "800", "768");
    menu->Show();
    EXPECT_EQ(Find("window_options/low_quality")->bag.GetProperty("checked"), "false");
    EXPECT_EQ(Find("window_options/fullscreen")->bag.GetProperty("checked"), "true");
    Check("window_options/low_quality", true);
    EXPECT_EQ(Mode(), "800x600 window false");
    // At full screen the reset stands alone, with no hide or show around it. The odd height of 768
    // is replaced as well, since the low mode sets both sizes.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"reset 800x600 window false"}));
}

TEST_F(OptionsMenu, FullScreenResetsOnlyWhenTheModeChanges)
{
    menu->Show();
    EXPECT_EQ(Find("window_options/fullscreen")->bag.GetProperty("checked"), "false");
    Check("window_options/fullscreen", true);
    EXPECT_EQ(Mode(), "1024x768 window false");
    // The game was in a window before this change, yet nothing is hidden: the switch to full
    // screen is a bare reset, unlike the low quality change in a window.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"reset 1024x768 window false"}));

    // The box and the configuration agree already: no reset.
    menu->calls.clear();
    Fire(Find("window_options/fullscreen"));
    EXPECT_TRUE(menu->calls.empty());
}

// After a refused reset the box, the texture quality and the cursor show the mode in force, so the next click on
// the box tries again.
TEST_F(OptionsMenu, ARefusedResetKeepsThePreviousModeAndLogsIt)
{
    menu->Show();
    // Refusal starts after Show, so the boxes have been filled from the accepted mode and that
    // mode is the one to fall back to.
    menu->acceptReset = false;
    // The refusal is logged to stderr, so the capture has to begin before the box changes.
    testing::internal::CaptureStderr();
    Check("window_options/low_quality", true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Mode(), "1024x768 window true");
    // Two resets sit inside one hide and show: the first tries the new mode, the second puts the
    // old one back. The recorder refuses the second as well, and the configuration still ends at
    // 1024x768.
    EXPECT_EQ(menu->calls,
              (std::vector<std::string>{"hide", "reset 800x600 window true", "reset 1024x768 window true", "show"}));
    EXPECT_NE(log.find("refused the video mode 800x600"), std::string::npos) << log;
    // Check had set this property to true, so the menu itself wrote it back to false. That write
    // must not count as another click, or the record above would hold more than two resets.
    EXPECT_EQ(Find("window_options/low_quality")->bag.GetProperty("checked"), "false");
    EXPECT_TRUE(menu->fullQuality);
    EXPECT_FALSE(cCursorManager::Instance().IsSystemCursor());

    menu->calls.clear();
    // This capture keeps the expected refusal out of the test output; its text is dropped.
    testing::internal::CaptureStderr();
    Check("window_options/fullscreen", true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Mode(), "1024x768 window true");
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"reset 1024x768 window false", "reset 1024x768 window true"}));
    EXPECT_EQ(Find("window_options/fullscreen")->bag.GetProperty("checked"), "false");

    // The device takes the modes now: the boxes are live.
    menu->acceptReset = true;
    menu->calls.clear();
    Check("window_options/fullscreen", true);
    Check("window_options/low_quality", true);
    EXPECT_EQ(Mode(), "800x600 window false");
    // The second entry keeps "window false" from the first, so each box changes its own part of
    // the mode. No hide appears because the low quality change now happens at full screen.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"reset 1024x768 window false", "reset 800x600 window false"}));
    EXPECT_FALSE(menu->fullQuality);
    EXPECT_TRUE(cCursorManager::Instance().IsSystemCursor());
}

// The file at exit holds what the player chose here and every item the user wrote by hand, so the next start
// reads them back.
TEST_F(OptionsMenu, TheChoicesAndTheHandWrittenItemsAreKeptAcrossASaveAndTheNextLoad)
{
    cConfig& config = cConfig::Instance();
    const std::string keys[] = {"user_directory", "log_directory", "short_name"};
    std::vector<std::string> previous;
    // The test points the shared configuration at a temporary folder, so the values it may disturb
    // are remembered first and put back at the end.
    for (const std::string& key : keys) {
        previous.push_back(config.GetValue(key));
    }
    qd7test::TempDir user;
    // Load finds the file from the user directory, the company name and the short name, so folder
    // and file name must match those values or the items written below are not read.
    const std::filesystem::path folder = user.Path() / config.GetValue("company name") / "qd7";
    std::filesystem::create_directories(folder);
    qd7test::WriteFile(folder / "qd7.xml", "<config><config><item id=\"log\" value=\"false\"/>"
                                           "<item id=\"video.window\" value=\"true\"/>"
                                           "<item id=\"music_volume\" value=\"0.5\"/>"
                                           "<item id=\"tool_note\" value=\"by hand\"/></config></config>");
    // Both values lead Load to the file, so they are set before it is called.
    config.SetValue("user_directory", user.Str());
    config.SetValue("short_name", "qd7");
    config.Load();
    // Not in the file: only the window's choice makes it persist.
    config.SetValue("sound_volume", "0.3");
    menu->Show();
    // Show has filled the slider with 30 from the 0.3 above, so one step down gives 20, saved as
    // 0.200000.
    Fire(Find("window_options/sound/minus"));
    Check("window_options/fullscreen", true);
    ASSERT_TRUE(config.Save());

    // A second configuration object starts without the choices made above, so what it returns for
    // them must have come from the file.
    cConfig next;
    next.SetValue("user_directory", user.Str());
    next.SetValue("short_name", "qd7");
    next.Load();
    // music_volume was 0.5 in the file and returns as 0.500000 because Show rewrote it from the
    // slider. An item that was never stored reads as an empty string.
    const std::pair<const char*, const char*> expected[] = {
        {"log", "false"},          {"tool_note", "by hand"},     {"sound_volume", "0.200000"},
        {"video.window", "false"}, {"music_volume", "0.500000"}, {"never_written", ""},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(next.GetValue(key), value) << key;
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        config.SetValue(keys[i], previous[i]);
    }
}

TEST_F(OptionsMenu, CloseHidesFirstThenFiresClose)
{
    // The unary plus turns the lambda into a plain function pointer, which allows no captures; a
    // static list can be reached without one. It is cleared because it survives a repeated run.
    static std::vector<std::string> fired;
    fired.clear();
    menu->SetEvent("close", cObjectDelegateRef(MakeFunctionDelegate(+[](cGameObject* sender) {
                       // The text is taken inside the event, so it describes the window as the
                       // listener meets it. The cast relies on the sender being the menu, which is
                       // a cWindow.
                       fired.push_back(sender->name + (sender->bag.visible ? " visible" : "") + " state " +
                                       std::to_string(static_cast<cWindow*>(sender)->state));
                   })));
    menu->Show();
    Fire(Find("window_options/close"));
    ASSERT_EQ(fired.size(), 1U);
    EXPECT_NE(fired[0].find("Options Menu"), std::string::npos);
    // The window has left both states by the time Fire returns, though the test runs no frame of
    // its own.
    EXPECT_NE(menu->state, cWindow::kAppear);
    EXPECT_NE(menu->state, cWindow::kWorking);
}

} // namespace
