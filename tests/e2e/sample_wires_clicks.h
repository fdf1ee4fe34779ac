#pragma once
// The sample's fuse box played by a player thread: each fuse clicked, then its socket, waiting each time for the
// game to hold the fuse or to have put it down. The `game` command and -minigame place the box alike.

#include "game/minigames/item_tray.h"
#include "game/minigames/mini_game_wires.h"
#include "minigame_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sample_wires {

using namespace qd7e2e;

// Points of the logical screen, y up: fuse n and socket n.
struct sAt
{
    int x;
    int y;
};
inline constexpr sAt kFuse[] = {{250, 526}, {250, 386}, {250, 246}};
inline constexpr sAt kSocket[] = {{650, 386}, {650, 526}, {650, 246}};

// The running fuse box of that name anywhere under the camera, or null; call under the object manager's lock.
inline cMiniGameWires* FindWires(const std::string& name)
{
    return FindMiniGame<cMiniGameWires>(name);
}

using tFind = std::function<cMiniGameWires*()>;

// Until the box is shown, takes input and its skip guard is over.
inline bool WaitUntilWorking(const tFind& find, std::chrono::milliseconds timeout = 60s)
{
    return qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                cMiniGameWires* wires = find();
                return TakesInput(wires) && wires->tray != nullptr;
            });
        },
        timeout);
}

// The name of the fuse in hand, or "?" without a running box.
inline std::string Held(const tFind& find)
{
    std::string held = "?";
    InScene([&](cGameObject&) {
        if (cMiniGameWires* wires = find(); wires != nullptr && wires->tray != nullptr) {
            held = wires->tray->heldName;
        }
        return true;
    });
    return held;
}

// Each fuse on its own socket; false, with a failure, when a fuse is not taken up or not put down.
inline bool DropEveryFuse(const tFind& find)
{
    for (int n = 0; n < 3; ++n) {
        const std::string fuse = "point" + std::to_string(n + 1);
        ClickAt(kFuse[n].x, 768 - kFuse[n].y);
        if (!qd7test::WaitUntil([&] { return Held(find) == fuse; }, 10s)) {
            ADD_FAILURE() << fuse << " was not taken up; in hand: \"" << Held(find) << "\"";
            return false;
        }
        ClickAt(kSocket[n].x, 768 - kSocket[n].y);
        if (!qd7test::WaitUntil([&] { return Held(find).empty(); }, 10s)) {
            ADD_FAILURE() << fuse << " was not put down; in hand: \"" << Held(find) << "\"";
            return false;
        }
    }
    return true;
}

// Until the log says the box closed won.
inline bool WaitForTheWin(const std::filesystem::path& log)
{
    return qd7test::WaitUntil(
        [&] {
            return qd7test::ReadFile(log).find("The mini-game 'l05_mg_wires' closes with the result 'win'") !=
                   std::string::npos;
        },
        30s);
}

} // namespace sample_wires
