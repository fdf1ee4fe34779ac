/*
 * Keeps the numbers of a collecting search per category and writes them into the text objects of
 * its window. AddObject and Bind both go through AddItem, which feeds the remaining list, the
 * saved record and the counters together; MarkFound takes a find off again and Refresh shows the
 * result. Open empties the counters, so a Bind has to follow it to fill them again from the
 * record.
 */
#include "game/panel/ispy/collect_ispy_control.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

#include <algorithm>

std::u16string IspyCategory(const std::string& item)
{
    const std::u16string& text = cTextManager::Instance().FindPhrase("ispy", "collect", item);
    return text.empty() ? u"default" : text;
}

std::u16string IspyCategory(const cGameObject* object)
{
    return IspyCategory(object->name);
}

cCollectIspyControl::cCollectIspyControl(const std::string& controlName, cIspyPanel* owner)
    : cIspyControl(controlName, owner)
{
    TakeWindow(name);
}

void cCollectIspyControl::AddItem(const std::string& item, cGameObject* object, bool found)
{
    // An item already found, or one without an object here, is counted below but cannot be
    // clicked; the search through the list keeps a pointer from joining twice.
    if (object != nullptr && !found && std::find(objects.begin(), objects.end(), object) == objects.end()) {
        objects.push_back(object);
    }
    RecordItem(item);
    sCounts& counts = m_counters[IspyCategory(item)];
    if (!found) {
        // Of three items in a category, one found, one not in this location and one present, the
        // counters end as left 2, inLocation 1 and total 3.
        ++counts.left;
        if (object != nullptr) {
            ++counts.inLocation;
        }
    }
    ++counts.total;
    Refresh();
}

bool cCollectIspyControl::AddObject(cGameObject* object)
{
    // A search whose record is gone ("disable") counts nothing more.
    if (object == nullptr || FindRecord() == nullptr) {
        return false;
    }
    AddItem(object->name, object, false);
    return true;
}

void cCollectIspyControl::Bind(const tIspyBindMap& map)
{
    objects.clear();
    m_counters.clear();
    if (const sIspyRecord* record = FindRecord()) {
        // Copied because AddItem reaches the same record through RecordItem, which may write to
        // these vectors.
        const std::vector<std::string> items = record->items;
        const std::vector<bool> found = record->found;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto object = map.find(items[i]);
            AddItem(items[i], object != map.end() ? object->second : nullptr, found[i]);
        }
    }
    Refresh();
}

void cCollectIspyControl::Refresh()
{
    if (window == nullptr) {
        return;
    }
    for (const auto& [category, counts] : m_counters) {
        cGameObject* entry = window->hierarchy->FindChild(ToUtf8(category));
        if (entry == nullptr) {
            continue;
        }
        const std::pair<const char*, int> counters[] = {
            {"left", counts.left}, {"total", counts.total}, {"total_location", counts.inLocation}};
        for (const auto& [child, value] : counters) {
            if (cGameObject* text = entry->hierarchy->FindChild(child)) {
                text->bag.SetProperty("text", std::to_string(value));
            }
        }
    }
}

void cCollectIspyControl::Open()
{
    HangUnderFreePage(m_page);
    cIspyControl::Open();
    m_counters.clear();
}

void cCollectIspyControl::MarkFound(cGameObject* object)
{
    cIspyControl::MarkFound(object);
    cGameObject* form = LocationFormOf(object);
    // Without a running location the found bit is already set, but the counters keep their values
    // until the next Bind.
    if (form == nullptr) {
        return;
    }
    LogicServices().StartFade(form, object, false, -1.0F);
    sCounts& counts = m_counters[IspyCategory(object)];
    --counts.left;
    --counts.inLocation;
    Refresh();
}
