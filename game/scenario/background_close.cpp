/*
 * Hides a sub-location when the player clicks away from it. Both checks leave the current location
 * alone and give way to a visible panel under the mouse. CheckJustClose reads the mouse button
 * itself, while CheckClickOutside relies on the logic's new click and a hit test of the
 * background.
 */
#include "game/scenario/background_close.h"

#include "engine/foundation/app/input_manager.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

namespace {

bool MouseOverPanel()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr && panel->bag.visible && panel->HitTest();
}

} // namespace

cBackgroundClose::cBackgroundClose(cLocationForm* owner) : m_owner(owner)
{
    background = owner->hierarchy->FindChildWithProperty("background", "true");
    if (background != nullptr) {
        const std::string just = background->bag.GetProperty("just_close");
        justClose = just == "1" || just == "true";
    }
}

bool cBackgroundClose::CheckJustClose()
{
    if (!justClose || !cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        return false;
    }
    if (m_owner->IsCurrentLocation() || MouseOverPanel()) {
        return false;
    }
    m_owner->Hide();
    return true;
}

void cBackgroundClose::CheckClickOutside()
{
    if (!m_owner->logic || !m_owner->logic->newClick || m_owner->IsCurrentLocation()) {
        return;
    }
    // Without an enabled background there is no outside to click on, so the window stays open.
    if (background == nullptr || !background->bag.enabled || background->HitTest()) {
        return;
    }
    if (m_owner->IsDialogActive() || m_owner->IsInGameOptionsVisible() || MouseOverPanel()) {
        return;
    }
    // In any other state the click is ignored.
    if (m_owner->state == cWindow::kWorking) {
        m_owner->Hide();
    }
}
