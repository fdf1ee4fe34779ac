#pragma once
// The mini-games by keyword. Each game registers its creator here as it is written.

#include "engine/foundation/core/singleton.h"
#include "game/profile/creator_registry.h"

#include <string>

class cGameObject;
class cMiniGame;

class cMiniGameFactory : public Singletone<cMiniGameFactory>
{
public:
    using tRegistry = cCreatorRegistry<cMiniGame, const std::string&, cGameObject*>;

    cMiniGameFactory();

    // A new, hidden mini-game window under the parent, or null when no game has that keyword.
    cMiniGame* Create(const std::string& keyword, cGameObject* parent) const;

    tRegistry registry;
};
