#include "game/panel/game_panel.h"

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/scene_resource.h"

namespace {

cGamePanel* g_gamePanel = nullptr;

} // namespace

cGamePanel::cGamePanel(cGameObject* parent) : cWindow("game_panel", parent, true)
{
    g_gamePanel = this;
    cResourcePtr<cSceneResource> scene("game_panel");
    if (scene) {
        BuildFromDescription(scene->GetRoot());
    }
    panel1 = hierarchy->FindChild("panel1");
    clothes = hierarchy->FindChild("clothes");
}

cGamePanel::~cGamePanel()
{
    if (g_gamePanel == this) {
        g_gamePanel = nullptr;
    }
}

cGamePanel* cGamePanel::Get()
{
    return g_gamePanel;
}

void cGamePanel::ShowClothes(const std::string& location)
{
    if (clothes == nullptr) {
        return;
    }
    for (cGameObject* child : clothes->Children()) {
        child->SetVisible(child->bag.GetProperty(location) == "true");
    }
}

void cGamePanel::ResetForLocation()
{
    // The strip mirrors the saved inventory and no tabs or search controls exist yet: nothing to rebuild.
}

bool cGamePanel::IsCursorOverPanelArea()
{
    return panel1 != nullptr && panel1->HitTest();
}

void ClearTooltipText()
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        SetTooltipText(std::u16string(), panel->tooltip.text);
    }
}
