// The arcade reached from the quay: "qd7 -location l01_quay", the quay's arcade sign, the fuse box's cabinet played
// with injected clicks, and the cabinet lit once the game is won.

#include "game/scenario/location_form.h"
#include "game/scenario/location_starter.h"
#include "sample_wires_clicks.h"

#include <gtest/gtest.h>

namespace {

using namespace qd7e2e;

// Until the named location is shown, working and not being replaced.
bool WaitForLocation(const std::string& name)
{
    return qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                cLocationForm* location = GetCurrentLocation();
                return location != nullptr && location->name == name && location->bag.visible &&
                       location->state == cWindow::kWorking && !IsLocationLoading();
            });
        },
        60s);
}

// Whether the arcade's object of that name is shown.
bool ArcadeShows(const std::string& object)
{
    return InScene([&](cGameObject&) {
        cLocationForm* location = GetCurrentLocation();
        cGameObject* found =
            location != nullptr && location->name == "l90_arcade" ? location->FindObject(object) : nullptr;
        return found != nullptr && found->bag.visible;
    });
}

// Whether the cabinet's game has started, working or not yet.
template <class tFind>
bool Started(const tFind& find)
{
    return InScene([&](cGameObject&) {
        const cMiniGame* game = find();
        return game != nullptr && !game->closed;
    });
}

struct sRun
{
    bool atQuay = false;
    bool atArcade = false;
    bool gameShown = false;
    bool played = false;
    bool won = false;
    bool lit = false;
    bool litBefore = true;
};

TEST(ArcadeClicks, TheFuseBoxCabinetIsReachedFromTheQuayPlayedAndLit)
{
    qd7test::TempDir dir;
    sRun run;
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    const auto wires = [] { return sample_wires::FindWires("l05_mg_wires"); };
    const int code = RunSampleGame(
        dir,
        [&] {
            run.atQuay = WaitForLocation("l01_quay") && PassQuayOpening();
            if (run.atQuay) {
                // The arcade sign: (24, 640), 100 x 56, y up.
                ClickAt(74, 768 - 668);
                run.atArcade = WaitForLocation("l90_arcade");
            }
            if (run.atArcade) {
                run.litBefore = ArcadeShows("cabinet_14.lit_14");
                // The fuse box's cabinet: (218, 240), 72 x 120. The first click after arriving can be lost (a
                // known fault of the mouse's latching, seen under load), so a player who sees nothing clicks again.
                for (int tries = 0; tries < 3 && !Started(wires); ++tries) {
                    ClickAt(254, 768 - 300);
                    qd7test::WaitUntil([&] { return Started(wires); }, 15s);
                }
                run.gameShown = sample_wires::WaitUntilWorking(wires);
            }
            run.played = run.gameShown && sample_wires::DropEveryFuse(wires);
            run.won = run.played && sample_wires::WaitForTheWin(log);
            run.lit = run.won && qd7test::WaitUntil([] { return ArcadeShows("cabinet_14.lit_14"); }, 30s);
            RequestClose();
        },
        "-location l01_quay");

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.atQuay) << "the quay was never shown";
    ASSERT_TRUE(run.atArcade) << "the arcade sign led nowhere";
    EXPECT_FALSE(run.litBefore);
    ASSERT_TRUE(run.gameShown) << "the cabinet started no fuse box: " << qd7test::ReadFile(log);
    EXPECT_TRUE(run.played);
    EXPECT_TRUE(run.won);
    EXPECT_TRUE(run.lit);
    const std::string text = qd7test::ReadFile(log);
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
}

} // namespace
