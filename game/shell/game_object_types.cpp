#include "game/shell/game_object_types.h"

#include "engine/scene/object_manager.h"
#include "engine/scene/placeholder_objects.h"

// The light, disc-mover and character types come with the scenario commands and the inventory item with the
// panel; until then each keyword makes a plain object that answers with its keyword.
cGameObject* CreateLightObject(const std::string& name, cGameObject* parent)
{
    return new cPlaceholderObject(name, parent, "light");
}

cGameObject* CreateDiscMoverObject(const std::string& name, cGameObject* parent)
{
    return new cPlaceholderObject(name, parent, "disc_mover");
}

cGameObject* CreateInventoryObject(const std::string& name, cGameObject* parent)
{
    return new cPlaceholderObject(name, parent, "inventory");
}

cGameObject* CreateCharacterObject(const std::string& name, cGameObject* parent)
{
    return new cPlaceholderObject(name, parent, "character");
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
