// The game's object types in the object factory.

#include "engine/scene/object_manager.h"
#include "game/shell/game_object_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills one object factory with a hand-made creator under "character" and then with the game's own
// register functions, and checks that lookup by keyword and creation by index agree; the repeated
// keyword adds no entry, so the count is 4 and the first creator keeps answering.
cGameObject* CreateOther(const std::string& name, cGameObject* parent)
{
    return new cGameObject(name, parent);
}

TEST(GameObjectTypes, EachKeywordMakesAnObjectOfItsTypeAndAnEarlierEntryWins)
{
    cObjectFactory factory;
    factory.Register("character", &CreateOther); // entered before the game's own
    RegisterLightType(factory);
    RegisterDiscMoverType(factory);
    RegisterInventoryType(factory);
    RegisterCharacterType(factory);
    ASSERT_EQ(factory.Count(), 4);
    const char* keywords[] = {"light", "disc_mover", "inventory"};
    // Index 0 belongs to the early "character" entry, so keyword i stands at i + 1: "disc_mover",
    // with i = 1, is expected at 2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(factory.GetIndex(keywords[i]), i + 1);
        std::unique_ptr<cGameObject> made(factory.Create(i + 1, "x", nullptr));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetTypeName(), keywords[i]);
        EXPECT_EQ(made->name, "x");
    }
    std::unique_ptr<cGameObject> character(factory.Create(factory.GetIndex("character"), "c", nullptr));
    EXPECT_STREQ(character->GetTypeName(), "object");
}

} // namespace
