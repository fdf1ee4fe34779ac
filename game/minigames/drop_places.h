#pragma once
// What the two sorting games share: the place under the cursor, the right place of a piece ("pointN" belongs on
// "placeN"), putting a held piece down on a place, and clipping the game to a frame.

#include <string>
#include <vector>

class cGameObject;
class cItemTray;
class cMiniGame;

// The first place, in order, whose own drawing controller the mouse ray hits; null when none.
cGameObject* PlaceUnderCursor(const std::vector<cGameObject*>& places);
// The piece's name is the place's with every "place" replaced by "point".
bool IsRightPlace(const cGameObject& piece, const cGameObject& place);
// The tray puts the held piece down at the place, and the piece becomes the place's child where it lies.
void PutOnPlace(cItemTray& tray, cGameObject& piece, cGameObject& place);
// Neither the game nor what its tray carries is drawn outside the frame's world rectangle.
void ClipToFrame(cMiniGame& game, cItemTray& tray, cGameObject& frame);
