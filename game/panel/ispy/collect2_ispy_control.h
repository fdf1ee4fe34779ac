#pragma once
// The collect-two find list: up to four categories at a time, each a picture riding a slot of its find page with
// the number still to find. A completed category's slot leaves and the next category moves in; hovering a picture
// shows the category's description in the panel's tooltip.

#include "game/panel/ispy_control.h"
#include "game/panel/slot_list.h"

#include <string>
#include <vector>

class cCollect2IspyControl : public cIspyControl
{
public:
    static constexpr std::size_t kShownCategories = 4;

    struct sCategory
    {
        std::string name;
        // Still to find; null for an item whose object is not in the bound location.
        std::vector<cGameObject*> objects;
    };

    cCollect2IspyControl(const std::string& controlName, cIspyPanel* panel);

    std::string GetType() const override { return "collect2"; }
    void Update(float dt) override;
    void HandleInput() override;
    bool AddObject(cGameObject* object) override;
    void MarkFound(cGameObject* object) override;
    void Bind(const tIspyBindMap& objects) override;
    void Open() override;

    void AddItem(const std::string& item, cGameObject* object);
    void Layout();

    const std::vector<sCategory>& Categories() const { return m_categories; }
    const std::vector<cGameObject*>& ShownSlots() const { return m_shown; }
    cSlotList& Slots() { return m_slots; }

private:
    int m_page = -1;
    std::vector<sCategory> m_categories;
    std::vector<cGameObject*> m_shown;
    cSlotList m_slots;
    // A category waits for a slot that is still leaving; the layout runs again once one is free.
    bool m_waitingForSlot = false;
};
