#include "game/shell/game_object_types.h"

#include "engine/scene/object_manager.h"
#include "engine/scene/placeholder_objects.h"
#include "game/scenario/character_object.h"
#include "game/scenario/disc_mover_object.h"
#include "game/scenario/light_object.h"

// The inventory item comes with the panel; until then its keyword makes a plain object that answers with it.
cGameObject* CreateInventoryObject(const std::string& name, cGameObject* parent)
{
    return new cPlaceholderObject(name, parent, "inventory");
}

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
    factory.Register("inventory", &CreateInventoryObject);
}

void RegisterCharacterType(cObjectFactory& factory)
{
    factory.Register("character", &CreateCharacterObject);
}
