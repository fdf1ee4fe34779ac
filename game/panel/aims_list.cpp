/*
 * Keeps two things in step: the aim records in the current profile, which are the lasting state,
 * and the panel rows that show the active ones. AddAim and CompleteAim change a record and its row
 * together, while Refresh throws the rows away and places them again from the records. m_offset
 * counts the rows scrolled past the top, and m_scrolling blocks another step until Update sees the
 * field's motion end. Build must run first for rows to appear, as it fills the pool and counts the
 * rows that fit.
 */
#include "game/panel/aims_list.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/panel/game_panel.h"
#include "game/panel/window_clips.h"
#include "game/profile/game_profile.h"

#include <algorithm>

namespace {

constexpr const char* kListPath = "panel1/aims_lists";

void PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (sound) {
        cSoundPlayer::Instance().Play(sound, false, false);
    }
}

void SetEnabled(cGameObject* object, bool on)
{
    if (object != nullptr) {
        object->bag.SetEnabled(on);
    }
}

} // namespace

void cAimsList::Build()
{
    // Without an owner m_visibleRows stays 0, which makes PlaceRow refuse rows while the records
    // still change.
    if (m_owner == nullptr) {
        return;
    }
    m_list = m_owner->hierarchy->FindByPath(kListPath);
    m_field = m_list != nullptr ? m_list->hierarchy->FindChild("field") : nullptr;
    std::vector<cGameObject*> rows;
    if (m_field != nullptr) {
        m_field->hierarchy->CollectNumbered(rows, "aim", 1);
        // The unscrolled place of the field, which Refresh returns to.
        m_fieldMatrix = m_field->transform.localMatrix;
    } else if (m_list != nullptr) {
        LOG_WARNING("gamepanel: %s/field is missing, so the aims show no rows\n", kListPath);
    }
    if (m_list != nullptr) {
        m_up = m_list->hierarchy->FindChild("aims_up");
        m_down = m_list->hierarchy->FindChild("aims_down");
        m_owner->SetChildEvent(std::string(kListPath) + "/aims_up", "on_click",
                               cObjectDelegateRef(MakeMemberDelegate(this, &cAimsList::ScrollUp)));
        m_owner->SetChildEvent(std::string(kListPath) + "/aims_down", "on_click",
                               cObjectDelegateRef(MakeMemberDelegate(this, &cAimsList::ScrollDown)));
    }
    // The pool must be filled before the count, which goes through its rows.
    m_slots.SetUp(rows);
    m_visibleRows = CountVisibleRows();
    m_appearSound.Assign("aim_appear");
    m_finishSound.Assign("aim_finish");
}

int cAimsList::CountVisibleRows()
{
    if (m_list == nullptr || m_slots.Pool().empty()) {
        return 0;
    }
    // The bounds below are compared in world space, so the transforms have to be current before
    // they are read.
    cObjectManager::Instance().RefreshObject(m_list);
    m_list->transform.UpdateWorldBounds();
    const cAxisAlignedBox list = m_list->transform.worldBox;
    if (list.IsEmpty()) {
        return 0;
    }
    int count = 0;
    for (cGameObject* row : m_slots.Pool()) {
        // A text row has no box of its own until its text is laid out; its area stands for it.
        cAxisAlignedBox box = row->transform.localBox;
        if (box.IsEmpty() && row->controller != nullptr) {
            box = row->controller->GetBounds();
        }
        box.Transform(row->transform.worldMatrix);
        // A row counts only if it fits completely. In a list from y 0 to 100, rows at 0 to 30, 30
        // to 60 and 60 to 90 count and one at 90 to 120 does not, giving 3.
        if (!box.IsEmpty() && box.min.y >= list.min.y && box.max.y <= list.max.y) {
            ++count;
        }
    }
    return count;
}

std::size_t cAimsList::FindAim(cGameProfile& profile, const std::string& name)
{
    auto found = std::find_if(profile.aims.begin(), profile.aims.end(),
                              [&](const sAimRecord& record) { return record.name == name; });
    if (found != profile.aims.end()) {
        return static_cast<std::size_t>(found - profile.aims.begin());
    }
    // Appending may move the records in memory. That is why an index is returned, and why a
    // reference to a record should be taken only after this call.
    profile.aims.push_back({0, name, std::u16string()});
    return profile.aims.size() - 1;
}

cGameObject* cAimsList::PlaceRow(const std::string& name, const std::string& clip, const std::u16string& text)
{
    // A list without bounds shows no rows rather than rows it cannot tell to be inside.
    if (m_visibleRows == 0) {
        return nullptr;
    }
    cGameObject* row = m_slots.Place(clip);
    if (row == nullptr) {
        // More active aims than rows: the aim keeps its record and shows once a refresh finds a free row.
        LOG_WARNING("Aims: no free row for %s\n", name.c_str());
        return nullptr;
    }
    m_rows[name] = row;
    row->bag.SetProperty("text", ToUtf8(text));
    return row;
}

void cAimsList::AddAim(const std::string& name, const std::u16string& text)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    sAimRecord& aim = profile->aims[FindAim(*profile, name)];
    // Only state 0 goes on, so adding an active aim again does not change its text and a completed
    // one cannot come back.
    if (aim.state != 0) {
        return;
    }
    PlaySound(m_appearSound);
    aim.state = 1;
    aim.name = name;
    if (m_owner != nullptr) {
        PlayClip(m_owner->hierarchy->FindByPath("panel1/button_aims"), "new_aim");
    }
    auto shown = m_rows.find(name);
    // A row may still be listed under this name although the record has state 0; it is reused
    // instead of taking a second one.
    if (shown != m_rows.end()) {
        shown->second->bag.SetProperty("text", ToUtf8(text));
    } else {
        PlaceRow(name, "new_aim", text);
    }
    // Saved even if no row was free, so a later Refresh can show the aim.
    aim.text = text;
    UpdateButtons();
}

void cAimsList::CompleteAim(const std::string& name)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    // An aim that was never added gets a record here too and goes straight to complete, so a later
    // AddAim for it does nothing.
    sAimRecord& aim = profile->aims[FindAim(*profile, name)];
    if (aim.state == 2 || aim.state == 3) {
        return;
    }
    aim.state = 2;
    PlaySound(m_finishSound);
    auto shown = m_rows.find(name);
    if (shown != m_rows.end()) {
        // The row goes back to the pool when its clip ends; a completed aim never shows a row again.
        m_slots.StartLeave(shown->second, "aim_complete");
        // Forgotten at once, though the row is still playing its leaving clip, so m_rows lists
        // only active aims.
        m_rows.erase(shown);
    }
    UpdateButtons();
    if (m_owner != nullptr && !m_owner->motion->IsPlaying("smile")) {
        PlayClip(m_owner, "smile");
    }
}

void cAimsList::Refresh()
{
    m_offset = 0;
    m_scrolling = false;
    if (m_field != nullptr) {
        m_field->transform.SetLocalMatrix(m_fieldMatrix);
        m_field->motion->SetBasePose(false);
    }
    // The pool and m_rows are emptied together, as m_rows points at rows that are about to be
    // handed out again.
    m_slots.HideAll();
    m_rows.clear();
    // The models of the panel may load after it is built; the rows are counted once their bounds are known.
    if (m_visibleRows == 0) {
        m_visibleRows = CountVisibleRows();
        if (m_visibleRows == 0 && m_field != nullptr && !m_boundsLogged) {
            LOG_WARNING("gamepanel: no aim row lies within %s's bounds, so the aims show no rows\n", kListPath);
            m_boundsLogged = true;
        }
    }
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        // Rows are asked for in the order of the records, so when there are too few, the later
        // active aims go without.
        for (const sAimRecord& aim : profile->aims) {
            if (aim.state == 1) {
                PlaceRow(aim.name, "aim", aim.text);
            }
        }
    }
    UpdateButtons();
}

void cAimsList::Update(float dt)
{
    m_slots.Update(dt);
    if (m_field == nullptr) {
        return;
    }
    // A row that left above the bottom of the field: the field follows the rows up.
    if (m_offset > 0 && PlacedRows() < m_offset + m_visibleRows && !m_scrolling) {
        // With 5 visible rows, offset 2 and 7 placed, one row leaving gives 6 < 7 and the offset
        // drops to 1. Had two left, the next step would follow when this motion ends, since 5 < 6.
        m_scrolling = true;
        m_field->motion->Play("up_aim");
        --m_offset;
    }
    if (m_scrolling && !m_field->motion->IsPlaying("up_aim") && !m_field->motion->IsPlaying("down_aim")) {
        m_scrolling = false;
        m_field->motion->SetBasePose(false);
        UpdateButtons();
    }
}

void cAimsList::ScrollUp(cGameObject* /*sender*/)
{
    // Clicks during a step are dropped, so the offset and the field's motion cannot drift apart.
    if (m_field != nullptr && !m_scrolling && m_offset > 0) {
        m_scrolling = true;
        --m_offset;
        m_field->motion->Play("up_aim");
    }
    UpdateButtons();
}

void cAimsList::ScrollDown(cGameObject* /*sender*/)
{
    // Stops when the last row is in view: 7 placed rows with 5 visible allow offsets 0 to 2.
    if (m_field != nullptr && !m_scrolling && m_offset + m_visibleRows < PlacedRows()) {
        ++m_offset;
        m_scrolling = true;
        m_field->motion->Play("down_aim");
    }
    UpdateButtons();
}

void cAimsList::UpdateButtons()
{
    SetEnabled(m_up, m_offset > 0);
    SetEnabled(m_down, m_offset + m_visibleRows < PlacedRows());
}
