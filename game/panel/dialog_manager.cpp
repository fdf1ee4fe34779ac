#include "game/panel/dialog_manager.h"

#include "engine/scene/text_controller.h"

namespace {

cDialogManager* g_dialogManager = nullptr;

bool DialogBlocksTooltips()
{
    return g_dialogManager != nullptr && g_dialogManager->IsActive();
}

} // namespace

cDialogManager::cDialogManager(cGameObject* parent) : cWindow("dialog_manager", parent, true)
{
    g_dialogManager = this;
    SetTooltipBlockQuery(&DialogBlocksTooltips);
}

cDialogManager::~cDialogManager()
{
    if (g_dialogManager == this) {
        g_dialogManager = nullptr;
        SetTooltipBlockQuery(nullptr);
    }
}

cDialogManager* cDialogManager::Get()
{
    return g_dialogManager;
}

void cDialogManager::Show()
{
    cWindow::Show();
    if (!pendingDialog.empty()) {
        std::string group = std::move(pendingGroup);
        std::string dialog = std::move(pendingDialog);
        pendingGroup.clear();
        pendingDialog.clear();
        StartDialog(group, dialog);
    }
}

void cDialogManager::StartDialog(const std::string& group, const std::string& dialog)
{
    if (!bag.visible) {
        pendingGroup = group;
        pendingDialog = dialog;
        return;
    }
    started.emplace_back(group, dialog);
}

void cDialogManager::HideSpeakers()
{
    // No speaker windows are made yet.
}
