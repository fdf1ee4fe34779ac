// A new player's first run of the sample game: the game's own main routine runs in this process, and a second
// thread plays it the way a player would, through injected mouse and key events, waiting each time for the
// screen the previous step leads to.

#include "game_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace qd7e2e;

struct sRun
{
    std::string typedName;
    bool reachedMenu = false;
    bool optionsOpened = false;
    bool optionsClosed = false;
    bool started = false;
};

void Play(const qd7test::TempDir& dir, sRun& run)
{
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    // Logos, the loading screen, then the menu, which asks a first player for a name.
    run.reachedMenu = WaitForTheNamePrompt(log);
    if (run.reachedMenu) {
        run.typedName = TypeKimAndConfirm();
        // The sample menu's buttons: options at (432, 344), start at (432, 400), 160 x 36, y up from the bottom.
        ClickAt(512, 768 - 362);
        run.optionsOpened = qd7test::WaitUntil([] { return IsWorking(kOptions); }, 30s);
        // The options window's close button: (312 + 120, 184 + 30).
        ClickAt(512, 768 - 232);
        run.optionsClosed = qd7test::WaitUntil([] { return IsHidden(kOptions) && IsWorking(kMenu); }, 30s);
        run.started = ClickStart(log);
    }
    RequestClose();
}

TEST(FrontEnd, ANewPlayerNamesThemselfOpensAndClosesTheOptionsAndStartsTheGame)
{
    qd7test::TempDir dir;
    sRun run;
    const int code = RunSampleGame(dir, [&] { Play(dir, run); });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.reachedMenu) << "the name prompt of the main menu never came";
    EXPECT_EQ(run.typedName, "kim");
    EXPECT_TRUE(run.optionsOpened);
    EXPECT_TRUE(run.optionsClosed);
    EXPECT_TRUE(run.started);
    const std::string list = qd7test::ReadFile(ProfileFolder(dir) / "profiles.data");
    // The list names the new player as the current one (its saved game is written once a location saves it).
    const std::string kim = std::string("\x03\0\0\0k\0i\0m\0", 10);
    EXPECT_EQ(list, std::string("PRFL\x10\0\0\0\x01\0\0\0", 12) + kim + kim);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

} // namespace
