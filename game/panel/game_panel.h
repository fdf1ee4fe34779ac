#pragma once
// The game panel: the one control window of play. It carries the inventory strip, the hidden-object panel,
// the hint control, the aims journal, the object mover, the effects description and the tooltip, three tabs
// whose enabling and disabling wait on the panel's animations, the room and menu buttons and the clothes.

#include "engine/scene/window.h"
#include "game/panel/aims_list.h"
#include "game/panel/effects_desc.h"
#include "game/panel/hint_control.h"
#include "game/panel/inventory_panel.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/object_mover.h"
#include "game/panel/panel_tooltip.h"

#include <string>
#include <vector>

// A tab button waiting for its enable or disable clip on the panel to end.
struct sPendingTabRecord
{
    std::string name;
    bool show = false;
    cGameObject* button = nullptr;
    cObjectDelegateRef callback;
};

class cGamePanel : public cWindow
{
public:
    static constexpr int kTabCount = 3;

    // Built from the scene "gamepanel", with no parent; the object manager's next update attaches it under the
    // owner's "rt/target", or under the camera when the owner is none or has no such child.
    explicit cGamePanel(cGameObject* owner);
    ~cGamePanel() override;

    // The one panel while it exists, else null.
    static cGamePanel* Get();

    bool HandleInput() override;
    void Update(float dt) override;
    void Draw() override;
    // The children take input only while the panel is working.
    void SetStateValue(int value) override;
    void Show() override;
    void Hide() override;

    void SelectTab(int index);
    void SetTabEnabled(int index, bool enabled, bool withEffect);
    void OnTabButton(cGameObject* sender);
    void OnTabClosed(cGameObject* sender);
    // Shows the children of "clothes" whose property named like the location is "true".
    void ShowClothes(const std::string& location);
    // Rebuilds the tabs and the strip from the saved game for a location being shown.
    bool ResetForLocation();
    void OnMenuButton(cGameObject* sender);
    void OnBackToMainMenu(cGameObject* sender);
    // The options window is a window of its own, which a scene clear-out may delete before the panel.
    void OnOptionsDeleted(cGameObject* sender);
    // The mouse ray hits "panel1"'s own model.
    bool IsCursorOverPanelArea();
    int SelectedTab() const { return m_selected; }
    const std::vector<sPendingTabRecord>& PendingTabs() const { return m_pending; }
    cGameObject* TabButton(int index) const { return m_tabButtons[static_cast<std::size_t>(index)]; }
    cGameObject* TabList(int index) const { return m_tabLists[static_cast<std::size_t>(index)]; }

    // Declared in this order so that they are destroyed effects first, aims journal last.
    cAimsList aims{this};
    cPanelTooltip tooltip;
    cObjectMover mover;
    cHintControl hint{this};
    cInventoryPanel inventory{this};
    cIspyPanel ispy{this};
    cEffectsDesc effects;
    cGameObject* panel1 = nullptr;
    cGameObject* clothes = nullptr;
    cGameObject* roomButton = nullptr;
    // The in-game options window; built by the panel, attached under the camera, never deleted by it.
    cWindow* inGameOptions = nullptr;
    // The panel's models load with the first location.
    bool loadPending = true;
    // A mini-game clears it while it runs.
    bool roomAllowed = true;
    // Sets the flag and the room button at once, not only from the next input pass.
    void SetRoomAllowed(bool allowed);

private:
    // Where the selection goes when the tab being disabled is the selected one.
    void MoveSelectionFrom(int index);
    void ResetTabs();

    std::vector<sPendingTabRecord> m_pending;
    cGameObject* m_tabButtons[kTabCount] = {nullptr, nullptr, nullptr};
    cGameObject* m_tabLists[kTabCount] = {nullptr, nullptr, nullptr};
    cObjectDelegateRef m_disableRecord;
    cObjectDelegateRef m_enableRecord;
    cObjectDelegateRef m_menuCallback;
    int m_selected = -1;
};

// Sets the panel's tooltip text to the empty text.
void ClearTooltipText();
