#pragma once
// The game's own scene object types, entered in the object factory before any scene is built.

class cObjectFactory;

void RegisterLightType(cObjectFactory& factory);
void RegisterDiscMoverType(cObjectFactory& factory);
void RegisterInventoryType(cObjectFactory& factory);
void RegisterCharacterType(cObjectFactory& factory);
