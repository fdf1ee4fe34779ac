/*
 * Runs the searches of the panel: it makes controls by type name, lends them windows and two find
 * pages, binds them to the location's objects and turns clicks into finds. The profile's records
 * are the lasting state, from which RestoreFromRecords can rebuild the controls. Build has to come
 * first, and a window must be loaded by EnsureDialog before its control is made, because the
 * constructor looks it up. Closed controls live on until Update sees that they may go. Reset drops
 * windows, controls and location together.
 */
#include "game/panel/ispy_panel.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy/collect2_ispy_control.h"
#include "game/panel/ispy/collect_ispy_control.h"
#include "game/panel/ispy/pic_ispy_control.h"
#include "game/panel/ispy/text_ispy_control.h"
#include "game/panel/logic_services.h"
#include "game/profile/game_profile.h"
#include "game/profile/profile.h"

#include <algorithm>

namespace {

constexpr int kCheatCompleteKey = 61; // F3
const char* const kPagePaths[2] = {"panel1/find_list1/field", "panel1/find_list2/field"};

template <class tControl>
cIspyControl* MakeControl(const std::string& name, cIspyPanel* panel)
{
    // The caller takes ownership; Create hands the pointer to the controls list.
    return new tControl(name, panel);
}

// The location's objects that pass the test, depth first in child order, each before its children.
template <class tTest>
std::vector<cGameObject*> CollectMarked(cGameObject* location, tTest test)
{
    std::vector<cGameObject*> found;
    if (location == nullptr) {
        return found;
    }
    // Children go on in reverse so that the first one is on top. For children A and B, where A
    // holds A1, the visits run A, A1, B. The location itself is not tested.
    std::vector<cGameObject*> stack(location->Children().rbegin(), location->Children().rend());
    while (!stack.empty()) {
        cGameObject* object = stack.back();
        stack.pop_back();
        if (test(object)) {
            found.push_back(object);
        }
        stack.insert(stack.end(), object->Children().rbegin(), object->Children().rend());
    }
    return found;
}

bool IsMarked(cGameObject* object, const char* property)
{
    return object->bag.GetProperty(property) == "true";
}

} // namespace

void cIspyPanel::Build()
{
    // The keys have to equal what each class returns from GetType: a record is saved under the key
    // and looked up by GetType, so a mismatch would leave a control without its record.
    m_creators.Register("pic", MakeControl<cPicIspyControl>);
    m_creators.Register("text", MakeControl<cTextIspyControl>);
    m_creators.Register("collect", MakeControl<cCollectIspyControl>);
    m_creators.Register("collect2", MakeControl<cCollect2IspyControl>);
    m_owner->hierarchy->CollectNumbered(m_effects, "ispy_sfx", 1);
    for (cGameObject* effect : m_effects) {
        // Hidden also means free: PlayFoundEffect picks an effect that is not visible.
        effect->SetVisible(false);
    }
    cResourcePtr<cSceneResource> base("ispy_base");
    if (!base) {
        LOG_ERROR("No scene \"ispy_base\": the find pages have no slots\n");
    }
    for (int i = 0; i < 2; ++i) {
        cGameObject* page = m_owner->hierarchy->FindByPath(kPagePaths[i]);
        m_pages[i] = {page, false};
        if (page == nullptr) {
            continue;
        }
        auto* slots = new cGameObject("slots", page);
        if (base) {
            slots->BuildFromDescription(base->GetRoot());
        }
        // Both pages build their slots from the same scene, so the matrices of the first serve for
        // both when AcquirePage puts the slots back.
        if (i == 0) {
            for (cGameObject* slot : slots->Children()) {
                m_slotLayout.push_back(slot->transform.localMatrix);
            }
        }
    }
    m_backHandler = cObjectDelegateRef(MakeMemberDelegate(this, &cIspyPanel::OnBack));
    m_orphanHandler = cObjectDelegateRef(MakeMemberDelegate(this, &cIspyPanel::OnWindowOrphaned));
    m_owner->SetChildEvent("ispy_text_parent/ispy_panel/ispy_back", "on_click", m_backHandler);
    foundFlag = false;
    Reset();
    foundSound.Assign("i_spy");
    animatedTabs = false;
}

cIspyPanel::~cIspyPanel()
{
    m_backHandler = cObjectDelegateRef();
    m_orphanHandler = cObjectDelegateRef();
    // The controls go while the panel is still whole, because their destructors ask it for its
    // owner to reach the mover.
    controls.clear();
    m_current = nullptr;
    // Only the windows that hang nowhere: the others belong to the scene tree or to a pending attach, which their
    // owners delete.
    for (cGameObject* window : m_orphans) {
        delete window;
    }
}

void cIspyPanel::HangWindow(cGameObject* window, cGameObject* page)
{
    if (window == nullptr) {
        return;
    }
    // A window about to get a parent must leave the set, or the destructor would delete it as
    // well. One sent to no page returns to the set through the orphan handler once the detaching
    // is done.
    m_orphans.erase(window);
    cObjectManager::Instance().PostAttach(window, page, page == nullptr ? m_orphanHandler : cObjectDelegateRef());
}

void cIspyPanel::OnWindowOrphaned(cGameObject* window)
{
    // The parent is checked again because the call comes later, when another attach may already
    // have placed the window.
    if (window != nullptr && window->Parent() == nullptr) {
        m_orphans.insert(window);
    }
}

cIspyControl* cIspyPanel::Create(const std::string& type, const std::string& name)
{
    cIspyControl* control = m_creators.Create(type, name, this);
    if (control != nullptr) {
        controls.emplace_back(control);
    }
    return control;
}

void cIspyPanel::DeleteControls()
{
    controls.clear();
    // Points at one of the controls just deleted, so it has to be cleared with them.
    m_current = nullptr;
}

void cIspyPanel::FreePages()
{
    for (sPage& page : m_pages) {
        page.inUse = false;
    }
}

cGameObject* cIspyPanel::FindWindow(const std::string& name) const
{
    auto found = m_windows.find(name);
    return found != m_windows.end() ? found->second : nullptr;
}

cGameObject* cIspyPanel::Page(int page) const
{
    // Pages are numbered from 1, so page 1 is m_pages[0]; any number outside 1 and 2 gives null.
    return page >= 1 && page <= 2 ? m_pages[page - 1].object : nullptr;
}

bool cIspyPanel::PageInUse(int page) const
{
    return page >= 1 && page <= 2 && m_pages[page - 1].inUse;
}

void cIspyPanel::EnsureDialog(const std::string& name)
{
    cObjectManager& manager = cObjectManager::Instance();
    // Held from the lookup to the insertion, as Reset may empty the same table from another
    // thread.
    cLockGuard guard(manager.GetLock());
    if (name.empty() || m_windows.count(name) != 0) {
        return;
    }
    // A search without a scene of its own (every "text" one) has no window to build; asking quietly keeps the
    // log free of a lookup that fails by design.
    if (!SceneExists(name)) {
        return;
    }
    cResourcePtr<cSceneResource> scene(name);
    if (!scene) {
        return;
    }
    auto* window = new cGameObject(name, nullptr);
    // Entered before the attach has happened, so a control made right afterwards already finds its
    // window.
    m_windows[name] = window;
    window->BuildFromDescription(scene->GetRoot());
    // Stays hidden until a control's Open shows it.
    window->SetVisible(false);
    window->SetSortKey(10);
    manager.PostAttach(window, m_owner, cObjectDelegateRef());
}

void cIspyPanel::EnableControl(const std::string& type, const std::string& name)
{
    if (!m_creators.Has(type)) {
        LOG_ERROR("ispy: unknown search type '%s' for '%s'\n", type.c_str(), name.c_str());
        return;
    }
    // AcquirePage and ReleasePage pass this flag on to the tabs, so they move with animation when
    // a search is enabled or disabled and without it when saved searches are restored.
    animatedTabs = true;
    // The record has to exist before the control is bound and prepared, since both steps look it
    // up by type and name and do nothing without it.
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        sIspyRecord record;
        record.control = name;
        record.type = type;
        profile->ispyRecords.push_back(record);
    }
    m_current = Create(type, name);
    if (m_location != nullptr) {
        BindLocation(m_location);
    }
    if (m_current != nullptr) {
        // Prepare comes before Open because the picture list writes its items there, and its Open
        // then hides the pictures of those not yet found.
        m_current->Prepare();
        m_current->Open();
    }
    animatedTabs = false;
}

// Null unless a location is bound and a main location is running; callers then skip the step that
// needs the form.
cGameObject* cIspyPanel::BoundForm() const
{
    cLogicServices& logic = LogicServices();
    if (m_location == nullptr || logic.CurrentLocation() == nullptr) {
        return nullptr;
    }
    return logic.FindLocationForm(m_location);
}

void cIspyPanel::DisableControl(const std::string& name)
{
    animatedTabs = true;
    if (cGameObject* form = BoundForm()) {
        LogicServices().ClearClickedObject(form);
    }
    for (const auto& control : controls) {
        if (control->Name() == name) {
            // With the record gone, CanRemove can later agree to the deletion. The control is not
            // erased here, because its closing clip still has to play.
            control->RemoveRecord();
            control->Close();
        }
    }
    animatedTabs = false;
}

void cIspyPanel::SelectControl(const std::string& name)
{
    // An unknown name leaves the current search as it was.
    for (const auto& control : controls) {
        if (control->Name() == name) {
            m_current = control.get();
            return;
        }
    }
}

void cIspyPanel::RestoreControls()
{
    for (const auto& control : controls) {
        // Picks the searches that were closed but not disabled, such as those shut by the back
        // button.
        if (const sIspyRecord* record = control->FindRecord(); record != nullptr && !record->open) {
            control->Open();
            // Binding follows Open because the text and collect kinds empty their counts on
            // opening.
            BindLocation(m_location);
        }
    }
}

std::vector<cGameObject*> cIspyPanel::CollectCandidates(cGameObject* location) const
{
    return CollectMarked(location, [](cGameObject* object) { return IsMarked(object, "ispy"); });
}

tIspyBindMap cIspyPanel::CollectBindMap(cGameObject* location) const
{
    tIspyBindMap map;
    // An object marked only "manual" is bound here but is not among the candidates for a random
    // draw.
    for (cGameObject* object : CollectMarked(
             location, [](cGameObject* object) { return IsMarked(object, "ispy") || IsMarked(object, "manual"); })) {
        // When objects share a name, the last one in scene order is kept.
        map[object->name] = object;
    }
    return map;
}

void cIspyPanel::AddRandomItems(int count)
{
    if (m_location == nullptr) {
        return;
    }
    std::vector<cGameObject*> candidates = CollectCandidates(m_location);
    std::vector<std::u16string> captions;
    for (cGameObject* object : candidates) {
        object->transform.SetLocalColor({1.0F, 1.0F, 1.0F, 1.0F});
        captions.push_back(cTextManager::Instance().FindPhrase("default", m_location->name, object->name));
    }
    if (m_current == nullptr) {
        return;
    }
    // The count is of captions, not objects, and the draw ends early when the candidates run out.
    // With captions Key, Cup, Key and the first one drawn, both keys are added in one pick and Cup
    // is left.
    for (int pick = 0; pick < count && !candidates.empty(); ++pick) {
        // The loop condition guarantees at least one candidate, so the remainder is defined and
        // within range.
        const std::size_t index = static_cast<std::size_t>(Random()) % candidates.size();
        const std::u16string caption = captions[index];
        // The drawn object first, then every other one with its caption, in scene order.
        for (std::size_t i = index; i < candidates.size();) {
            m_current->AddObject(candidates[i]);
            // Objects and captions are matched by index and must be erased together.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            captions.erase(captions.begin() + static_cast<std::ptrdiff_t>(i));
            // When no such caption is left, the search gives the vector's size, which ends the
            // loop.
            i = static_cast<std::size_t>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
        }
    }
}

void cIspyPanel::PickUp(cGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    // The first search whose record lists the name gets the find, whether or not the object is in
    // its remaining list; this is how "manual" objects are found.
    for (const auto& control : controls) {
        const sIspyRecord* record = control->FindRecord();
        if (record == nullptr ||
            std::find(record->items.begin(), record->items.end(), object->name) == record->items.end()) {
            continue;
        }
        control->OnObjectFound(object);
        const cVector3d at = object->transform.worldMatrix.GetTranslation();
        PlayFoundEffect(at.x, at.y);
        return;
    }
}

void cIspyPanel::BindLocation(cGameObject* location)
{
    // Remembered even when there are no searches yet, so that EnableControl can bind a later one
    // to it.
    m_location = location;
    if (controls.empty()) {
        return;
    }
    const tIspyBindMap map = CollectBindMap(location);
    for (const auto& control : controls) {
        control->Bind(map);
    }
}

void cIspyPanel::Reset()
{
    // The location starter's thread runs this while the main thread's passes use the same tables.
    cLockGuard guard(cObjectManager::Instance().GetLock());
    // The text strip is part of the panel, so it leaves the table before the loop deletes the
    // rest.
    m_windows.erase("text");
    for (const auto& [windowName, window] : m_windows) {
        if (window == nullptr) {
            continue;
        }
        // A window that hangs nowhere (or still waits for its attach) has no parent to carry out a delete request;
        // deleting it also drops its pending attach.
        m_orphans.erase(window);
        if (window->Parent() == nullptr) {
            delete window;
        } else {
            window->RequestDelete();
        }
    }
    m_windows.clear();
    DeleteControls();
    // The previous location is about to be deleted; nothing may walk it.
    m_location = nullptr;
    if (cGameObject* text = m_owner->hierarchy->FindChild("ispy_text_parent")) {
        // Entered again under the key that the text search asks for.
        m_windows["text"] = text;
    }
    FreePages();
}

void cIspyPanel::RestoreFromRecords()
{
    for (cGameObject* effect : m_effects) {
        effect->SetVisible(false);
    }
    DeleteControls();
    // Deleting a control does not release its page, so the pages are freed here before the records
    // claim them again.
    FreePages();
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        // Copied: a control's constructor may look its record up, but no step here adds or removes one.
        const std::vector<sIspyRecord> records = profile->ispyRecords;
        for (const sIspyRecord& record : records) {
            if (!m_creators.Has(record.type)) {
                LOG_ERROR("ispy: unknown search type '%s' of '%s' in the saved game; its record is kept\n",
                          record.type.c_str(), record.control.c_str());
                continue;
            }
            // Comes before Create, whose constructor call looks the window up by name.
            EnsureDialog(record.control);
            cIspyControl* control = Create(record.type, record.control);
            // A closed record still gets its control, which waits unopened for RestoreControls.
            if (control != nullptr && record.open) {
                control->Open();
            }
        }
    }
    // One binding after the last Open is enough, and it refills the counts that opening emptied.
    BindLocation(m_location);
}

void cIspyPanel::OnClick(cGameObject* topmost)
{
    // Cleared on entry, so afterwards it tells whether this call led to a find.
    foundFlag = false;
    if (controls.empty()) {
        return;
    }
    cInputManager& input = cInputManager::Instance();
    if (cProfileManager::Instance().cheatMode && input.Keyboard().WasPressed(kCheatCompleteKey)) {
        for (const auto& control : controls) {
            control->CompleteAll();
        }
        return;
    }
    // Runs before the button test, so the controls receive input without a click too.
    for (const auto& control : controls) {
        control->HandleInput();
    }
    if (!input.Mouse().WasPressed(MOUSE_LEFT)) {
        return;
    }
    cGameObject* best = nullptr;
    cIspyControl* owner = nullptr;
    for (const auto& control : controls) {
        // The best object is handed from search to search, and true means it was replaced. If the
        // first offers z 4 and the second z 2, the second becomes the owner; at z 6 the first
        // would stay.
        if (control->HitTest(best)) {
            owner = control.get();
        }
    }
    if (best == nullptr || owner == nullptr) {
        return;
    }
    // The find must lie strictly in front of everything else under the cursor.
    const cVector3d at = best->transform.worldMatrix.GetTranslation();
    // With the find at z 3, a topmost object at 5 lets the click through, while one at 3 or 2
    // stops it.
    if (topmost != nullptr && !(topmost->transform.worldMatrix.GetTranslation().z > at.z)) {
        return;
    }
    owner->OnObjectFound(best);
    PlayFoundEffect(at.x, at.y);
}

cGameObject* cIspyPanel::AcquirePage(int& page)
{
    // Stays -1 when no page is free, which the picture list reads as having no tab to fly to.
    page = -1;
    for (int i = 0; i < 2; ++i) {
        sPage& entry = m_pages[i];
        if (entry.inUse || entry.object == nullptr) {
            continue;
        }
        entry.inUse = true;
        page = i + 1;
        m_owner->SetTabEnabled(page, true, animatedTabs);
        m_owner->SelectTab(page);
        if (cGameObject* slots = entry.object->hierarchy->FindChild("slots")) {
            // An earlier search may have left the slots shown or moved, so they are hidden and put
            // back in their starting places.
            slots->SetVisible(false);
            const std::vector<cGameObject*>& children = slots->Children();
            for (std::size_t k = 0; k < children.size() && k < m_slotLayout.size(); ++k) {
                children[k]->transform.SetLocalMatrix(m_slotLayout[k]);
            }
        }
        return entry.object;
    }
    return nullptr;
}

void cIspyPanel::ReleasePage(cGameObject* page)
{
    for (int i = 0; i < 2; ++i) {
        sPage& entry = m_pages[i];
        // A missing page has a null object, so without the null test a window with no parent would
        // match it. A parent that is not a find page matches nothing.
        if (page == nullptr || entry.object != page) {
            continue;
        }
        entry.inUse = false;
        m_owner->SetTabEnabled(i + 1, false, animatedTabs);
        if (cGameObject* slots = page->hierarchy->FindChild("slots")) {
            slots->SetVisible(false);
        }
    }
}

void cIspyPanel::PlayFoundEffect(float x, float y)
{
    auto effect = std::find_if(m_effects.begin(), m_effects.end(), [](cGameObject* e) { return !e->bag.visible; });
    // When every effect is still playing, the find goes without one.
    if (effect == m_effects.end()) {
        return;
    }
    cMatrix at;
    at.MakeTranslation(x, y, kFoundEffectDepth);
    (*effect)->transform.SetWorldMatrix(at);
    (*effect)->motion->SetBasePose(true);
    (*effect)->SetVisible(true);
    (*effect)->animation->Play("ispy");
    (*effect)->motion->Play("ispy");
}

void cIspyPanel::Update(float dt)
{
    for (cGameObject* effect : m_effects) {
        if (effect->bag.visible && !IsIspyClipPlaying(effect, "ispy")) {
            // Hiding a finished effect makes it available again.
            effect->SetVisible(false);
        }
    }
    // The index moves on only past a control that stays, because an erase shifts the next one into
    // the same place.
    for (std::size_t i = 0; i < controls.size();) {
        cIspyControl* control = controls[i].get();
        control->Update(dt);
        if (!control->CanRemove()) {
            ++i;
            continue;
        }
        if (m_current == control) {
            // Cleared before the erase, which deletes the control it points to.
            m_current = nullptr;
        }
        controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void cIspyPanel::OnBack(cGameObject* /*sender*/)
{
    if (cGameObject* form = BoundForm()) {
        LogicServices().RaiseEvent(form, "on_back");
    }
    for (const auto& control : controls) {
        // Closes without removing the records, so Update keeps the controls and RestoreControls
        // can open them again.
        control->Close();
    }
}

const std::string& cIspyPanel::GetCompletedControlName() const
{
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string empty;
    for (const auto& control : controls) {
        if (control->IsComplete()) {
            return control->Name();
        }
    }
    return empty;
}

bool cIspyPanel::HasHintTarget()
{
    // Asking also shows the hint; the test stops at the first search that has a target, so one
    // hint appears at most.
    return std::any_of(controls.begin(), controls.end(), [](const auto& control) { return control->ShowHint(); });
}
