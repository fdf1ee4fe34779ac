#pragma once
// A turn arrow of a mini-game shakes once when the cursor comes onto it, unless it is disabled or already moving;
// its hovered flag clears when the cursor leaves it.

class cGameObject;

void ShakeOnHover(cGameObject& arrow, bool& hovered);
