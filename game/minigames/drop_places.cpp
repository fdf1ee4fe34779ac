/*
 * Gives sorting games their rules for hitting, matching and filling places. The place's transform
 * and the tray's held state must agree after a drop, so PutOnPlace lets the tray go first and
 * reparents afterwards.
 */
#include "game/minigames/drop_places.h"

#include "engine/foundation/text/text.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/mini_game.h"

cGameObject* PlaceUnderCursor(const std::vector<cGameObject*>& places)
{
    for (cGameObject* place : places) {
        if (place->ControllerHitTest(place->GetPickRay())) {
            return place;
        }
    }
    return nullptr;
}

bool IsRightPlace(const cGameObject& piece, const cGameObject& place)
{
    std::string expected = place.name;
    ReplaceAll(expected, "place", "point");
    return piece.name == expected;
}

void PutOnPlace(cItemTray& tray, cGameObject& piece, cGameObject& place)
{
    const cMatrix world = place.transform.worldMatrix;
    // The tray may hang its held item back under the container, so the place must become the
    // parent after this call. The world matrix is then set again under the new parent.
    tray.PlaceHeldItem(world);
    piece.hierarchy->SetParent(&place, false);
    piece.transform.SetWorldMatrix(world);
}

void ClipToFrame(cMiniGame& game, cItemTray& tray, cGameObject& frame)
{
    frame.LoadPending();
    // The refresh comes before the bounds are read, so that they reflect the frame's current
    // placement.
    cObjectManager::Instance().RefreshObject(&game);
    cAxisAlignedBox box = frame.transform.GetWorldBounds();
    box.min.z = 0.0F;
    box.max.z = 1.0F;
    tray.dragCamera->GetCamera().SetClipRect(true, box);
    game.cameraObject->GetCamera().SetClipRect(true, box);
}
