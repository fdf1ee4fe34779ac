/*
 * Counts the objects still to find per display name and shows the counts in the numbered rows of
 * the panel's strip. AddObject raises a count, MarkFound lowers it, and RefreshRows writes the
 * names out. A row and its name are tied only by position, the first row showing the first key of
 * the sorted map, so a completed name with a row keeps its entry at -1 instead of being erased.
 */
#include "game/panel/ispy/text_ispy_control.h"

#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_player.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

namespace {

void PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (sound) {
        cSoundPlayer::Instance().Play(sound, false, false);
    }
}

} // namespace

cTextIspyControl::cTextIspyControl(const std::string& controlName, cIspyPanel* owner) : cIspyControl(controlName, owner)
{
    // The panel files its strip under this fixed key, so the control's own name plays no part here
    // and text searches share the same rows.
    TakeWindow("text");
    if (window == nullptr) {
        // HitTest refuses a control without a window, so a substitute keeps the finds clickable.
        m_unseenWindow = std::make_unique<cGameObject>("text", nullptr);
        window = m_unseenWindow.get();
    } else {
        if (cGameObject* rows = window->hierarchy->FindChild("ispy_panel")) {
            rows->hierarchy->CollectNumbered(m_rows, "ispy_text_", 1);
        }
    }
    m_changeSound.Assign("panel_change");
    m_crossingSound.Assign("i_spy_crossing");
}

cTextIspyControl::~cTextIspyControl() = default;

std::u16string cTextIspyControl::DisplayName(const cGameObject* object) const
{
    cGameObject* location = panel->GetLocation();
    return cTextManager::Instance().FindPhrase("default", location != nullptr ? location->name : std::string(),
                                               object->name);
}

bool cTextIspyControl::AddObject(cGameObject* object)
{
    // A search whose record is gone ("disable") lists nothing more.
    if (FindRecord() == nullptr || !cIspyControl::AddObject(object)) {
        return false;
    }
    RecordItem(object->name);
    ++m_counts[DisplayName(object)];
    RefreshRows();
    return true;
}

void cTextIspyControl::RefreshRows()
{
    auto entry = m_counts.begin();
    for (std::size_t i = 0; i < m_rows.size() && entry != m_counts.end(); ++i, ++entry) {
        std::string text = ToUtf8(entry->first);
        // Three objects called Key give "Key x 3" and one gives "Key"; a crossed-out name at -1
        // also keeps its plain text.
        if (entry->second > 1) {
            text += " x " + std::to_string(entry->second);
        }
        m_rows[i]->bag.SetProperty("text", text);
    }
}

void cTextIspyControl::Bind(const tIspyBindMap& map)
{
    objects.clear();
    const sIspyRecord* record = FindRecord();
    // A closed list stops here with nothing clickable and leaves the shared rows as they are.
    if (record == nullptr || !record->open) {
        return;
    }
    m_counts.clear();
    // RefreshRows writes only as many rows as there are names, so older text would stay in the
    // rest.
    for (cGameObject* row : m_rows) {
        row->bag.SetProperty("text", "");
    }
    // Copied: adding an object may append to the record's names.
    const std::vector<std::string> items = record->items;
    const std::vector<bool> found = record->found;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto object = map.find(items[i]);
        if (!found[i] && object != map.end()) {
            AddObject(object->second);
        }
    }
}

void cTextIspyControl::Open()
{
    cIspyControl::Open();
    m_counts.clear();
    PlayIspyClip(window, "show");
    PlayIspyClip(panel->Owner(), "hide_panel");
    PlaySound(m_changeSound);
}

void cTextIspyControl::Close()
{
    cIspyControl::Close();
    PlaySound(m_changeSound);
    PlayIspyClip(panel->Owner(), "show_panel");
}

void cTextIspyControl::MarkFound(cGameObject* object)
{
    cIspyControl::MarkFound(object);
    cGameObject* form = LocationFormOf(object);
    if (form == nullptr) {
        return;
    }
    LogicServices().StartFade(form, object, false, -1.0F);
    // With two objects of a name, the first find leaves 1 and the plain name; the second reaches
    // 0, plays the crossing-out and stores -1, so later finds do not play it again.
    --m_counts[DisplayName(object)];
    std::size_t row = 0;
    for (auto entry = m_counts.begin(); entry != m_counts.end(); ++entry, ++row) {
        if (entry->second != 0) {
            continue;
        }
        if (row >= m_rows.size()) {
            // A name with no row of its own is only counted.
            m_counts.erase(entry);
            // The erase has ended the iterator's life, so the loop must stop; one find changes one
            // count, so no other zero is waiting.
            break;
        }
        PlayIspyClip(m_rows[row], "complete");
        PlaySound(m_crossingSound);
        entry->second = -1;
        OnRowComplete(m_rows[row]);
    }
    RefreshRows();
}
