// What the game object takes from its configuration (the cursor hotspots, the window title), the F1 statistics
// line in cheat mode, and the start of play putting the main menu away.

#include "engine/foundation/app/input_manager.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics_text.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "game/profile/profile.h"
#include "game/shell/game.h"
#include "game/shell/game_main_menu.h"
#include "graphics/graphics_fixture.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

namespace {
namespace in = platform::input;

// Builds a cGame on a graphics device from a small generated configuration and checks what it took
// from there and how it answers F1. GameSetup prepares the device, the font and the input before a
// test constructs its cGame, and its TearDown resets the singletons, which outlive a test.
// StartOverTheMenu stands on the menu fixture instead and needs no cGame. GoogleTest takes
// ownership of the environment registered here and tears it down after the tests have run.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

// Copies character by character with no terminating zero, so binary content such as the PNG passes
// through unchanged.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A configuration naming a texts file, font 0 and two cursors, one with a hotspot; the sample's font.
class GameSetup : public graphics_test::GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        ASSERT_TRUE(Graphics().Reset(graphics_test::WindowMode(1024, 768)));
        const std::string folder = std::string(QD7_SOURCE_DIR) + "/sample/data/";
        m_fontPicture = std::make_unique<scene_test::cTempResource>("png", "main_font",
                                                                    Bytes(qd7test::ReadFile(folder + "main_font.png")));
        ASSERT_TRUE(cResourceManager::Instance().LoadDescription(folder + "main_font.resource", m_font));
        // The loaded resources belong to the fixture from here on; TearDown unregisters and
        // deletes them.
        for (cResource* resource : m_font) {
            resource->Register();
        }
        cGraphicsText::Instance().LayoutRect() = {0, 0, 1024, 768};
        in::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
    }
    void TearDown() override
    {
        // Cheat mode, the hotspot, the font and the layout live in singletons, so without these
        // resets they would carry over into the next test.
        cProfileManager::Instance().cheatMode = false;
        cCursorManager::Instance().GetHotspotRef("cursor") = cVector3d();
        cCursorManager::Instance().Show(false);
        cGraphicsText::Instance().SetFont(0, {});
        cGraphicsText::Instance().LayoutRect() = {};
        for (cResource* resource : m_font) {
            // Unregistering has to come first, since it is a call on the object that the next line
            // deletes.
            resource->Unregister();
            delete resource;
        }
        GraphicsTest::TearDown();
    }
    // A frame with the key down, then one with it up.
    static void Press(cGame& game, int scanCode)
    {
        // Two updates are needed: the first sees the key go down, the second sees it up, so that
        // the next Press counts as a new press.
        in::InjectKey(scanCode, true);
        game.Update(0.01f);
        in::InjectKey(scanCode, false);
        game.Update(0.01f);
    }
    // Bright pixels in the top-left corner, where the statistics line hangs, after one drawn frame.
    int LitInTheCorner(cGame& game)
    {
        game.Render();
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(graphics_test::gpu::ReadPixels(pixels, width, height));
        int lit = 0;
        // At 1024 x 768 this covers 48 rows of 256 pixels. A pixel counts as lit when its lowest
        // byte is above 0x80.
        for (int y = 0; y < height / 16; ++y) {
            for (int x = 0; x < width / 4; ++x) {
                lit += (pixels[static_cast<std::size_t>(y * width + x)] & 0xFF) > 0x80 ? 1 : 0;
            }
        }
        return lit;
    }

    // As members, the two temporary resources are in place before SetUp and before the test body
    // constructs its cGame. The escape \x8B ends at the first l, which is no hex digit, so it
    // stays a single byte.
    scene_test::cTempResource m_texts{
        "xml", "setup_texts",
        Bytes("<localization><group><group name=\"texts\"><group name=\"default\"><group name=\"default\">"
              "<phrase name=\"game_title\" text=\"\xC3\x8Blla's Quay\"/>"
              "</group></group></group></group></localization>")};
    // The text name must match the "setup_texts" resource above, and font id 0 is the slot that
    // TearDown empties.
    scene_test::cTempResource m_config{
        "xml", "game_config",
        Bytes("<game_config><texts><text name=\"setup_texts\"/></texts><fonts><font name=\"main\" id=\"0\"/></fonts>"
              "<cursors><cursor name=\"cursor\" model=\"no_model\" offset=\"12 -7 0\"/>"
              "<cursor name=\"lens\" model=\"no_model\"/></cursors></game_config>")};

private:
    std::unique_ptr<scene_test::cTempResource> m_fontPicture;
    std::vector<cResource*> m_font;
};

TEST_F(GameSetup, TheConfigurationSetsCursorHotspotsAndTheTitleNamesTheWindow)
{
    testing::internal::CaptureStderr();
    cGame game;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cCursorManager::Instance().GetHotspotRef("cursor"), cVector3d(12, -7, 0));
    EXPECT_EQ(cCursorManager::Instance().GetHotspotRef("lens"), cVector3d()) << "no offset, no hotspot";
    EXPECT_EQ(platform::window::Title(), "\xC3\x8Blla's Quay");
}

TEST_F(GameSetup, FOneTurnsTheStatisticsLineOnAndOffInCheatMode)
{
    testing::internal::CaptureStderr();
    cGame game;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(LitInTheCorner(game), 0);
    Press(game, 59);
    EXPECT_EQ(LitInTheCorner(game), 0) << "not outside cheat mode";
    cProfileManager::Instance().cheatMode = true;
    // Had the press before cheat mode flipped the switch unseen, this one would turn the line off
    // and the corner would stay dark.
    Press(game, 59);
    EXPECT_GT(LitInTheCorner(game), 20);
    Press(game, 59);
    EXPECT_EQ(LitInTheCorner(game), 0);
}

class StartOverTheMenu : public qd7shell::MenuTest
{
protected:
    // The menu's page turn plays it; it outlives the scene the fixture clears.
    scene_test::cTempResource fade{"motion", "fade",
                                   Bytes(qd7test::ReadFile(std::string(QD7_SOURCE_DIR) + "/sample/data/fade.motion"))};
};

TEST_F(StartOverTheMenu, StartingPlayPutsTheMainMenuAway)
{
    auto* menu = new cGameMainMenu("page_rotate");
    g_mainMenu = menu; // as the loader publishes it
    Frame(0.01f);
    menu->Show();
    // Play has to start over a menu that is fully open, so frames run until its appearing is over.
    ASSERT_TRUE(FramesUntil([&] { return menu->state == cWindow::kWorking; }));
    cGameStart start;
    start.StartGame();
    EXPECT_EQ(menu->state, cWindow::kDisappear);
    // StartGame changes the state at once, but the menu stays visible until its disappearing has
    // run, which takes further frames.
    EXPECT_TRUE(FramesUntil([&] { return !menu->bag.visible; }));
}

} // namespace
