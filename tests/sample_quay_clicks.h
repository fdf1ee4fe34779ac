#pragma once
// The sample game's quay and the lighthouse door as a player clicks them through, for the tests that play them:
// the points clicked (world coordinates, y up from the bottom of the 1024 x 768 screen), their order with what the
// saved inventory holds after each, and where the strip draws an item once it has settled.

#include "game/panel/inventory_item.h"
#include "game/panel/inventory_panel.h"
#include "game/panel/slot_list.h"
#include "game/profile/game_profile.h"

#include <string>

namespace sample_quay {

struct sPoint
{
    int x = 0;
    int y = 0;
};

inline constexpr sPoint kCrate{300, 200};
inline constexpr sPoint kBoatHook{660, 175};
inline constexpr sPoint kRope{368, 188};
inline constexpr sPoint kGullByCrate{134, 182};
inline constexpr sPoint kGullOnPlanks{824, 168};
inline constexpr sPoint kGullInCrate{512, 362};
inline constexpr sPoint kWater{520, 332};
inline constexpr sPoint kSign{934, 284};
inline constexpr sPoint kDoor{512, 256};
inline constexpr sPoint kLockKeys[] = {{614, 294}, {646, 294}, {678, 294}};
inline constexpr sPoint kMechanism{648, 218};
// The lighthouse's sign back to the quay, and the diary's play button.
inline constexpr sPoint kToQuay{104, 196};
inline constexpr sPoint kDiaryPlay{512, 78};

// One click: on the object at a point of the scene, or, when `take` names an item, on that item where the strip
// draws it (it goes to the cursor).
struct sStep
{
    const char* object; // the object clicked, in the location or its open sub-location; "" for the strip
    sPoint at;
    const char* take;
    const char* sublocation; // open once the click is done; "" for none
    const char* saved;       // the saved inventory afterwards, as "name count" words in its order
};

// The quay: the crate still lashed, the hook, the rope (it frees the crate), two gulls, the crate opened and its
// gull, the rope alone on the water (nothing), the hook on the water with the rope at hand (the grapple), the
// grapple on the water (the key), and the sign to the lighthouse.
inline const sStep kQuaySteps[] = {
    {"crate", kCrate, nullptr, "", ""},
    {"boat_hook", kBoatHook, nullptr, "", "boat_hook 1"},
    {"rope", kRope, nullptr, "", "boat_hook 1, rope 1"},
    {"carving_1", kGullByCrate, nullptr, "", "boat_hook 1, rope 1, (7)statue 1"},
    {"carving_2", kGullOnPlanks, nullptr, "", "boat_hook 1, rope 1, (7)statue 2"},
    {"crate", kCrate, nullptr, "l01_crate", "boat_hook 1, rope 1, (7)statue 2"},
    {"carving", kGullInCrate, nullptr, "", "boat_hook 1, rope 1, (7)statue 3"},
    {"", {}, "rope", "", "boat_hook 1, rope 1, (7)statue 3"},
    {"water", kWater, nullptr, "", "boat_hook 1, rope 1, (7)statue 3"},
    {"", {}, "boat_hook", "", "boat_hook 1, rope 1, (7)statue 3"},
    {"water", kWater, nullptr, "", "(7)statue 3, grapple 1"},
    {"", {}, "grapple", "", "(7)statue 3, grapple 1"},
    {"water", kWater, nullptr, "", "(7)statue 3, key 1"},
};

// The lighthouse: the key from the strip turns in the door.
inline const sStep kDoorSteps[] = {
    {"", {}, "key", "", "(7)statue 3, key 1"},
    {"door", kDoor, nullptr, "", "(7)statue 3"},
};

// The saved inventory as "name count" words, in its order.
inline std::string SavedInventory(const cGameProfile& profile)
{
    std::string words;
    for (const sInventoryEntry& entry : profile.inventory) {
        words += (words.empty() ? "" : ", ") + entry.name + " " + std::to_string(entry.count);
    }
    return words;
}

// The lighthouse's brass lock, typed three, one, two on its keys.
inline const sStep kLockSteps[] = {
    {"k3", kLockKeys[2], nullptr, "", "(7)statue 3"},
    {"k1", kLockKeys[0], nullptr, "", "(7)statue 3"},
    {"k2", kLockKeys[1], nullptr, "", "(7)statue 3"},
};

// True when the item's record is placed and the item stands on its slot.
inline bool InItsSlot(cInventoryPanel& inventory, const cGameObject* item)
{
    cSlotList& slots = inventory.Slots();
    for (const sSlotItem& record : slots.Records()) {
        if (record.object == item) {
            const cVector3d at = item->transform.localMatrix.GetTranslation();
            const cVector3d slot = slots.Slots()[static_cast<std::size_t>(record.index)].GetTranslation();
            return record.state == sSlotItem::kPlaced && at.x == slot.x && at.y == slot.y;
        }
    }
    return false;
}

// Where the strip draws the item, once its copy has landed and it has stopped sliding; false until then.
inline bool SettledStripItem(cInventoryPanel& inventory, const std::string& name, sPoint& at)
{
    cInventoryItem* item = inventory.FindStripItem(name);
    if (item == nullptr || !item->shown || !item->inside || !InItsSlot(inventory, item)) {
        return false;
    }
    const cVector3d world = item->transform.worldMatrix.GetTranslation();
    at = {static_cast<int>(world.x), static_cast<int>(world.y)};
    return true;
}

} // namespace sample_quay
