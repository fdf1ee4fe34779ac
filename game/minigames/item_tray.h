#pragma once
// Drag and drop inside a mini-game: the children of a container are the items; a click picks one up, it hangs
// under the cursor in front of the scene, and a right click or a click on nothing puts it back home. The game
// decides in the tray's "on_click" slot what a click with an item in hand does; "on_remove" hears of an item
// going back to the container.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_resource.h"

#include <string>
#include <vector>

class cCameraObject;

class cItemTray : public cGameObject
{
public:
    // The container becomes the tray's child; its children at this point are the items.
    cItemTray(const std::string& name, cGameObject* container, cGameObject* parent);

    void OnInputPre() override;
    bool HandleInput() override;
    void Update(float dt) override;

    // The held item goes home.
    void ReturnHeldItem();
    // Every item visible and nothing held; the items stay where they are.
    void ShowAllItems();
    // The held item is made invisible and stays held.
    void HideHeldItem();
    // The held item is put down at the world matrix, and left clicks are ignored until the next update.
    void PlaceHeldItem(const cMatrix& world);

    cGameObject* container;
    std::vector<cGameObject*> items;
    std::vector<cMatrix> homes;
    cGameObject* held = nullptr;
    std::string heldName;
    cCameraObject* dragCamera = nullptr;
    float dragDepth = -1700.0F;
    cVector3d cursor;
    cResourcePtr<cSoundResource> pickUpSound;
    bool clickLock = false;

private:
    void CallSlot(const char* slot, cGameObject* item);
};
