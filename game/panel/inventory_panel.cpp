/*
 * Keeps three views of the player's items in step: the saved counts in the profile, the items in
 * the strip and the one item on the cursor. AddItem, DropItem and Combine change the saved counts
 * whether or not the strip has a place for the item. The strip objects come from m_slots, which
 * hands out free ones and reports moves, removals and finished combinations through the delegates
 * set in the constructor. Build must run before items are added or combined, and BeginFrame before
 * a frame's input, because takenThisFrame decides whether a later release may empty the cursor.
 * Frame then carries out a postponed release and follows a running scroll motion.
 */
#include "game/panel/inventory_panel.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/model_instance.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/sound/sound_player.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/inventory_item.h"
#include "game/profile/game_profile.h"

#include <algorithm>

namespace {

bool DialogActive()
{
    cDialogManager* dialogs = cDialogManager::Get();
    return dialogs != nullptr && dialogs->IsActive();
}

// Without a current profile nothing is saved, yet the callers still change the strip.
void ChangeSavedCount(const std::string& item, int delta)
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        profile->ChangeItemCount(item, delta);
    }
}

void SetEnabled(cGameObject* object, bool on)
{
    if (object != nullptr) {
        object->bag.SetEnabled(on);
    }
}

} // namespace

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : m_owner(owner)
{
    // The delegates are bound to this object's address, so the panel has to stay where it was
    // constructed; a copy's slot list would call back into the original.
    m_slots.onIndexChanged = cDelegateRef<sSlotMove*>(MakeMemberDelegate(this, &cInventoryPanel::OnSlotIndexChanged));
    m_slots.onCountChanged = cDelegateRef<cSlotList*>(MakeMemberDelegate(this, &cInventoryPanel::OnSlotCountChanged));
    m_slots.onMovesDone = cDelegateRef<cSlotList*>(MakeMemberDelegate(this, &cInventoryPanel::OnCombineMovesDone));
    m_slots.onRemoved = cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnSlotItemRemoved));
}

void cInventoryPanel::Build()
{
    cObjectHierarchy& panel = *m_owner->hierarchy;
    m_diary = panel.FindByPath("panel1/diary");
    m_cutFrame = panel.FindByPath("panel1/cut_frame");
    m_scrollUp = panel.FindByPath("panel1/scroll_up");
    m_scrollDown = panel.FindByPath("panel1/scroll_down");
    m_owner->SetChildEvent("panel1/scroll_up", "on_click",
                           cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnScrollUp)));
    m_owner->SetChildEvent("panel1/scroll_down", "on_click",
                           cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnScrollDown)));
    std::vector<cGameObject*> numbered;
    cGameObject* slotsParent = panel.FindByPath("panel1/cut_frame/slots_parent");
    if (slotsParent != nullptr) {
        slotsParent->hierarchy->CollectNumbered(numbered, "inventory_", 0);
        m_entry = slotsParent->hierarchy->FindChild("invisible");
    }
    // Only items of the strip's own type take part; another object under that name is left alone.
    std::vector<cGameObject*> objects;
    for (cGameObject* object : numbered) {
        if (auto* item = dynamic_cast<cInventoryItem*>(object)) {
            objects.push_back(item);
            // m_items keeps these objects for good, while m_strip holds the ones now standing for
            // an item. Clear needs the full list to reach objects that have already left m_strip.
            m_items.push_back(item);
            item->cutFrame = m_cutFrame;
            item->SetEvent("click", cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnItemClick)));
            item->SetEvent("select", cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnItemSelect)));
            item->SetEvent("drop", cObjectDelegateRef(MakeMemberDelegate(this, &cInventoryPanel::OnItemDrop)));
        } else {
            LOG_WARNING("gamepanel: %s is not an inventory item\n", object->name.c_str());
        }
    }
    // The slot list must know its objects before Clear, which hides them through it and empties
    // each one so that the strip starts with free items.
    m_slots.SetUp(objects);
    Clear();
    // Created even when the resource is missing; it then has no content, but Combine can use it
    // without a null check.
    m_combine = new cGameObject("combine", m_owner);
    cResourcePtr<cSceneResource> combine("item_combine_sfx");
    if (combine) {
        m_combine->BuildFromDescription(combine->GetRoot());
    }
    m_combine->SetVisible(false);
    m_combineSound.Assign("combine");
    releaseNextFrame = false;
}

cInventoryItem* cInventoryPanel::FindStripItem(const std::string& item) const
{
    auto found = std::find_if(m_strip.begin(), m_strip.end(),
                              [&item](const cInventoryItem* entry) { return entry->Item() == item; });
    return found != m_strip.end() ? *found : nullptr;
}

// Compares addresses without looking into the object. A hit also proves the static_cast to
// cInventoryItem in the event handlers, since m_strip holds nothing else.
bool cInventoryPanel::InStrip(const cGameObject* item) const
{
    return std::find(m_strip.begin(), m_strip.end(), item) != m_strip.end();
}

// The saved count rises before a place is looked for. With the strip full, Place gives null and
// the item exists in the profile alone, where Combine can still use it up.
void cInventoryPanel::AddItem(const cMatrix& start, const std::string& item, int count, bool fly)
{
    if (count < 1) {
        LOG_WARNING("Inventory: %i of %s cannot be added\n", count, item.c_str());
        return;
    }
    ChangeSavedCount(item, count);
    std::unique_ptr<cParticleSystem> effect;
    if (fly) {
        effect = m_owner->effects.Play("fly_effect", start.GetTranslation());
    }
    // An item already in the strip just gets a higher count. The number of strip items stays the
    // same, so the scroll buttons need no update, and the cursor item is kept.
    if (cInventoryItem* held = FindStripItem(item)) {
        held->AddCount(count, std::move(effect), start, fly);
        return;
    }
    if (auto* placed = static_cast<cInventoryItem*>(m_slots.Place(std::string()))) {
        m_strip.push_back(placed);
        // The item's model gives it the box that tells whether it lies inside the frame, so it comes first;
        // checked before, a new item counts as outside and its copy flies to the diary button.
        placed->SetItem(item);
        cObjectManager::Instance().RefreshObject(placed);
        CheckItemVisible(placed);
        placed->AddCount(count, std::move(effect), start, fly);
    }
    // A newly added item empties the cursor, unless the player took something onto it in this same
    // frame.
    if (!takenThisFrame) {
        ReleaseNow();
    }
    UpdateScrollButtons();
}

// Pointer, name and cursor model go together, so that the cursor never shows a model without a
// name. With keepCursorItem set the whole call does nothing.
void cInventoryPanel::ReleaseNow()
{
    if (keepCursorItem) {
        return;
    }
    cursorItem = nullptr;
    cursorName.clear();
    m_owner->tooltip.cursorModel.reset();
}

void cInventoryPanel::ReleaseCursorItem()
{
    if (!takenThisFrame) {
        ReleaseNow();
    }
}

// panelUsed is set before the strip check, so a click on an item that is just leaving still counts
// as the panel's and does not reach the location behind it.
void cInventoryPanel::OnItemClick(cGameObject* object)
{
    if (DialogActive()) {
        return;
    }
    panelUsed = true;
    if (!InStrip(object)) {
        return;
    }
    auto* item = static_cast<cInventoryItem*>(object);
    // Protects the new cursor item from releases later in this frame. Clearing keepCursorItem ends
    // an earlier hold, which would otherwise block the release of this item too.
    takenThisFrame = true;
    keepCursorItem = false;
    cursorItem = item;
    cursorName = item->Item();
    m_owner->tooltip.cursorModel = std::make_unique<cModelInstance>(cModelRef(item->Item()));
}

void cInventoryPanel::OnItemSelect(cGameObject* object)
{
    if (DialogActive()) {
        return;
    }
    panelUsed = true;
    if (!InStrip(object)) {
        return;
    }
    ownTooltip = true;
    const auto* item = static_cast<cInventoryItem*>(object);
    SetTooltipText(cTextManager::Instance().FindPhrase("default", "inventory", item->Item()), m_owner->tooltip.text);
}

// Runs when DropItem has used up the last one. The cursor is compared by name and released even if
// the item was taken in this frame. The object keeps its item name while it leaves;
// OnSlotItemRemoved empties it.
void cInventoryPanel::OnItemDrop(cGameObject* object)
{
    if (InStrip(object)) {
        auto* item = static_cast<cInventoryItem*>(object);
        if (item->Item() == cursorName) {
            ReleaseNow();
        }
        m_slots.StartLeave(item, std::string());
        std::erase(m_strip, item);
    }
    UpdateScrollButtons();
}

// Frees the object for its next use. The erase finds nothing when OnItemDrop has already taken the
// item out of the strip, which does no harm.
void cInventoryPanel::OnSlotItemRemoved(cGameObject* object)
{
    auto* item = static_cast<cInventoryItem*>(object);
    item->SetItem(std::string());
    item->ClearFlies();
    std::erase(m_strip, item);
    // The pointer is cleared even where keepCursorItem or takenThisFrame holds back ReleaseNow,
    // because the object no longer stands for that item. The cursor's name and model then stay.
    if (cursorItem == item) {
        cursorItem = nullptr;
    }
    if (!takenThisFrame) {
        ReleaseNow();
    }
    UpdateScrollButtons();
}

// An item moving into slot 3 starts at the place of the "invisible" object, so it slides in from
// there; moves to other slots are left as they are.
void cInventoryPanel::OnSlotIndexChanged(sSlotMove* move)
{
    if (move->newIndex == kEntrySlot && m_entry != nullptr) {
        move->useStart = true;
        move->start = m_entry->transform.localMatrix;
    }
}

void cInventoryPanel::OnSlotCountChanged(cSlotList* /*list*/)
{
    CheckAllItemsVisible();
}

// The strip count stops at 0. With 2 held and n = 3 it becomes -1, is set to 0, the model goes and
// "drop" leads to OnItemDrop. The check on the old count keeps an item already at 0 from firing
// "drop" again.
void cInventoryPanel::DropItem(const std::string& item, int n)
{
    if (n < 1) {
        LOG_WARNING("Inventory: %i of %s cannot be dropped\n", n, item.c_str());
        return;
    }
    ChangeSavedCount(item, -n);
    if (cInventoryItem* held = FindStripItem(item)) {
        const int old = held->count;
        held->count -= n;
        held->shown = true;
        if (old > 0 && held->count < 1) {
            held->count = 0;
            held->DeleteModel();
            held->FireEvent("drop");
        }
        held->UpdateCountDisplay();
    }
    // The release waits for the next Frame, so code running until then can still read cursorName,
    // for instance after a drop from 3 to 2.
    releaseNextFrame = true;
}

// Uses up the named items and turns one of them, the target, into the result. The target is the
// leftmost item inside the frame: with items at x 300 and 180 inside and one at 90 outside, the
// one at 180 is chosen.
void cInventoryPanel::Combine(const std::vector<std::pair<std::string, std::string>>& values)
{
    if (values.empty() || values.front().second.empty()) {
        LOG_WARNING("Inventory: a combination without a result is ignored\n");
        return;
    }
    m_combineResult = values.front().second;
    cInventoryItem* target = nullptr;
    float bestX = 1024.0F;
    std::vector<cInventoryItem*> combined;
    for (cInventoryItem* item : m_strip) {
        for (const auto& value : values) {
            if (item->Item() != value.second) {
                continue;
            }
            // The whole held count is used up, not one piece: an item with count 3 lowers the
            // saved count by 3.
            ChangeSavedCount(value.second, -item->count);
            combined.push_back(item);
            const float x = item->transform.worldMatrix._41;
            if (item->inside && x < bestX) {
                target = item;
                bestX = x;
            }
            // Each strip item is taken once; a second value with the same name would otherwise
            // subtract its count again.
            break;
        }
    }
    // Items that only the saved game holds (the strip was full) are used up there.
    bool savedOnly = false;
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        for (const auto& value : values) {
            // Strip items are skipped here because the loop above has already lowered their saved
            // counts.
            if (FindStripItem(value.second) != nullptr || !HasInventoryItem(value.second, 1)) {
                continue;
            }
            for (const sInventoryEntry& entry : profile->inventory) {
                if (entry.name == value.second) {
                    ChangeSavedCount(value.second, -static_cast<int>(entry.count));
                    savedOnly = true;
                    // Leaving at once matters, since ChangeSavedCount works on the profile whose
                    // list is being walked.
                    break;
                }
            }
        }
    }
    // Nothing was used up, so no result may be given.
    if (combined.empty() && !savedOnly) {
        return;
    }
    if (target == nullptr && !combined.empty()) {
        target = combined.front();
    }
    m_combineTarget = target;
    // A single item changes at once. With several, the others slide to the target first and
    // OnCombineMovesDone converts it. With none in the strip, the result goes to the saved list
    // alone.
    if (combined.size() == 1) {
        target->ConvertTo(m_combineResult);
    } else if (combined.size() > 1) {
        m_combine->SetVisible(true);
        m_combine->hierarchy->SetParent(target, false);
        m_combine->animation->Play("combine");
        m_combine->motion->Play("combine");
        if (m_combineSound) {
            cSoundPlayer::Instance().Play(m_combineSound, false, false);
        }
        for (cInventoryItem* item : combined) {
            if (item != target) {
                m_slots.MoveToTarget(item, target);
            }
        }
    }
    // The result is saved now and not after the slide, so the profile is complete during the
    // animation. "name#2" adds 2 of "name".
    const auto [name, n] = SplitItemCount(m_combineResult);
    ChangeSavedCount(name, n);
    releaseNextFrame = true;
}

// The target may have left the strip during the slide; then it is not converted. Resetting the
// pointer keeps later finished moves from converting it again.
void cInventoryPanel::OnCombineMovesDone(cSlotList* /*list*/)
{
    if (m_combineTarget != nullptr && InStrip(m_combineTarget)) {
        m_combineTarget->ConvertTo(m_combineResult);
    }
    m_combineTarget = nullptr;
    UpdateScrollButtons();
}

// Empties the cursor even when keepCursorItem is set, and leaves the saved counts alone.
void cInventoryPanel::Clear()
{
    cLockGuard lock(cObjectManager::Instance().GetLock());
    cursorItem = nullptr;
    cursorName.clear();
    m_owner->tooltip.cursorModel.reset();
    m_slots.HideAll();
    m_strip.clear();
    m_combineTarget = nullptr;
    for (cInventoryItem* item : m_items) {
        item->SetItem(std::string());
        item->ClearFlies();
    }
    UpdateScrollButtons();
}

void cInventoryPanel::Reset()
{
    cursorName.clear();
    cursorItem = nullptr;
    m_owner->tooltip.cursorModel.reset();
    for (cInventoryItem* item : m_strip) {
        item->UpdateCountDisplay();
    }
    SetEnabled(m_scrollUp, true);
    SetEnabled(m_scrollDown, false);
    // Positions must be current before the bounds are tested against the frame.
    cObjectManager::Instance().RefreshObject(m_owner);
    for (cInventoryItem* item : m_strip) {
        CheckItemVisible(item);
    }
    // Cleared before UpdateScrollButtons, which would otherwise play "down" for a short strip.
    // That call also replaces the button states set above.
    scrolled = false;
    scrolling = false;
    UpdateScrollButtons();
}

void cInventoryPanel::BeginFrame()
{
    takenThisFrame = false;
    panelUsed = false;
    ownTooltip = false;
}

// While the strip moves, both buttons are off and the inside flags are renewed each frame. After
// the motion ends, one last check fixes the flags and the buttons come back.
void cInventoryPanel::Frame()
{
    if (releaseNextFrame) {
        ReleaseNow();
        releaseNextFrame = false;
    }
    if (!scrolling) {
        return;
    }
    if (m_owner->motion->IsPlaying("up") || m_owner->motion->IsPlaying("down")) {
        SetEnabled(m_scrollUp, false);
        SetEnabled(m_scrollDown, false);
        for (cInventoryItem* item : m_strip) {
            CheckItemVisible(item);
        }
        return;
    }
    CheckAllItemsVisible();
    UpdateScrollButtons();
    scrolling = false;
}

void cInventoryPanel::Update(float dt)
{
    // m_combine is null until Build. The effect is hidden after both its animation and its motion
    // have ended.
    if (m_combine != nullptr && m_combine->bag.visible && !m_combine->animation->IsPlaying("combine") &&
        !m_combine->motion->IsPlaying("combine")) {
        m_combine->SetVisible(false);
    }
    m_slots.Update(dt);
}

void cInventoryPanel::OnScrollUp(cGameObject* /*button*/)
{
    scrolled = true;
    scrolling = true;
    m_owner->motion->Play("up");
    UpdateScrollButtons();
}

void cInventoryPanel::OnScrollDown(cGameObject* /*button*/)
{
    scrolled = false;
    scrolling = true;
    m_owner->motion->Play("down");
    UpdateScrollButtons();
}

// With 4 items or fewer both buttons are off, and a scrolled strip moves back once. With 5,
// exactly one works: up when not scrolled, down when scrolled.
void cInventoryPanel::UpdateScrollButtons()
{
    if (m_strip.size() <= kVisibleItems) {
        SetEnabled(m_scrollUp, false);
        SetEnabled(m_scrollDown, false);
        if (scrolled) {
            m_owner->motion->Play("down");
            scrolled = false;
        }
        return;
    }
    SetEnabled(m_scrollUp, !scrolled);
    SetEnabled(m_scrollDown, scrolled);
}

void cInventoryPanel::CheckItemVisible(cInventoryItem* item)
{
    if (m_cutFrame == nullptr) {
        item->inside = true;
        return;
    }
    m_cutFrame->transform.UpdateWorldBounds();
    item->transform.UpdateWorldBounds();
    const cAxisAlignedBox& frame = m_cutFrame->transform.GetWorldBounds();
    const cAxisAlignedBox& box = item->transform.GetWorldBounds();
    // The boxes must overlap by at least 2 units on both axes. An item ending at x 50 is outside a
    // frame starting at 49, as 48 < 49, but inside one starting at 48.
    item->inside = box.max.x - 2.0F >= frame.min.x && box.min.x + 2.0F <= frame.max.x &&
                   box.max.y - 2.0F >= frame.min.y && box.min.y + 2.0F <= frame.max.y;
}

void cInventoryPanel::CheckAllItemsVisible()
{
    for (cInventoryItem* item : m_strip) {
        CheckItemVisible(item);
    }
}

bool cInventoryPanel::IsFlying() const
{
    return std::any_of(m_strip.begin(), m_strip.end(),
                       [](const cInventoryItem* item) { return !item->fly->records.empty(); });
}

bool HasInventoryItem(const std::string& item, int count)
{
    const cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return false;
    }
    return std::any_of(profile->inventory.begin(), profile->inventory.end(), [&](const sInventoryEntry& entry) {
        // The comparison is made in signed 64 bits. A count of 0 is met by an entry holding 0, but
        // not by a missing one.
        return entry.name == item && static_cast<std::int64_t>(entry.count) >= count;
    });
}
