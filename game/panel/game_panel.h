#pragma once
// The game panel: the one control window of play. It carries the inventory strip, the hidden-object panel,
// the hint control, the aims journal, the object mover and the tooltip. Its tabs, buttons and drawing are
// not built yet.

#include "engine/scene/window.h"
#include "game/panel/aims_list.h"
#include "game/panel/hint_control.h"
#include "game/panel/inventory_panel.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/object_mover.h"
#include "game/panel/panel_tooltip.h"

#include <string>

class cGamePanel : public cWindow
{
public:
    // Built from the scene "game_panel" when it exists.
    explicit cGamePanel(cGameObject* parent);
    ~cGamePanel() override;

    // The one panel while it exists, else null.
    static cGamePanel* Get();

    // Shows the children of "clothes" whose property named like the location is "true", hides the others.
    void ShowClothes(const std::string& location);
    // Prepares the panel for a location being shown.
    void ResetForLocation();
    // The mouse ray hits "panel1".
    bool IsCursorOverPanelArea();

    cAimsList aims;
    cPanelTooltip tooltip;
    cObjectMover mover;
    cHintControl hint;
    cInventoryPanel inventory{this};
    cIspyPanel ispy;
    cGameObject* panel1 = nullptr;
    cGameObject* clothes = nullptr;
    // The in-game options window; only its visible flag is read.
    cGameObject* inGameOptions = nullptr;
    // The panel's models load with the first location.
    bool loadPending = true;
};

// Sets the panel's tooltip text to the empty text.
void ClearTooltipText();
