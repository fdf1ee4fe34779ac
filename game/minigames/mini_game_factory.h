#pragma once
// The mini-games by keyword: the twenty-two keywords in a fixed order. A game not written yet has a creator that
// logs so and gives no game, which the `game` command counts as won.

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

// The keywords in registration order: a keyword's index is its position here.
extern const char* const kMiniGameKeywords[22];
