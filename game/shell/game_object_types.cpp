/*
 * Ties type names to the functions that create such objects, so that "light", for instance, is
 * made by CreateLightObject. StartServices makes these entries before the loader starts, as
 * building a scene object needs its type known.
 */
#include "game/shell/game_object_types.h"

#include "engine/scene/object_manager.h"
#include "game/panel/inventory_item.h"
#include "game/scenario/character_object.h"
#include "game/scenario/disc_mover_object.h"
#include "game/scenario/light_object.h"

void RegisterLightType(cObjectFactory& factory)
{
    factory.Register("light", &CreateLightObject);
}

void RegisterDiscMoverType(cObjectFactory& factory)
{
    factory.Register("disc_mover", &CreateDiscMoverObject);
}

void RegisterInventoryType(cObjectFactory& factory)
{
    factory.Register("inventory", &CreateInventoryItem);
}

void RegisterCharacterType(cObjectFactory& factory)
{
    factory.Register("character", &CreateCharacterObject);
}
