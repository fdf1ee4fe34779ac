#include "game/panel/hint_control.h"

#include "game/panel/game_panel.h"

void cHintControl::Build()
{
    m_buttons[0] = m_owner->hierarchy->FindByPath("panel1/hint_button");
    m_buttons[1] = m_owner->hierarchy->FindByPath("ispy_text_parent/ispy_panel/hint_button");
}

void cHintControl::TestHover()
{
    for (cGameObject* button : m_buttons) {
        if (button != nullptr && button->ControllerHitTest(button->GetPickRay())) {
            m_owner->inventory.panelUsed = true;
        }
    }
}
