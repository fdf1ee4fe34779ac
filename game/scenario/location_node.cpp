/*
 * Builds and tracks the windows that belong to one location, forming a tree in which each
 * sub-location has a node of its own. Sub-locations are made on first request and then reused, and
 * the open pointers form a chain from the outer window to the innermost open one. After a restore,
 * each node remembers which of its sub-locations started afresh, and CollectStartedAfresh gathers
 * these over the tree.
 */
#include "game/scenario/location_node.h"

#include "engine/foundation/core/log.h"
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
    // A sub-location is built with the scenario that names it, and builds its own in turn: one that names a
    // location it lies in would never end, and the nesting is bounded for any chain of names.
    int depth = 0;
    for (const cLocationForm* up = m_owner; up != nullptr; up = up->parentLocation) {
        if (up->name == name) {
            LOG_ERROR("Location '%s': sub-location '%s' lies inside itself; it is not built.\n", m_owner->name.c_str(),
                      name.c_str());
            return nullptr;
        }
        ++depth;
    }
    // The depth counts the owner and everything above it. A main location gives 1, so its
    // sub-location is level 1; an owner at level 16 gives 17 and is refused.
    if (depth > kMaxSublocationDepth) {
        LOG_ERROR("Location '%s': sub-location '%s' is nested deeper than %d levels; it is not built.\n",
                  m_owner->name.c_str(), name.c_str(), kMaxSublocationDepth);
        return nullptr;
    }
    auto* sub = new cLocationForm(name, m_owner);
    sublocations.push_back(sub);
    return sub;
}

void cLocationNode::OpenSublocation(cLocationForm* window)
{
    ClearTooltipText();
    cCursorManager::Instance().SetCursor("cursor");
    // Null is allowed: it marks that no sub-location is open and shows nothing.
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
    // Listed before its scene is looked up, so a form without a scene stays as an empty window and
    // is not built again on the next call.
    runForms.push_back(form);
    cResourcePtr<cSceneResource> scene(name);
    if (scene) {
        form->BuildFromDescription(scene->GetRoot());
    }
}

void cLocationNode::StartSubForm(const std::string& name)
{
    cWindow* form = FindRunForm(name);
    // A form that is still appearing, working or disappearing is not started again, but the fades
    // wait for it all the same.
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
    startedAfresh.clear();
    // Every sub-location comes back or starts afresh, also those after one that could not come back.
    for (cLocationForm* sub : sublocations) {
        // Without a profile nothing can come back, so every sub-location that has logic counts as
        // started afresh.
        if (sub->logic && (profile == nullptr || !sub->logic->RestoreStates(*profile))) {
            startedAfresh.push_back(sub);
        }
    }
    return startedAfresh.empty();
}

std::vector<const cGameObject*> cLocationNode::CollectStartedAfresh() const
{
    std::vector<const cGameObject*> fresh;
    std::vector<const cLocationNode*> pending{this};
    while (!pending.empty()) {
        const cLocationNode* node = pending.back();
        pending.pop_back();
        for (const cLocationForm* sub : node->sublocations) {
            // A sub-location that started afresh stands for everything inside it, so its own node
            // is not searched; only the restored ones are looked into further.
            if (std::find(node->startedAfresh.begin(), node->startedAfresh.end(), sub) != node->startedAfresh.end()) {
                fresh.push_back(sub);
            } else if (sub->node) {
                pending.push_back(sub->node.get());
            }
        }
    }
    return fresh;
}

// The climb through the parents settles whether the object lies under this owner at all. The
// sub-locations are then asked in turn, so the deepest match wins, and the owner is the answer
// when none of them holds the object.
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
        // Taken before the state changes, so the walk can go on to the inner node even if closing
        // changes the open pointer.
        cLocationForm* sub = node->open;
        if (sub->state == cWindow::kDisappear) {
            sub->SetState(cWindow::kClosed);
            sub->SetState(cWindow::kIdle);
            if (node->m_owner->logic && node->m_owner->logic->GetResumeCommand() != nullptr) {
                // What the run returns becomes the new resume command, so the tree can go on from
                // there later.
                node->m_owner->logic->SetResumeCommand(RunCommandTree(node->m_owner->logic->GetResumeCommand()));
            }
        }
        node = sub->node.get();
    }
}
