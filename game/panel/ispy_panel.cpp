#include "game/panel/ispy_panel.h"

#include "engine/foundation/math/random.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/game_object.h"
#include "game/profile/game_profile.h"

#include <algorithm>

namespace {

// The window's objects whose property matches, depth first in child order, each before its children.
std::vector<cGameObject*> CollectMarked(cGameObject* window, bool manualToo)
{
    std::vector<cGameObject*> found;
    if (window == nullptr) {
        return found;
    }
    std::vector<cGameObject*> stack(window->Children().rbegin(), window->Children().rend());
    while (!stack.empty()) {
        cGameObject* object = stack.back();
        stack.pop_back();
        if (object->bag.GetProperty("ispy") == "true" || (manualToo && object->bag.GetProperty("manual") == "true")) {
            found.push_back(object);
        }
        stack.insert(stack.end(), object->Children().rbegin(), object->Children().rend());
    }
    return found;
}

} // namespace

void cIspyControl::AddObject(cGameObject* object)
{
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
        objects.push_back(object);
    }
    // The saved record lists what the search asks for, so a restored game finds the same objects.
    sIspyRecord* record = FindRecord();
    if (record != nullptr &&
        std::find(record->items.begin(), record->items.end(), object->name) == record->items.end()) {
        record->items.push_back(object->name);
        record->found.push_back(false);
    }
}

sIspyRecord* cIspyControl::FindRecord() const
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    auto record = std::find_if(profile->ispyRecords.begin(), profile->ispyRecords.end(),
                               [&](const sIspyRecord& r) { return r.control == name; });
    return record == profile->ispyRecords.end() ? nullptr : &*record;
}

void cIspyPanel::BindLocation(cGameObject* window)
{
    m_location = window;
    const std::vector<cGameObject*> marked = CollectMarked(window, true);
    for (const auto& control : controls) {
        const sIspyRecord* record = control->FindRecord();
        if (record == nullptr) {
            continue;
        }
        for (cGameObject* object : marked) {
            if (std::find(record->items.begin(), record->items.end(), object->name) != record->items.end()) {
                control->AddObject(object);
            }
        }
    }
}

void cIspyPanel::Reset()
{
    m_location = nullptr;
    m_current = nullptr;
    controls.clear();
}

void cIspyPanel::EnsureDialog(const std::string& name)
{
    if (std::find(dialogs.begin(), dialogs.end(), name) == dialogs.end()) {
        dialogs.push_back(name);
    }
}

void cIspyPanel::EnableControl(const std::string& type, const std::string& name)
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        sIspyRecord record;
        record.control = name;
        record.type = type;
        profile->ispyRecords.push_back(record);
    }
    controls.push_back(std::make_unique<cIspyControl>(type, name));
    m_current = controls.back().get();
    Open(*m_current);
}

void cIspyPanel::SelectControl(const std::string& name)
{
    for (const auto& control : controls) {
        if (control->name == name) {
            m_current = control.get();
            return;
        }
    }
}

void cIspyPanel::RestoreControls()
{
    for (const auto& control : controls) {
        if (const sIspyRecord* record = control->FindRecord(); record != nullptr && !record->open) {
            Open(*control);
        }
    }
}

void cIspyPanel::Open(cIspyControl& control)
{
    if (sIspyRecord* record = control.FindRecord()) {
        record->open = true;
    }
    if (m_location != nullptr) {
        BindLocation(m_location);
    }
}

void cIspyPanel::AddRandomItems(int count)
{
    if (m_current == nullptr || m_location == nullptr) {
        return;
    }
    std::vector<cGameObject*> candidates = CollectMarked(m_location, false);
    std::vector<std::u16string> captions;
    for (cGameObject* object : candidates) {
        object->transform.SetLocalColor({1.0F, 1.0F, 1.0F, 1.0F});
        captions.push_back(cTextManager::Instance().FindPhrase("default", m_location->name, object->name));
    }
    // A location without hidden-object objects has nothing to draw from.
    for (int pick = 0; pick < count && !candidates.empty(); ++pick) {
        const std::size_t index = static_cast<std::size_t>(Random()) % candidates.size();
        const std::u16string caption = captions[index];
        // The drawn object first, then every other one with its caption, in scene order.
        for (std::size_t i = index; i < candidates.size();) {
            m_current->AddObject(candidates[i]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            captions.erase(captions.begin() + static_cast<std::ptrdiff_t>(i));
            i = static_cast<std::size_t>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
        }
    }
}

void cIspyPanel::DisableControl(const std::string& name)
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        std::erase_if(profile->ispyRecords, [&](const sIspyRecord& record) { return record.control == name; });
    }
    std::erase_if(controls, [&](const std::unique_ptr<cIspyControl>& control) {
        if (control->name != name) {
            return false;
        }
        if (m_current == control.get()) {
            m_current = nullptr;
        }
        return true;
    });
}

void cIspyPanel::PickUp(cGameObject* object)
{
    for (const auto& control : controls) {
        sIspyRecord* record = control->FindRecord();
        if (record == nullptr) {
            continue;
        }
        auto listed = std::find(record->items.begin(), record->items.end(), object->name);
        if (listed == record->items.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(listed - record->items.begin());
        if (index < record->found.size()) {
            record->found[index] = true;
        }
        std::erase(control->objects, object);
        return;
    }
}
