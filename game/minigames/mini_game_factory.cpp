#include "game/minigames/mini_game_factory.h"

#include "game/minigames/mini_game.h"

// No mini-game is written yet; each one adds its registration line here.
cMiniGameFactory::cMiniGameFactory() = default;

cMiniGame* cMiniGameFactory::Create(const std::string& keyword, cGameObject* parent) const
{
    return registry.Create(keyword, keyword, parent);
}
