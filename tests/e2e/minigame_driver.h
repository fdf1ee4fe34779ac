#pragma once
// What the player threads of the end-to-end tests ask of a running mini-game: the game of a name anywhere under the
// camera (a location's game is the location's child), and whether it takes input yet.

#include "game/minigames/mini_game.h"
#include "game_driver.h"

#include <string>
#include <vector>

namespace qd7e2e {

// The mini-game of that name and kind anywhere under the camera, or null; call under the object manager's lock.
template <class tGame>
tGame* FindMiniGame(const std::string& name)
{
    cObjectManager* manager = cObjectManager::Alive();
    if (manager == nullptr || manager->camera == nullptr) {
        return nullptr;
    }
    std::vector<cGameObject*> pending{manager->camera};
    while (!pending.empty()) {
        cGameObject* next = pending.back();
        pending.pop_back();
        if (auto* game = dynamic_cast<tGame*>(next); game != nullptr && next->name == name) {
            return game;
        }
        pending.insert(pending.end(), next->Children().begin(), next->Children().end());
    }
    return nullptr;
}

// The game is shown, takes input and its skip guard is over.
inline bool TakesInput(const cMiniGame* game)
{
    return game != nullptr && game->IsBuilt() && !game->closed && game->state == cWindow::kWorking &&
           game->bag.enabled && game->guardTimer < 0.0F;
}

} // namespace qd7e2e
