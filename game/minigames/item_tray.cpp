/*
 * Moves items between their container and a drag camera as clicks arrive. OnInputPre records the
 * cursor, HandleInput changes what is held, and Update carries the held item to the recorded
 * point. The items and homes lists run in parallel, so an index in one must mean the same item in
 * the other.
 */
#include "game/minigames/item_tray.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/sound/sound_player.h"

#include <algorithm>

cItemTray::cItemTray(const std::string& objectName, cGameObject* itemContainer, cGameObject* parent)
    : cGameObject(objectName, parent), container(itemContainer)
{
    SetEvent("on_click", cObjectDelegateRef());
    SetEvent("on_remove", cObjectDelegateRef());
    if (container != nullptr) {
        container->hierarchy->SetParent(this, false);
    }
    dragCamera = new cCameraObject("camera", this);
    if (const cObjectManager* manager = cObjectManager::Alive(); manager != nullptr && manager->camera != nullptr) {
        // The settings are taken over once, here; without a manager camera the drag camera keeps
        // its own.
        dragCamera->GetCamera() = manager->camera->GetCamera();
    }
    if (container != nullptr) {
        items = container->Children();
        for (cGameObject* item : items) {
            // Homes are local matrices taken under the container, so they fit an item only while
            // the container is its parent.
            homes.push_back(item->transform.localMatrix);
        }
    }
}

void cItemTray::CallSlot(const char* slot, cGameObject* item)
{
    auto found = events.find(slot);
    if (found != events.end() && found->second) {
        // A copy keeps the delegate alive when the handler rebinds the slot.
        cObjectDelegateRef handler = found->second;
        handler->Invoke(item);
    }
}

void cItemTray::OnInputPre()
{
    cObjectManager& manager = cObjectManager::Instance();
    manager.UpdatePickRay();
    cursor = manager.mouseRay.origin;
}

bool cItemTray::HandleInput()
{
    const auto& mouse = cInputManager::Instance().Mouse();
    if (!clickLock && mouse.WasPressed(MOUSE_LEFT)) {
        cGameObject* candidate = nullptr;
        // The first hit in list order wins, not the nearest one. The held item is passed over, so
        // a click can reach an item beneath it.
        for (cGameObject* item : items) {
            if (item == held || !item->bag.visible || !item->bag.enabled) {
                continue;
            }
            const sRay ray = item->GetPickRay();
            if (item->transform.localBox.IntersectsSegment(sSegment{ray.origin, ray.direction})) {
                candidate = item;
                break;
            }
        }
        // The candidate is chosen before the handler runs. If the handler puts the held item down
        // and nothing else was hit, both pointers are null and the block below does nothing.
        if (held != nullptr) {
            CallSlot("on_click", held);
        }
        // The handler may have placed, hidden or returned the held item.
        if (candidate != held) {
            // Does nothing if the handler has already let the item go; otherwise the old item goes
            // home before another takes its place.
            ReturnHeldItem();
            if (pickUpSound) {
                cSoundPlayer::Instance().Play(pickUpSound, false, false);
            }
            held = candidate;
            if (held != nullptr) {
                held->hierarchy->SetParent(dragCamera, false);
                heldName = held->name;
            }
        }
    } else if (mouse.WasPressed(MOUSE_RIGHT)) {
        ReturnHeldItem();
    }
    if (held != nullptr) {
        dragCamera->DispatchInput(true);
    }
    return false;
}

void cItemTray::Update(float dt)
{
    cGameObject::Update(dt);
    clickLock = false;
    if (held != nullptr) {
        cMatrix world = held->transform.worldMatrix;
        // Replaces the translation row alone, so the item keeps its rotation and scale while it
        // follows the cursor.
        world.SetRow(3, cVector3d(cursor.x, cursor.y, dragDepth));
        held->transform.SetWorldMatrix(world);
    }
}

void cItemTray::ReturnHeldItem()
{
    if (held == nullptr) {
        return;
    }
    // The position in items picks the matching home. An item outside the list is let go without
    // being moved.
    auto found = std::find(items.begin(), items.end(), held);
    if (found != items.end()) {
        held->transform.SetLocalMatrix(homes[static_cast<std::size_t>(found - items.begin())]);
        if (held->Parent() != container && container != nullptr) {
            // The slot is called before the parent changes and while held is still set, so a
            // handler can see where the item comes from.
            CallSlot("on_remove", held);
            held->hierarchy->SetParent(container, false);
        }
    }
    heldName.clear();
    held = nullptr;
}

void cItemTray::ShowAllItems()
{
    for (cGameObject* item : items) {
        item->SetVisible(true);
    }
    held = nullptr;
    heldName.clear();
}

void cItemTray::HideHeldItem()
{
    if (held != nullptr) {
        held->SetVisible(false);
    }
}

void cItemTray::PlaceHeldItem(const cMatrix& world)
{
    if (held == nullptr) {
        return;
    }
    held->transform.SetWorldMatrix(world);
    if (held->Parent() != container && container != nullptr) {
        CallSlot("on_remove", held);
        held->hierarchy->SetParent(container, false);
    }
    heldName.clear();
    held = nullptr;
    // Update lifts this lock, so input handled before then cannot pick up the item just put down.
    clickLock = true;
}
