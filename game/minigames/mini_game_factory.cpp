/*
 * Turns a keyword into a new mini-game object. The constructor walks the keyword table and
 * registers one creator function for each entry, found by CreatorFor; Create then only looks the
 * keyword up in that registry. A new game therefore needs both a table entry and a branch in
 * CreatorFor, besides its include.
 */
#include "game/minigames/mini_game_factory.h"

#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_basement.h"
#include "game/minigames/mini_game_bats.h"
#include "game/minigames/mini_game_boat.h"
#include "game/minigames/mini_game_bomb.h"
#include "game/minigames/mini_game_boots.h"
#include "game/minigames/mini_game_box.h"
#include "game/minigames/mini_game_coins.h"
#include "game/minigames/mini_game_dashboard.h"
#include "game/minigames/mini_game_doubles.h"
#include "game/minigames/mini_game_filter.h"
#include "game/minigames/mini_game_fish.h"
#include "game/minigames/mini_game_helicopter.h"
#include "game/minigames/mini_game_iron_heat.h"
#include "game/minigames/mini_game_keys.h"
#include "game/minigames/mini_game_lamps.h"
#include "game/minigames/mini_game_lock.h"
#include "game/minigames/mini_game_map.h"
#include "game/minigames/mini_game_shadows.h"
#include "game/minigames/mini_game_sunrabbit.h"
#include "game/minigames/mini_game_weights.h"
#include "game/minigames/mini_game_wires.h"
#include "game/minigames/mini_game_worms.h"

// The size is written here and in the header's declaration, and both must change together. Too
// many entries would not compile; too few would leave null pointers at the end, from which the
// constructor below could not make a std::string.
const char* const kMiniGameKeywords[22] = {
    "l01_mg_iron_heat", "l03_2_mg_boat",      "l03_1_mg_bomb",   "l03_mg_fish",       "l05_mg_boots",
    "l04_1_mg_shadows", "l04_1_mg_dashboard", "l04_mg_bats",     "l04_mg_weights",    "l05_mg_filter",
    "l05_mg_map",       "l05_3_mg_lock",      "l05_mg_basement", "l05_mg_wires",      "l07_mg_box",
    "l07_1_mg_worms",   "l08_mg_sunrabbit",   "l08_1_mg_lamps",  "l08_mg_helicopter", "l08_2_mg_coins",
    "l08_1_mg_keys",    "l09_2_mg_doubles",
};

namespace {

// Gives each game class a plain function of the one signature the registry stores. The keyword
// goes unused because the class is already fixed by the template argument; cMiniGameDoubles, for
// one, hands its own keyword to the base class.
template <class tGame>
cMiniGame* CreateGame(const std::string& /*keyword*/, cGameObject* parent)
{
    return new tGame(parent);
}

// The comparisons are exact and the keywords distinct, so the order of the branches does not
// matter. Each entry of kMiniGameKeywords has its branch here.
cMiniGameFactory::tRegistry::tCreator CreatorFor(const std::string& keyword)
{
    if (keyword == "l03_1_mg_bomb") {
        return &CreateGame<cMiniGameBomb>;
    }
    if (keyword == "l05_mg_basement") {
        return &CreateGame<cMiniGameBasement>;
    }
    if (keyword == "l05_mg_wires") {
        return &CreateGame<cMiniGameWires>;
    }
    if (keyword == "l08_2_mg_coins") {
        return &CreateGame<cMiniGameCoins>;
    }
    if (keyword == "l05_mg_boots") {
        return &CreateGame<cMiniGameBoots>;
    }
    if (keyword == "l05_mg_map") {
        return &CreateGame<cMiniGameMap>;
    }
    if (keyword == "l04_mg_weights") {
        return &CreateGame<cMiniGameWeights>;
    }
    if (keyword == "l07_mg_box") {
        return &CreateGame<cMiniGameBox>;
    }
    if (keyword == "l09_2_mg_doubles") {
        return &CreateGame<cMiniGameDoubles>;
    }
    if (keyword == "l01_mg_iron_heat") {
        return &CreateGame<cMiniGameIronHeat>;
    }
    if (keyword == "l04_1_mg_shadows") {
        return &CreateGame<cMiniGameShadows>;
    }
    if (keyword == "l04_1_mg_dashboard") {
        return &CreateGame<cMiniGameDashboard>;
    }
    if (keyword == "l05_3_mg_lock") {
        return &CreateGame<cMiniGameLock>;
    }
    if (keyword == "l08_mg_sunrabbit") {
        return &CreateGame<cMiniGameSunRabbit>;
    }
    if (keyword == "l08_1_mg_lamps") {
        return &CreateGame<cMiniGameLamps>;
    }
    if (keyword == "l04_mg_bats") {
        return &CreateGame<cMiniGameBats>;
    }
    if (keyword == "l05_mg_filter") {
        return &CreateGame<cMiniGameFilter>;
    }
    if (keyword == "l08_mg_helicopter") {
        return &CreateGame<cMiniGameHelicopter>;
    }
    if (keyword == "l03_2_mg_boat") {
        return &CreateGame<cMiniGameBoat>;
    }
    if (keyword == "l07_1_mg_worms") {
        return &CreateGame<cMiniGameWorms>;
    }
    if (keyword == "l03_mg_fish") {
        return &CreateGame<cMiniGameFish>;
    }
    if (keyword == "l08_1_mg_keys") {
        return &CreateGame<cMiniGameKeys>;
    }
    // Reached only by a keyword outside the table, such as one added there without a branch here.
    return nullptr;
}

} // namespace

cMiniGameFactory::cMiniGameFactory()
{
    // Registration follows the table's order, which the header promises as each keyword's index.
    for (const char* keyword : kMiniGameKeywords) {
        registry.Register(keyword, CreatorFor(keyword));
    }
}

cMiniGame* cMiniGameFactory::Create(const std::string& keyword, cGameObject* parent) const
{
    // The keyword is passed twice: the first selects the creator, the second is the creator's own
    // first argument.
    return registry.Create(keyword, keyword, parent);
}
