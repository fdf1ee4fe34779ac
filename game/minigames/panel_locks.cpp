/*
 * Sets the panel's permission flags for the hint and room buttons and tests whether the mouse ray
 * hits a hint button.
 */
#include "game/minigames/panel_locks.h"

#include "game/panel/game_panel.h"

void SetHintButtonsAllowed(cGamePanel& panel, bool allowed)
{
    // The hint buttons follow the control's flag.
    panel.hint.enabled = allowed;
}

void SetRoomButtonAllowed(cGamePanel& panel, bool allowed)
{
    // The flag is stored even when the panel has no room button; only the button's own state needs
    // the null check.
    panel.roomAllowed = allowed;
    if (panel.roomButton != nullptr) {
        panel.roomButton->bag.SetEnabled(allowed);
    }
}

bool CursorOverHintButtons(cGamePanel& panel)
{
    for (const char* path : {"panel1/hint_button", "ispy_text_parent/ispy_panel/hint_button"}) {
        cGameObject* button = panel.hierarchy->FindByPath(path);
        if (button != nullptr && button->ControllerHitTest(button->GetPickRay())) {
            return true;
        }
    }
    return false;
}
