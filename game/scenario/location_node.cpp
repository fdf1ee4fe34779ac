#include "game/scenario/location_node.h"

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/scenario/command.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

#include <algorithm>

cLocationForm* cLocationNode::GetOrCreateSublocation(const std::string& name)
{
    for (cLocationForm* sub : sublocations) {
        if (sub->name == name) {
            return sub;
        }
    }
    auto* sub = new cLocationForm(name, m_owner);
    sublocations.push_back(sub);
    return sub;
}

void cLocationNode::OpenSublocation(cLocationForm* window)
{
    ClearTooltipText();
    cCursorManager::Instance().SetCursor("cursor");
    open = window;
    if (window != nullptr) {
        window->Show();
    }
}

cWindow* cLocationNode::FindRunForm(const std::string& name) const
{
    auto form = std::find_if(runForms.begin(), runForms.end(), [&](const cWindow* w) { return w->name == name; });
    return form == runForms.end() ? nullptr : *form;
}

void cLocationNode::AddSubForm(const std::string& name)
{
    if (FindRunForm(name) != nullptr) {
        return;
    }
    auto* form = new cWindow(name, m_owner, false);
    runForms.push_back(form);
    cResourcePtr<cSceneResource> scene(name);
    if (scene) {
        form->BuildFromDescription(scene->GetRoot());
    }
}

void cLocationNode::StartSubForm(const std::string& name)
{
    cWindow* form = FindRunForm(name);
    if (form != nullptr && (form->state == cWindow::kIdle || form->state == cWindow::kClosed)) {
        form->Show();
    }
    if (m_owner->fades) {
        m_owner->fades->ClearWait();
        m_owner->fades->WaitForWindow(form);
    }
}

void cLocationNode::CloseSubForm(const std::string& name)
{
    cWindow* form = FindRunForm(name);
    if (form != nullptr && form->bag.visible && form->state != cWindow::kDisappear) {
        form->Hide();
    }
}

bool cLocationNode::RestoreChildStates()
{
    cGameProfile* profile = GetCurrentGameProfile();
    restoredWhole = true;
    // Every sub-location comes back or starts afresh, also those after one that could not come back.
    for (cLocationForm* sub : sublocations) {
        if (sub->logic &&
            (profile == nullptr || !sub->logic->RestoreStates(*profile) || (sub->node && !sub->node->restoredWhole))) {
            restoredWhole = false;
        }
    }
    return restoredWhole;
}

cLocationForm* cLocationNode::FindLocationForm(cGameObject* object)
{
    cGameObject* up = object;
    while (up != nullptr && up != m_owner) {
        up = up->Parent();
    }
    if (up == nullptr) {
        return nullptr;
    }
    for (cLocationForm* sub : sublocations) {
        if (sub->node) {
            if (cLocationForm* inner = sub->node->FindLocationForm(object)) {
                return inner;
            }
        }
    }
    return m_owner;
}

void cLocationNode::FlushClosingSubforms()
{
    for (cLocationNode* node = this; node != nullptr && node->open != nullptr;) {
        cLocationForm* sub = node->open;
        if (sub->state == cWindow::kDisappear) {
            sub->SetState(cWindow::kClosed);
            sub->SetState(cWindow::kIdle);
            if (node->m_owner->logic && node->m_owner->logic->GetResumeCommand() != nullptr) {
                node->m_owner->logic->SetResumeCommand(RunCommandTree(node->m_owner->logic->GetResumeCommand()));
            }
        }
        node = sub->node.get();
    }
}
