/*
 * Carries a search from opening through its finds to its removal, with the steps the kinds share.
 * A click goes from HitTest to OnObjectFound and on to the kind's MarkFound, either at once or
 * through OnFoundMoveDone when a fade comes first. The remaining list holds pointers into the
 * bound location, while progress is kept in the profile's record, which is looked up again at each
 * use. A search ends in steps: its record is removed, Close starts the closing clip, and CanRemove
 * later allows deletion.
 */
#include "game/panel/ispy_control.h"

#include "engine/foundation/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy_panel.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"

#include <algorithm>

void PlayIspyClip(cGameObject* object, const std::string& clip)
{
    if (object != nullptr) {
        object->motion->Play(clip);
        object->animation->Play(clip);
    }
}

bool IsIspyClipPlaying(cGameObject* object, const std::string& clip)
{
    return object != nullptr && (object->motion->IsPlaying(clip) || object->animation->IsPlaying(clip));
}

cIspyControl::cIspyControl(std::string controlName, cIspyPanel* owner)
    : foundDelegate(MakeMemberDelegate(this, &cIspyControl::OnFoundMoveDone)), panel(owner),
      name(std::move(controlName))
{}

cIspyControl::~cIspyControl()
{
    CutMoverElements();
}

void cIspyControl::CutMoverElements()
{
    cGamePanel* owner = panel != nullptr ? panel->Owner() : nullptr;
    if (owner == nullptr) {
        return;
    }
    for (std::vector<sMoveElement>* list : {&owner->mover.active, &owner->mover.pending}) {
        for (sMoveElement& element : *list) {
            // The elements stay in the mover's lists and run out there without a target. One whose
            // callback is already empty, such as a picture copy fading at a tab, is not matched
            // and carries on.
            if (element.done && element.done->GetObject() == this) {
                element.done = cDelegateRef<sMoveElement*>();
                element.model.reset();
                element.user = nullptr;
            }
        }
    }
}

void cIspyControl::TakeWindow(const std::string& windowName)
{
    window = panel->FindWindow(windowName);
    if (window == nullptr) {
        LOG_ERROR("Dialog ['%s'] not found!\n", name.c_str());
    }
}

cGameObject* cIspyControl::LocationFormOf(cGameObject* object)
{
    cLogicServices& logic = LogicServices();
    if (object == nullptr || logic.CurrentLocation() == nullptr) {
        return nullptr;
    }
    return logic.FindLocationForm(object);
}

cGameObject* cIspyControl::HangUnderFreePage(int& pageNumber)
{
    cGameObject* page = panel->AcquirePage(pageNumber);
    if (page == nullptr) {
        LOG_ERROR("No free ispy page!\n");
    }
    panel->HangWindow(window, page);
    return page;
}

sIspyRecord* cIspyControl::FindRecord() const
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    const std::string type = GetType();
    auto record = std::find_if(profile->ispyRecords.begin(), profile->ispyRecords.end(),
                               [&](const sIspyRecord& r) { return r.type == type && r.control == name; });
    if (record == profile->ispyRecords.end()) {
        return nullptr;
    }
    // A damaged profile may hold more or fewer bits than names: missing ones are not found, extra ones go.
    record->found.resize(record->items.size(), false);
    // Points into the profile's vector, so it holds only until a record is added or removed.
    return &*record;
}

void cIspyControl::RemoveRecord()
{
    // Cleared even when no record exists, so nothing of this search can be clicked from here on.
    objects.clear();
    cGameProfile* profile = GetCurrentGameProfile();
    const sIspyRecord* record = FindRecord();
    if (profile == nullptr || record == nullptr) {
        return;
    }
    // The pointer's distance from the start of the vector is the record's index: a record two
    // places in is erased at begin() + 2.
    profile->ispyRecords.erase(profile->ispyRecords.begin() + (record - profile->ispyRecords.data()));
}

void cIspyControl::RecordItem(const std::string& item)
{
    sIspyRecord* record = FindRecord();
    if (record != nullptr && std::find(record->items.begin(), record->items.end(), item) == record->items.end()) {
        // Names and bits grow together, since the two vectors are matched by index.
        record->items.push_back(item);
        record->found.push_back(false);
    }
}

bool cIspyControl::AddObject(cGameObject* object)
{
    if (object == nullptr || std::find(objects.begin(), objects.end(), object) != objects.end()) {
        return false;
    }
    objects.push_back(object);
    return true;
}

void cIspyControl::MarkFound(cGameObject* object)
{
    sIspyRecord* record = FindRecord();
    if (record == nullptr || object == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        // The loop runs on after a match because a picture list may hold the same name twice.
        if (record->items[i] == object->name) {
            record->found[i] = true;
        }
    }
}

void cIspyControl::Open()
{
    // Reopening while the closing clip still runs has to withdraw the removal that CanRemove would
    // otherwise grant.
    closing = false;
    if (sIspyRecord* record = FindRecord()) {
        record->open = true;
    }
    PlayIspyClip(window, "ispy_open");
    if (window != nullptr) {
        window->SetVisible(true);
    }
}

void cIspyControl::Close()
{
    if (window != nullptr) {
        // The page is known only as the window's parent; a window that hangs nowhere passes null,
        // which releases nothing.
        panel->ReleasePage(window->Parent());
    }
    closing = true;
    if (sIspyRecord* record = FindRecord()) {
        record->open = false;
    }
    // The window stays visible so that the clip can be seen; CanRemove hides it afterwards.
    PlayIspyClip(window, "ispy_close");
}

bool cIspyControl::HitTest(cGameObject*& best)
{
    if (window == nullptr || !window->bag.visible) {
        return false;
    }
    bool replaced = false;
    for (cGameObject* object : objects) {
        if (object == nullptr || !object->bag.enabled || !object->bag.effectiveVisible ||
            !object->ControllerHitTest(object->GetPickRay())) {
            continue;
        }
        // A smaller z is nearer. The best object may come from another search: against a best at
        // 5, an object at 3 takes over and one at 5 does not.
        if (best != nullptr &&
            !(object->transform.worldMatrix.GetTranslation().z < best->transform.worldMatrix.GetTranslation().z)) {
            continue;
        }
        // Some kinds bind "manual" objects like the others, so the click test has to pass over
        // them; they are found through the panel's PickUp.
        if (object->bag.GetProperty("manual") == "true") {
            continue;
        }
        best = object;
        replaced = true;
    }
    return replaced;
}

void cIspyControl::OnObjectFound(cGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (panel->foundSound) {
        cSoundPlayer::Instance().Play(panel->foundSound, false, false);
    }
    cGamePanel* owner = panel->Owner();
    if (object->transform.worldColor.a < 1.0F && owner != nullptr) {
        // A half-transparent find first becomes opaque; its reaction follows when the fade ends.
        sMoveTemplate fade;
        fade.object = object;
        fade.keepAlpha = true;
        fade.done = foundDelegate;
        owner->mover.AddFadeIn(fade, 0.5F);
    } else {
        MarkFound(object);
    }
    // The object leaves the list at once, even if its MarkFound waits for the fade, so a second
    // click cannot find it again. Its bit is still clear until then, which keeps IsComplete false.
    std::erase(objects, object);
    panel->foundFlag = true;
}

void cIspyControl::OnFoundMoveDone(sMoveElement* element)
{
    if (element != nullptr) {
        MarkFound(element->object);
    }
}

bool cIspyControl::ShowHint()
{
    cGamePanel* owner = panel->Owner();
    // Takes the first visible object in list order, and reports true even when there is no owner
    // to draw the hint.
    for (cGameObject* object : objects) {
        if (object != nullptr && object->bag.effectiveVisible) {
            if (owner != nullptr) {
                owner->hint.ShowHint(object->transform.worldMatrix.GetTranslation(), 2, std::string());
            }
            return true;
        }
    }
    return false;
}

bool cIspyControl::IsComplete() const
{
    // An empty list alone is not enough, since items of other locations are not in it: with bits
    // 1, 1, 0 the search goes on. A record without items counts as complete.
    if (!objects.empty()) {
        return false;
    }
    const sIspyRecord* record = FindRecord();
    return record != nullptr && std::all_of(record->found.begin(), record->found.end(), [](bool bit) { return bit; });
}

void cIspyControl::CompleteAll()
{
    objects.clear();
    if (sIspyRecord* record = FindRecord()) {
        // The bits are set directly, without MarkFound, so no object fades and no counter changes.
        std::fill(record->found.begin(), record->found.end(), true);
    }
}

bool cIspyControl::CanRemove()
{
    cGamePanel* owner = panel->Owner();
    // A search that was closed but still has its record stays, ready to be reopened. The wait for
    // the whole mover covers pictures still in flight, whose elements point into the window.
    if (!closing || (owner != nullptr && owner->mover.IsBusy()) || FindRecord() != nullptr ||
        IsIspyClipPlaying(window, "ispy_close")) {
        return false;
    }
    if (window != nullptr) {
        window->SetVisible(false);
        // Only the control lets go of the window; the panel's window table still holds it.
        window = nullptr;
    }
    return true;
}
