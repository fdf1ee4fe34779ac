#include "game/panel/ispy/pic_ispy_control.h"

#include "engine/foundation/core/log.h"
#include "engine/graphics/model_instance.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

cPicIspyControl::cPicIspyControl(const std::string& controlName, cIspyPanel* owner)
    : cIspyControl(controlName, owner), m_arrival(MakeMemberDelegate(this, &cPicIspyControl::OnArrive)),
      m_tabArrival(MakeMemberDelegate(this, &cPicIspyControl::OnArriveAtTab))
{
    TakeWindow(name);
}

void cPicIspyControl::Prepare()
{
    sIspyRecord* record = FindRecord();
    if (record == nullptr || window == nullptr) {
        return;
    }
    // The pictures define the items, as they come: two pictures of one name are two items.
    for (cGameObject* child : window->Children()) {
        if (child->bag.GetProperty("ispy") == "true") {
            record->items.push_back(child->name);
        }
    }
    record->found.assign(record->items.size(), false);
}

void cPicIspyControl::Bind(const tIspyBindMap& map)
{
    objects.clear();
    const sIspyRecord* record = FindRecord();
    if (record == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        if (record->found[i]) {
            continue;
        }
        auto found = map.find(record->items[i]);
        // "manual" objects are found only by the scenario's "pick_up".
        if (found != map.end() && found->second->bag.GetProperty("manual") != "true") {
            objects.push_back(found->second);
        }
    }
}

void cPicIspyControl::Open()
{
    HangUnderFreePage(m_page);
    cIspyControl::Open();
    const sIspyRecord* record = FindRecord();
    if (record == nullptr || window == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        if (cGameObject* picture = window->hierarchy->FindChild(record->items[i])) {
            picture->SetVisible(record->found[i]);
        }
    }
}

void cPicIspyControl::MarkFound(cGameObject* object)
{
    cIspyControl::MarkFound(object);
    cGameObject* form = LocationFormOf(object);
    if (form == nullptr) {
        return;
    }
    LogicServices().StartFade(form, object, false, -1.0F);
    cGameObject* picture = window != nullptr ? window->hierarchy->FindChild(object->name) : nullptr;
    cGamePanel* owner = panel->Owner();
    if (picture == nullptr || owner == nullptr) {
        return;
    }
    cGameObject* target = picture;
    cDelegateRef<sMoveElement*> arrival = m_arrival;
    // A window that no page took hangs nowhere, so its visibility flags say nothing about the screen.
    if (m_page < 1) {
        // No page: no tab to fly to either; only the bit and the fade remain.
        target = nullptr;
    } else if (!window->bag.effectiveVisible) {
        target = owner->TabButton(m_page);
        arrival = m_tabArrival;
    }
    if (target == nullptr) {
        return;
    }
    const cVector3d from = object->transform.worldMatrix.GetTranslation();
    const cVector3d to = target->transform.worldMatrix.GetTranslation();
    sMoveTemplate move;
    move.user = picture;
    if (picture->controller != nullptr && picture->controller->GetModelInstance() != nullptr) {
        // A copy: the window may be deleted while the copy is still in the air.
        move.model = std::make_shared<cModelInstance>(picture->controller->GetModelInstance());
    }
    move.done = arrival;
    owner->mover.AddMove(cVector3d(from.x, from.y, to.z), to, move, kFlightSeconds);
}

void cPicIspyControl::OnArrive(sMoveElement* element)
{
    if (element != nullptr && element->user != nullptr) {
        element->user->SetVisible(true);
    }
}

void cPicIspyControl::OnArriveAtTab(sMoveElement* element)
{
    if (element == nullptr) {
        return;
    }
    if (element->user != nullptr) {
        element->user->SetVisible(true);
    }
    // The same copy now fades out where it landed.
    element->fadeOnly = true;
    element->fadeIn = false;
    element->elapsed = 0.0F;
    element->duration = kTabFadeSeconds;
    element->done = cDelegateRef<sMoveElement*>();
    element->finished = false;
}
