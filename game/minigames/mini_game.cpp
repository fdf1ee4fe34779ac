#include "game/minigames/mini_game.h"

#include "engine/scene/object_motion.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"

cMiniGame::cMiniGame(const std::string& objectName, cGameObject* parent) : cModalWindow(objectName, parent, false)
{
    border = hierarchy->FindChild("border");
}

void cMiniGame::Start()
{
    result.clear();
    Show();
    animation->Play("start");
    motion->Play("main");
}

void cMiniGame::StartDialog(const std::string& group, const std::string& dialog)
{
    cDialogManager* dialogs = cDialogManager::Get();
    if (dialogs != nullptr && !dialogs->IsActive()) {
        if (cGamePanel* panel = cGamePanel::Get()) {
            SetTooltipText(u"", panel->tooltip.text);
        }
        dialogs->StartDialog(group, dialog);
    }
    bag.SetEnabled(false);
    SetModal(false);
    waitsForDialog = true;
}

void cMiniGame::Update(float dt)
{
    cModalWindow::Update(dt);
    const cDialogManager* dialogs = cDialogManager::Get();
    if (waitsForDialog && (dialogs == nullptr || !dialogs->IsActive())) {
        waitsForDialog = false;
        bag.SetEnabled(true);
        if (state == kAppear || state == kWorking) {
            SetModal(true);
        }
    }
}
