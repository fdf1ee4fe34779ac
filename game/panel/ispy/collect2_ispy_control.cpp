/*
 * Shows the objects still to be found as categories, one slot per category, with a picture and the
 * number left. Open supplies the slots, Bind rebuilds the categories from the search's record, and
 * MarkFound takes found objects out. Layout carries these changes over to the slots and relies on
 * m_shown[i] being the slot of m_categories[i], so both lists must change in step. When no slot is
 * free it stops, and Update calls it again once the pool has one.
 */
#include "game/panel/ispy/collect2_ispy_control.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/text_controller.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy/collect_ispy_control.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

#include <algorithm>

cCollect2IspyControl::cCollect2IspyControl(const std::string& controlName, cIspyPanel* owner)
    : cIspyControl(controlName, owner)
{
    TakeWindow(name);
}

void cCollect2IspyControl::Update(float dt)
{
    // The slots move first, so one that becomes free in this step can be used right away.
    m_slots.Update(dt);
    if (m_waitingForSlot && !m_slots.Pool().empty()) {
        Layout();
    }
}

void cCollect2IspyControl::HandleInput()
{
    cGameObject* hovered = m_slots.ItemUnderCursor();
    if (hovered == nullptr) {
        return;
    }
    // The location shows no tooltip of its own and takes no click over the list.
    panel->foundFlag = true;
    if (cGamePanel* owner = panel->Owner()) {
        SetTooltipText(cTextManager::Instance().FindPhrase("default", "ispy_desc", hovered->name), owner->tooltip.text);
    }
}

// The object may be null when Bind finds none for the item; it still counts in the number shown.
// Slots and numbers follow at the next Layout.
void cCollect2IspyControl::AddItem(const std::string& item, cGameObject* object)
{
    RecordItem(item);
    const std::string category = ToUtf8(IspyCategory(item));
    auto entry =
        std::find_if(m_categories.begin(), m_categories.end(), [&](const sCategory& c) { return c.name == category; });
    if (entry == m_categories.end()) {
        m_categories.push_back({category, {}});
        entry = m_categories.end() - 1;
    }
    entry->objects.push_back(object);
}

bool cCollect2IspyControl::AddObject(cGameObject* object)
{
    // A search whose record is gone ("disable") lists nothing more.
    if (object == nullptr || FindRecord() == nullptr) {
        return false;
    }
    AddItem(object->name, object);
    return true;
}

void cCollect2IspyControl::Bind(const tIspyBindMap& map)
{
    if (window != nullptr) {
        for (cGameObject* child : window->Children()) {
            child->SetVisible(false);
        }
    }
    // Slots, categories and m_shown are emptied together, since Layout matches them by index.
    m_slots.HideAll();
    m_categories.clear();
    m_shown.clear();
    if (const sIspyRecord* record = FindRecord()) {
        // The loop walks copies because AddItem calls RecordItem while it runs.
        const std::vector<std::string> items = record->items;
        const std::vector<bool> found = record->found;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!found[i]) {
                auto object = map.find(items[i]);
                AddItem(items[i], object != map.end() ? object->second : nullptr);
            }
        }
    }
    Layout();
}

// Without a free page or its "slots" child no new slots are set up.
void cCollect2IspyControl::Open()
{
    if (cGameObject* page = HangUnderFreePage(m_page)) {
        if (cGameObject* slots = page->hierarchy->FindChild("slots")) {
            slots->SetVisible(true);
            std::vector<cGameObject*> slotObjects;
            slots->hierarchy->CollectNumbered(slotObjects, "slot", 1);
            m_slots.SetUp(slotObjects);
        }
    }
    cIspyControl::Open();
}

// Take categories with 2, 0 and 1 objects, all with slots. The first shows "2". The second gives
// up its slot and is erased from both lists, so the third is now at index 1, still with its own
// slot, and shows no number.
void cCollect2IspyControl::Layout()
{
    // Refilled from the categories that have a slot; objects of a category still waiting for one
    // are left out.
    objects.clear();
    m_waitingForSlot = false;
    std::size_t index = 0;
    for (std::size_t i = 0; i < m_categories.size() && index < kShownCategories;) {
        sCategory& category = m_categories[i];
        cGameObject* picture = window != nullptr ? window->hierarchy->FindChild(category.name) : nullptr;
        if (category.objects.empty()) {
            if (picture != nullptr) {
                picture->SetVisible(false);
            }
            // A category that emptied before it got a slot has nothing to give back.
            if (index < m_shown.size()) {
                m_slots.StartLeave(m_shown[index], "");
                m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(index));
            }
            // The next category is looked at with the same index; it keeps its own slot, which moves up.
            m_categories.erase(m_categories.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (index >= m_shown.size()) {
            cGameObject* slot = m_slots.Place("");
            if (slot == nullptr) {
                // No page gave slots, or a leaving slot still holds the last free one.
                m_waitingForSlot = !m_slots.Slots().empty();
                return;
            }
            m_shown.push_back(slot);
            if (picture == nullptr) {
                LOG_INFO("Not found: %s\n", category.name.c_str());
            } else {
                m_slots.SetFollower(slot, picture);
                // The slot's world matrix must be current before the picture copies it. The
                // picture starts there fully transparent.
                cObjectManager::Instance().RefreshObject(slot);
                picture->transform.SetWorldMatrix(slot->transform.worldMatrix);
                picture->transform.SetLocalColor({1.0F, 1.0F, 1.0F, 0.0F});
                picture->SetVisible(true);
            }
        }
        cGameObject* slot = m_shown[index];
        if (cGameObject* number = slot->hierarchy->FindChild("number")) {
            number->bag.SetProperty("text", category.objects.size() == 1 ? std::string()
                                                                         : std::to_string(category.objects.size()));
        }
        for (cGameObject* object : category.objects) {
            if (object != nullptr) {
                objects.push_back(object);
            }
        }
        ++index;
        ++i;
    }
}

// Without a location form the method ends after the base class's part, and the list stays as it
// was.
void cCollect2IspyControl::MarkFound(cGameObject* object)
{
    cIspyControl::MarkFound(object);
    cGameObject* form = LocationFormOf(object);
    if (form == nullptr) {
        return;
    }
    LogicServices().StartFade(form, object, false, -1.0F);
    const std::string category = ToUtf8(IspyCategory(object));
    auto entry =
        std::find_if(m_categories.begin(), m_categories.end(), [&](const sCategory& c) { return c.name == category; });
    if (entry != m_categories.end()) {
        auto first = std::find(entry->objects.begin(), entry->objects.end(), object);
        if (first != entry->objects.end()) {
            // An emptied category stays in the list here, because Layout needs its index to find
            // the slot it must release.
            entry->objects.erase(first);
        }
    }
    Layout();
}
