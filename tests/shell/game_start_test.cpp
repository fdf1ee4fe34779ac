// The command-line options and the choice of where play starts.

#include "engine/scene/window.h"
#include "game/shell/game_options.h"
#include "game/shell/game_start.h"
#include "profile/profile_test_support.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
using namespace qd7profile;

// Runs the command-line options and the start of play against tables of cases in a temporary
// folder. HandleOptions may set a pending location in cGameStart and hand back a handler; that
// handler, or a direct StartGame, turns the pending, saved or startup-file location into the
// started one and clears the pending one. The fixture makes the temporary folder the working
// directory, so profiles.data and startup.txt are looked for there, and it gives each test a new
// profile manager.
class GameStart : public ProfileFolderTest
{
protected:
    // The directory changes in the initializer list, after the base has made m_dir and before the
    // body sets up the profile manager, so Init already runs inside the temporary folder.
    GameStart() : m_chdir(m_dir.Path())
    {
        delete cProfileManager::Existing();
        cProfileManager::Instance().Init(CreateGameProfile, nullptr, 16);
    }
    ~GameStart() override { delete cProfileManager::Existing(); }

    // A player "A" with progress, selected.
    cGameProfile& PlayerWithProgress(const std::string& saved)
    {
        cProfileManager::Instance().CreateProfile(u"A");
        cProfileManager::Instance().SelectProfile(u"A");
        cGameProfile& profile = *GetCurrentGameProfile();
        // The precedence test sets up the same player "A" for each of its cases, so both fields
        // are overwritten to leave nothing of the case before.
        profile.location = saved;
        profile.inventory = {{"key", 1}};
        return profile;
    }

private:
    qd7test::ScopedChdir m_chdir;
};

TEST(CommandLine, PackIsASubstringSearchAndCompressPicksZlib)
{
    // A mode of -1 means no packing. "-packed" contains "-pack" and gives 2, "-pac" does not
    // contain it and gives -1, and "-compress" has an effect only together with "-pack".
    const struct
    {
        const char* line;
        int mode;
    } cases[] = {{"", -1}, {"-packed", 2}, {"x -pack", 2}, {"-pack -compress", 0}, {"-compress", -1}, {"-pac", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PackCompression(c.line), c.mode) << c.line;
    }
}

TEST_F(GameStart, OptionsCountOnlyAsTheFirstWordAndNeedTheirValues)
{
    const struct
    {
        std::vector<std::string> words;
        std::optional<std::string> saved; // a selected player with this saved location
        bool handler;
        const char* pending;
        // A fragment the log must contain; null leaves the log unchecked.
        const char* logged;
        bool shows = false; // the option showed a window itself
    } cases[] = {
        {{}, "park", false, "", nullptr},
        {{"x", "-load"}, "park", false, "", nullptr},
        {{"-load"}, "park", true, "", nullptr},
        {{"-load"}, "", false, "", nullptr},
        {{"-load"}, std::nullopt, false, "", nullptr},
        {{"-location", "hall"}, std::nullopt, true, "hall", nullptr},
        {{"-location", "hall", "-load"}, "park", true, "hall", nullptr},
        {{"-location"}, "park", false, "", "needs a value"},
        {{"-form"}, std::nullopt, false, "", "needs a value"},
        {{"-form", "nowhere"}, std::nullopt, false, "", "no scene 'nowhere'", true},
        {{"-form", "nowhere", "-play"}, std::nullopt, false, "", "needs a track name", true},
        {{"-form", "nowhere", "-play", "appear"}, std::nullopt, false, "", "track 'appear'", true},
        {{"-minigame", "bomb"}, std::nullopt, false, "", "names nothing"},
        {{"-movie", "intro"}, std::nullopt, false, "", "The movie 'intro' has no scene", true},
    };
    for (const auto& c : cases) {
        // Each case starts without a manager and without profiles.data, so a player made by an
        // earlier case cannot pass for a selected one.
        delete cProfileManager::Existing();
        std::filesystem::remove(File("profiles.data"));
        cProfileManager::Instance().Init(CreateGameProfile, nullptr, 16);
        if (c.saved) {
            PlayerWithProgress(*c.saved);
        }
        cGameStart game;
        std::function<void()> handler;
        testing::internal::CaptureStderr();
        const bool shown = HandleOptions(c.words, game, handler);
        const std::string log = testing::internal::GetCapturedStderr();
        // The first word and the word count tell the cases apart in a failure: "-location 3" is
        // the one that also has "-load".
        const std::string what = c.words.empty() ? "" : c.words[0] + " " + std::to_string(c.words.size());
        EXPECT_EQ(shown, c.shows) << what;
        if (c.shows) {
            // The form stands under the root camera, named after its scene.
            ASSERT_EQ(cObjectManager::Instance().camera->Children().size(), 1U) << what;
            cGameObject* form = cObjectManager::Instance().camera->Children()[0];
            EXPECT_EQ(form->name, c.words[1]) << what;
            auto* window = dynamic_cast<cWindow*>(form);
            ASSERT_NE(window, nullptr) << what << ": a window, with its phases";
            EXPECT_TRUE(window->bag.visible) << what;
            EXPECT_EQ(window->state, cWindow::kAppear) << what;
            // The form is cleared away so that the next case that shows one again finds exactly
            // one child under the camera.
            scene_test::ClearScene();
        }
        EXPECT_EQ(static_cast<bool>(handler), c.handler) << what;
        EXPECT_EQ(game.pendingLocation, c.pending) << what;
        if (c.logged != nullptr) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << what << log;
        }
        // The conversion to std::string makes this compare characters; two const char pointers
        // would be compared by address.
        if (std::string(c.pending) == "hall") {
            // The player's progress is wiped, and "Test" is made when nobody was selected.
            ASSERT_NE(GetCurrentGameProfile(), nullptr) << what;
            EXPECT_EQ(GetCurrentProfileName(), c.saved ? u"A" : u"Test") << what;
            EXPECT_TRUE(GetCurrentGameProfile()->inventory.empty()) << what;
            // HandleOptions has only recorded the location so far. Running the handler starts
            // play: "hall" moves from pending to started. The handler runs while game, declared
            // before it, is still alive.
            handler();
            EXPECT_EQ(game.GetStartedLocation(), "hall");
            EXPECT_EQ(game.pendingLocation, "");
        } else if (!c.saved) {
            // An option that fails, or that only shows a form, must not create a player as a side
            // effect.
            EXPECT_EQ(GetCurrentProfile(), nullptr) << what;
        }
    }
}

TEST_F(GameStart, StartPrecedenceIsPendingThenSavedThenStartupFileThenTheFirstLocation)
{
    // The startup file's text is used as it stands up to the first zero byte: "hall\n" keeps its
    // newline, while "ha\0ll" gives "ha". That case passes its length, 5, because a plain literal
    // would already be cut at the zero. An empty file leads to location_1, just as a missing one
    // does.
    const struct
    {
        bool newGame;
        const char* pending;
        const char* saved;
        std::optional<std::string> startup; // the file's bytes; none: no file
        const char* started;
    } cases[] = {
        {false, "", "park", "hall", "park"},
        {false, "cellar", "park", "hall", "cellar"},
        {false, "", "", "hall", "hall"},
        {false, "", "", "hall\n", "hall\n"},
        {false, "", "", std::string("ha\0ll", 5), "ha"},
        {false, "", "", "", "location_1"},
        {false, "", "", std::nullopt, "location_1"},
        {true, "", "park", "hall", "hall"},
        {true, "cellar", "park", "hall", "cellar"},
        {true, "", "park", std::nullopt, "location_1"},
    };
    for (const auto& c : cases) {
        // A file left by the case before would stand in for "no file". Removing one that does not
        // exist is no error.
        std::filesystem::remove(File("startup.txt"));
        if (c.startup) {
            qd7test::WriteFile(File("startup.txt"), *c.startup);
        }
        // The reference is taken before StartGame and read after it, so a new game has to reset
        // this profile in place.
        cGameProfile& profile = PlayerWithProgress(c.saved);
        profile.newGame = c.newGame;
        cGameStart game;
        game.pendingLocation = c.pending;
        testing::internal::CaptureStderr();
        game.StartGame();
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string what = std::string(c.pending) + "/" + c.saved + "/" + c.startup.value_or("(none)");
        EXPECT_EQ(game.GetStartedLocation(), c.started) << what;
        EXPECT_EQ(game.pendingLocation, "") << what;
        if (c.newGame) {
            EXPECT_FALSE(profile.newGame) << what;
            EXPECT_TRUE(profile.inventory.empty()) << what;
            // A new game drops the saved "park" and stores the pending location. With nothing
            // pending the profile's location is therefore empty, although play starts at "hall" or
            // "location_1".
            EXPECT_EQ(profile.location, c.pending) << what;
            // Both sides are truth values: the message must be there when nothing was pending and
            // must be missing when "cellar" was.
            EXPECT_EQ(log.find("Empty location") != std::string::npos, std::string(c.pending).empty()) << what;
        } else {
            // Continuing keeps the one "key" that PlayerWithProgress put in, whatever location
            // won.
            EXPECT_EQ(profile.inventory.size(), 1u) << what;
        }
    }
}

TEST_F(GameStart, WithNobodySelectedTheDefaultPlayerIsMadeAndSelected)
{
    cGameStart game;
    game.StartGame();
    EXPECT_EQ(GetCurrentProfileName(), u"Test");
    EXPECT_EQ(game.GetStartedLocation(), "location_1");
    // The new player is also written to disk, not just held in memory.
    EXPECT_TRUE(std::filesystem::exists(File("profiles.data")));
}
} // namespace
