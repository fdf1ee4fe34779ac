#pragma once
// The object types the engine registers, in their index order.

class cObjectFactory;

void RegisterSceneObjectTypes(cObjectFactory& factory);
