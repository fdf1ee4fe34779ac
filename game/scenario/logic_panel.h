#pragma once
// The location logic's ways into the game panel and the dialog manager; each answers as if the panel were
// idle while that window does not exist (a location built before the panel, or a test without one).

#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/text_controller.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"

#include <string>

namespace logic_panel {

inline bool IsDialogActive()
{
    const cDialogManager* dialogs = cDialogManager::Get();
    return dialogs != nullptr && dialogs->IsActive();
}

inline void StartDialog(const std::string& group, const std::string& name)
{
    if (cDialogManager* dialogs = cDialogManager::Get()) {
        dialogs->StartDialog(group, name);
    }
}

// The item held on the cursor, "" when none.
inline std::string CursorItem()
{
    const cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr ? panel->inventory.cursorName : std::string();
}

inline void SetTooltip(const std::u16string& text)
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        SetTooltipText(text, panel->tooltip.text);
    }
}

} // namespace logic_panel
