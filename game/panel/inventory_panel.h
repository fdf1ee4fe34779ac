#pragma once
// The inventory strip of the game panel: the player's items in a scrolling strip, one of which can be taken
// onto the cursor. The saved game's inventory list is the truth; the strip mirrors it with the numbered
// "inventory_" items of the panel's scene, which a slot list hands out and slides into place.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "game/panel/slot_list.h"

#include <string>
#include <utility>
#include <vector>

class cGameObject;
class cGamePanel;
class cInventoryItem;

class cInventoryPanel
{
public:
    // The strip shows this many items at one scroll position; with more the scroll buttons work.
    static constexpr std::size_t kVisibleItems = 4;
    // An item that comes into this slot starts from the entry position.
    static constexpr int kEntrySlot = 3;

    explicit cInventoryPanel(cGamePanel* owner);
    // Finds the strip's objects in the panel's scene; without them the strip keeps only the saved list.
    void Build();

    // Adds count of the item; with fly a copy flies in from the start's translation.
    void AddItem(const cMatrix& start, const std::string& item, int count, bool fly);
    void DropItem(const std::string& item, int count);
    // The first value names the result, optionally followed by "#" and a count; every strip item named by a
    // value is used up and becomes the result.
    void Combine(const std::vector<std::pair<std::string, std::string>>& values);
    // Drops the item held on the cursor unless it was taken in this frame or "dont_drop" keeps it.
    void ReleaseCursorItem();
    // Empties the strip and the cursor, under the object manager's lock (locations call it while they load).
    void Clear();
    bool IsFlying() const;

    void Reset();
    // The start of the panel's input frame: this frame's flags are cleared before anything may set them.
    void BeginFrame();
    void Frame();
    void Update(float dt);
    void UpdateScrollButtons();
    void CheckItemVisible(cInventoryItem* item);
    void CheckAllItemsVisible();

    void OnItemClick(cGameObject* item);
    void OnItemSelect(cGameObject* item);
    void OnItemDrop(cGameObject* item);
    void OnScrollUp(cGameObject* button);
    void OnScrollDown(cGameObject* button);

    cGameObject* DiaryButton() const { return m_diary; }
    const std::vector<cInventoryItem*>& StripItems() const { return m_strip; }
    cInventoryItem* FindStripItem(const std::string& item) const;
    cSlotList& Slots() { return m_slots; }

    // The item held on the cursor, "" when none.
    std::string cursorName;
    cInventoryItem* cursorItem = nullptr;
    // The strip shows the hovered item's text in this frame; the location leaves the tooltip alone.
    bool ownTooltip = false;
    // The panel used the mouse in this input frame; the location takes no click.
    bool panelUsed = false;
    // "dont_drop": the held item stays on the cursor until an item is taken again.
    bool keepCursorItem = false;
    bool takenThisFrame = false;
    bool releaseNextFrame = false;
    bool scrolled = false;
    bool scrolling = false;

private:
    bool InStrip(const cGameObject* item) const;
    void ReleaseNow();
    void OnSlotIndexChanged(sSlotMove* move);
    void OnSlotCountChanged(cSlotList* list);
    void OnCombineMovesDone(cSlotList* list);
    void OnSlotItemRemoved(cGameObject* object);

    cGamePanel* m_owner;
    cGameObject* m_diary = nullptr;
    cGameObject* m_cutFrame = nullptr;
    cGameObject* m_scrollUp = nullptr;
    cGameObject* m_scrollDown = nullptr;
    cGameObject* m_entry = nullptr;
    cGameObject* m_combine = nullptr;
    cSlotList m_slots;
    std::vector<cInventoryItem*> m_strip;
    std::vector<cInventoryItem*> m_items;
    cResourcePtr<cSoundResource> m_combineSound;
    cInventoryItem* m_combineTarget = nullptr;
    std::string m_combineResult;
};

// True when the saved inventory's first entry of that name holds at least count.
bool HasInventoryItem(const std::string& item, int count);
