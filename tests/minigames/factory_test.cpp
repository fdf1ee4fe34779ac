// The factory's table: each keyword's index and class, and names that give no game.

#include "game/minigames/mini_game_basement.h"
#include "game/minigames/mini_game_bats.h"
#include "game/minigames/mini_game_boat.h"
#include "game/minigames/mini_game_bomb.h"
#include "game/minigames/mini_game_boots.h"
#include "game/minigames/mini_game_box.h"
#include "game/minigames/mini_game_coins.h"
#include "game/minigames/mini_game_dashboard.h"
#include "game/minigames/mini_game_doubles.h"
#include "game/minigames/mini_game_factory.h"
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
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Takes each keyword through the registry and the factory, then tries names that must fail, and
// last a second registration of a known keyword.
TEST(MiniGameFactory, EveryKeywordHasItsIndexAndClassAndOtherNamesGiveNothing)
{
    scene_test::ClearScene();
    cMiniGameFactory& factory = cMiniGameFactory::Instance();
    // The indices run from 0 to 21 without a gap, so a keyword registered out of its place fails
    // here. The type pointers stay good because type_info objects live until the program ends.
    const struct
    {
        const char* keyword;
        int index;
        const std::type_info* type;
    } rows[] = {
        {"l01_mg_iron_heat", 0, &typeid(cMiniGameIronHeat)},
        {"l03_2_mg_boat", 1, &typeid(cMiniGameBoat)},
        {"l03_1_mg_bomb", 2, &typeid(cMiniGameBomb)},
        {"l03_mg_fish", 3, &typeid(cMiniGameFish)},
        {"l05_mg_boots", 4, &typeid(cMiniGameBoots)},
        {"l04_1_mg_shadows", 5, &typeid(cMiniGameShadows)},
        {"l04_1_mg_dashboard", 6, &typeid(cMiniGameDashboard)},
        {"l04_mg_bats", 7, &typeid(cMiniGameBats)},
        {"l04_mg_weights", 8, &typeid(cMiniGameWeights)},
        {"l05_mg_filter", 9, &typeid(cMiniGameFilter)},
        {"l05_mg_map", 10, &typeid(cMiniGameMap)},
        {"l05_3_mg_lock", 11, &typeid(cMiniGameLock)},
        {"l05_mg_basement", 12, &typeid(cMiniGameBasement)},
        {"l05_mg_wires", 13, &typeid(cMiniGameWires)},
        {"l07_mg_box", 14, &typeid(cMiniGameBox)},
        {"l07_1_mg_worms", 15, &typeid(cMiniGameWorms)},
        {"l08_mg_sunrabbit", 16, &typeid(cMiniGameSunRabbit)},
        {"l08_1_mg_lamps", 17, &typeid(cMiniGameLamps)},
        {"l08_mg_helicopter", 18, &typeid(cMiniGameHelicopter)},
        {"l08_2_mg_coins", 19, &typeid(cMiniGameCoins)},
        {"l08_1_mg_keys", 20, &typeid(cMiniGameKeys)},
        {"l09_2_mg_doubles", 21, &typeid(cMiniGameDoubles)},
    };
    cGameObject parent("parent", nullptr);
    for (const auto& row : rows) {
        EXPECT_EQ(factory.registry.IndexOf(row.keyword), row.index) << row.keyword;
        cMiniGame* game = factory.Create(row.keyword, &parent);
        // This has to stop the test on null, because typeid on a dereferenced null pointer to a
        // polymorphic class throws.
        ASSERT_NE(game, nullptr) << row.keyword;
        // Compares the exact dynamic type; a dynamic_cast would also let a class derived from the
        // expected one pass.
        EXPECT_EQ(typeid(*game), *row.type) << row.keyword;
        EXPECT_EQ(game->name, row.keyword);
        EXPECT_EQ(game->Parent(), &parent);
        EXPECT_FALSE(game->IsBuilt()) << row.keyword << ": the scene waits for the first start";
        // Asking twice for one keyword has to give two separate games, so the factory may not hand
        // out one it made before.
        cMiniGame* second = factory.Create(row.keyword, &parent);
        EXPECT_NE(second, game);
    }
    // The lookup needs the whole keyword in its exact case: the empty name, capitals, a keyword
    // short of its last letter and an unknown word each give null.
    for (const char* other : {"", "L05_MG_WIRES", "l05_mg_wire", "knots"}) {
        EXPECT_EQ(factory.Create(other, &parent), nullptr) << other;
    }
    const std::size_t count = factory.registry.Count();
    // The creator passed here returns null on purpose. An equal count alone would not show whether
    // it had replaced the first one; the Create call below does, since it would then give null and
    // the cast would stay null.
    factory.registry.Register("l05_mg_wires", [](const std::string&, cGameObject*) -> cMiniGame* { return nullptr; });
    EXPECT_EQ(factory.registry.Count(), count) << "a second registration is ignored";
    EXPECT_NE(dynamic_cast<cMiniGameWires*>(factory.Create("l05_mg_wires", &parent)), nullptr);
}

} // namespace
