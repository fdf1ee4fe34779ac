#pragma once
// The sample's door mechanism (the lock mini-game) played by a player thread: the cat sent to positions 2, 3, 4
// and 5 in turn, each click waiting until the cat stands there and every ring has stopped.

#include "game/minigames/mini_game_lock.h"
#include "minigame_driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sample_lock {

using namespace qd7e2e;

inline const std::string kLock = "l05_3_mg_lock";

// Position k of the cat, a point of the logical screen (y up): on a circle of 150 around (512, 384), (k - 1) sixths
// of a turn round.
struct sAt
{
    int x;
    int y;
};
inline sAt Position(int k)
{
    const double angle = (k - 1) * 3.14159265358979 / 3.0;
    return {static_cast<int>(std::lround(512 + 150 * std::cos(angle))),
            static_cast<int>(std::lround(384 + 150 * std::sin(angle)))};
}

inline bool WaitUntilWorking()
{
    return qd7test::WaitUntil(
        [] { return InScene([](cGameObject&) { return TakesInput(FindMiniGame<cMiniGameLock>(kLock)); }); }, 60s);
}

// The cat stands on position k and nothing turns any more.
inline bool CatSettledOn(int k)
{
    return InScene([k](cGameObject&) {
        const cMiniGameLock* game = FindMiniGame<cMiniGameLock>(kLock);
        return game != nullptr && game->current == game->positions[0][static_cast<std::size_t>(k - 1)] &&
               !game->RingsTurning() && game->pending == std::array<int, 3>{0, 0, 0};
    });
}

// The four moves that catch every mouse; false, with a failure, when the cat does not get somewhere.
inline bool CatchEveryMouse()
{
    for (int k = 2; k <= 5; ++k) {
        ClickAt(Position(k).x, 768 - Position(k).y);
        if (!qd7test::WaitUntil([k] { return CatSettledOn(k); }, 30s)) {
            ADD_FAILURE() << "the cat never settled on position " << k;
            return false;
        }
    }
    return true;
}

} // namespace sample_lock
