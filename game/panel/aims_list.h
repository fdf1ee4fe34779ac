#pragma once
// The aims journal, the first tab of the game panel: the saved aims of the player, whose active ones show as rows
// of a scrolling field. A new row slides in, a completed one leaves and the rows below close up; the field
// scrolls by one row a step with its own motions.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "game/panel/slot_list.h"

#include <cstddef>
#include <map>
#include <string>

class cGameObject;
class cGamePanel;
class cGameProfile;

class cAimsList
{
public:
    // Without a panel the journal keeps the saved aims and shows no rows.
    explicit cAimsList(cGamePanel* owner = nullptr) : m_owner(owner) {}

    // Finds the list, its field, rows and buttons in the panel's scene.
    void Build();
    // An aim never added (state 0, or no record yet) becomes active and gets a row with the text.
    void AddAim(const std::string& name, const std::u16string& text);
    // Unless it is complete already, the aim becomes complete and its row leaves.
    void CompleteAim(const std::string& name);
    // The rows again from the saved aims, scrolled to the top.
    void Refresh();
    void Update(float dt);
    void ScrollUp(cGameObject* sender);
    void ScrollDown(cGameObject* sender);
    void UpdateButtons();

    // The index of the saved record of that name; a missing one is appended, known but not given.
    static std::size_t FindAim(cGameProfile& profile, const std::string& name);

    // The row showing each active aim that has one.
    const std::map<std::string, cGameObject*>& Rows() const { return m_rows; }
    int VisibleRows() const { return m_visibleRows; }
    int Offset() const { return m_offset; }
    bool IsScrolling() const { return m_scrolling; }
    const cSlotList& Slots() const { return m_slots; }

private:
    // The rows that lie within the list in y; 0 while the list or the rows have no bounds yet.
    int CountVisibleRows();
    int PlacedRows() const { return static_cast<int>(m_slots.Records().size()); }
    // A row for the aim with the clip, showing the text; null when every row is taken.
    cGameObject* PlaceRow(const std::string& name, const std::string& clip, const std::u16string& text);

    cGamePanel* m_owner;
    cGameObject* m_list = nullptr;
    cGameObject* m_field = nullptr;
    std::map<std::string, cGameObject*> m_rows;
    cSlotList m_slots;
    cGameObject* m_up = nullptr;
    cGameObject* m_down = nullptr;
    cMatrix m_fieldMatrix;
    cResourcePtr<cSoundResource> m_appearSound;
    cResourcePtr<cSoundResource> m_finishSound;
    int m_visibleRows = 0;
    int m_offset = 0;
    bool m_scrolling = false;
    bool m_boundsLogged = false;
};
