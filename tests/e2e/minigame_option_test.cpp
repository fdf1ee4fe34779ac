// "qd7 -minigame l05_mg_wires" shows the fuse box at once; a player thread drops each fuse on its socket with
// injected clicks, and the game closes won.

#include "sample_wires_clicks.h"

#include <gtest/gtest.h>

namespace {

using namespace qd7e2e;

TEST(MiniGameOption, TheWiresAreWonByDroppingEachFuseOnItsSocket)
{
    qd7test::TempDir dir;
    bool shown = false;
    bool played = false;
    bool closed = false;
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    const auto wires = [] { return sample_wires::FindWires("l05_mg_wires"); };
    // RunSampleGame joins the player thread before it returns, so the three flags that thread
    // writes can be read below without a lock.
    const int code = RunSampleGame(
        dir,
        [&] {
            // The order of the two waits matters: until the log has this line the main thread
            // builds the scene outside the object manager's lock, so the search for the wires may
            // begin only afterwards.
            shown = qd7test::WaitUntil(
                        [&] {
                            return qd7test::ReadFile(log).find("The option -minigame starts the mini-game") !=
                                   std::string::npos;
                        },
                        120s) &&
                    sample_wires::WaitUntilWorking(wires);
            played = shown && sample_wires::DropEveryFuse(wires);
            closed = played && sample_wires::WaitForTheWin(log);
            // Reached even when a step above failed, since those only skip one another; without it
            // the main routine would keep running and the test would hang.
            RequestClose();
        },
        "-minigame l05_mg_wires");

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(shown) << "the fuse box never took clicks";
    EXPECT_TRUE(played);
    EXPECT_TRUE(closed);
    const std::string text = qd7test::ReadFile(log);
    EXPECT_NE(text.find("The mini-game 'l05_mg_wires' closes with the result 'win'"), std::string::npos) << text;
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
}

} // namespace
