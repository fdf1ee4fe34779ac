/*
 * Keeps the single OK, Yes/No and edit boxes in three atomic pointers, which Build fills and
 * OnBoxDeleted clears. A Show function drops the call when its box is absent or visible; otherwise
 * Present writes the texts, binds the handlers to the event slots and shows the window. A button
 * or Enter then leads through OnYes or OnNo to Answer, which runs the slot's handler and hides the
 * box. CreateMessageBoxes must therefore have run before a Show call has any effect.
 */
#include "game/profile/message_box.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/profile/edit_box_window.h"

#include <atomic>

namespace {

// Written by the loading thread once a box is whole, read by the main thread.
std::atomic<cMessageBoxOk*> g_ok{nullptr};
std::atomic<cMessageBoxYesNo*> g_yesNo{nullptr};
std::atomic<cEditBoxWindow*> g_edit{nullptr};

// The deleted object arrives as a cGameObject, so the addresses are compared in that type. The
// exchange clears the pointer only while it still holds that box, so one stored meanwhile stays.
template <class T>
void Forget(std::atomic<T*>& box, cGameObject* deleted)
{
    T* current = box.load();
    if (current != nullptr && static_cast<cGameObject*>(current) == deleted) {
        box.compare_exchange_strong(current, nullptr);
    }
}

// A box deleted with the scene tree is no longer there to show.
void OnBoxDeleted(cGameObject* box)
{
    Forget(g_ok, box);
    Forget(g_yesNo, box);
    Forget(g_edit, box);
}

template <class T>
void Build(std::atomic<T*>& box)
{
    if (box.load() != nullptr) {
        return;
    }
    T* built = new T();
    // Replaces the key of 100 given by the cMessageBoxYesNo constructor.
    built->SetSortKey(200);
    built->SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate(&OnBoxDeleted)));
    {
        cObjectManager& objects = cObjectManager::Instance();
        cLockGuard guard(objects.GetLock());
        objects.PostAttach(built, objects.camera, cObjectDelegateRef());
    }
    // Comes last, so a thread that sees the pointer also sees the sort key and the delete event
    // set above. The null test and this store are separate steps, so two threads must not build at
    // once.
    box.store(built);
}

// Null counts as shown, so a caller that finds this false may use the pointer without a null test.
bool Shown(const cWindow* box)
{
    return box == nullptr || box->bag.visible;
}

} // namespace

cMessageBoxYesNo::cMessageBoxYesNo(const std::string& objectName, const std::string& scene,
                                   const std::string& panelPath, std::initializer_list<const char*> slotNames)
    : cModalWindow(objectName, nullptr, false), panel(panelPath)
{
    for (const char* slot : slotNames) {
        slots.emplace_back(slot);
        (void)events[slot];
    }
    if (cResourcePtr<cSceneResource> description(scene); description) {
        BuildFromDescription(description->GetRoot());
    }
    animation->SetLoop("working", true);
    // A scene may name its buttons ok and cancel or yes and no; both pairs lead to slots 0 and 1.
    SetChildEvent(panel + "/ok", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMessageBoxYesNo::OnYes)));
    SetChildEvent(panel + "/yes", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMessageBoxYesNo::OnYes)));
    SetChildEvent(panel + "/no", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMessageBoxYesNo::OnNo)));
    SetChildEvent(panel + "/cancel", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMessageBoxYesNo::OnNo)));
    SetSortKey(100);
}

cMessageBoxYesNo::cMessageBoxYesNo()
    : cMessageBoxYesNo("Message Box (Yes/No )", "mb_yn", "window_profile_small", {"on_yes", "on_no"})
{}

cMessageBoxOk::cMessageBoxOk() : cMessageBoxYesNo("Message Box ( Ok )", "mb_ok", "window_profile_small", {"on_ok"}) {}

cGameObject* cMessageBoxYesNo::Child(const std::string& path) const
{
    return hierarchy->FindByPath(panel + "/" + path);
}

bool cMessageBoxYesNo::HandleInput()
{
    if (cInputManager::Instance().Aliases().WasPressed(KEY_ALIAS_ENTER)) {
        OnYes(nullptr);
    }
    return false;
}

void cMessageBoxYesNo::Answer(std::size_t slot)
{
    if (!Answering()) {
        return;
    }
    // The OK box has a single slot, so a no there runs nothing and only hides.
    if (slot < slots.size()) {
        // A copy: the handler may show this box's kind of question again and rebind the slot.
        const cObjectDelegateRef handler = events[slots[slot]];
        InvokeDelegate<cGameObject*>(handler, nullptr);
    }
    Hide();
}

void cMessageBoxYesNo::OnYes(cGameObject* /*sender*/)
{
    Answer(0);
}

void cMessageBoxYesNo::OnNo(cGameObject* /*sender*/)
{
    Answer(1);
}

void cMessageBoxYesNo::Present(const std::u16string& title, const std::u16string& text,
                               std::initializer_list<const cObjectDelegateRef*> handlers)
{
    // A missing text object is skipped, whatever the box.
    if (cGameObject* titleObject = Child("text_title")) {
        titleObject->bag.SetProperty("text", ToUtf8(title));
    }
    if (cGameObject* textObject = Child("text_window")) {
        textObject->bag.SetProperty("text", ToUtf8(text));
    }
    // Handlers go to slots by position: for the Yes/No box the first goes to on_yes, the second to
    // on_no. Surplus handlers are dropped, and a slot given none keeps its former handler.
    std::size_t slot = 0;
    for (const cObjectDelegateRef* handler : handlers) {
        if (slot < slots.size()) {
            SetEvent(slots[slot], *handler);
        }
        ++slot;
    }
    MoveToFront(false);
    Show();
}

void CreateMessageBoxes()
{
    Build(g_ok);
    Build(g_yesNo);
    Build(g_edit);
}

void ShowMessageBoxOk(const std::u16string& title, const std::u16string& text, const cObjectDelegateRef& onOk)
{
    cMessageBoxOk* box = g_ok.load();
    if (!Shown(box)) {
        box->Present(title, text, {&onOk});
    }
}

void ShowMessageBoxYesNo(const std::u16string& title, const std::u16string& text, const cObjectDelegateRef& onYes,
                         const cObjectDelegateRef& onNo)
{
    cMessageBoxYesNo* box = g_yesNo.load();
    if (!Shown(box)) {
        box->Present(title, text, {&onYes, &onNo});
    }
}

void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                 const cObjectDelegateRef& onAccept, const cObjectDelegateRef& onCancel,
                 const cObjectDelegateRef& onEdit)
{
    cEditBoxWindow* box = g_edit.load();
    // Tested before the field is filled, so a refused call leaves the text the player is typing.
    if (Shown(box)) {
        return;
    }
    // Setting the text raises the field's on_change, so the accept flag and OK follow the initial text exactly
    // as typing would.
    if (cGameObject* field = box->Child("edit_box")) {
        field->bag.SetProperty("text", initialText);
    }
    box->Present(title, text, {&onAccept, &onCancel, &onEdit});
}

std::string GetEditBoxText()
{
    cEditBoxWindow* box = g_edit.load();
    return box != nullptr ? ToUtf8(box->TrimmedText()) : std::string();
}

void HideMessageBoxes()
{
    cWindow* boxes[] = {g_ok.load(), g_yesNo.load(), g_edit.load()};
    for (cWindow* box : boxes) {
        if (box != nullptr && box->bag.visible) {
            box->Hide();
        }
    }
}

void SetMessageBoxesAppearSound(const std::string& sound)
{
    cWindow* boxes[] = {g_ok.load(), g_yesNo.load(), g_edit.load()};
    for (cWindow* box : boxes) {
        if (box != nullptr) {
            box->SetAppearSound(sound);
        }
    }
}

// For a tab, a space, "Ann Lee" and a newline, first stops at 2; after the erase end goes from 8
// to 7 and "Ann Lee" is left, its inner space kept. Text of blanks alone is already emptied by the
// first erase. A no-break space, code 160, is not removed.
void TrimWideString(std::u16string& text)
{
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned>(text[first]) <= 32U) {
        ++first;
    }
    text.erase(0, first);
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned>(text[end - 1]) <= 32U) {
        --end;
    }
    text.erase(end);
}

bool IsEditBoxClosed()
{
    const cEditBoxWindow* box = g_edit.load();
    // An unbuilt box gives false here, while WhenEditBoxClosed treats it as closed and runs its
    // handler at once.
    return box != nullptr && !box->bag.visible;
}

void WhenEditBoxClosed(const cObjectDelegateRef& handler)
{
    cEditBoxWindow* box = g_edit.load();
    if (box == nullptr || !box->bag.visible) {
        InvokeDelegate<cGameObject*>(handler, nullptr);
        return;
    }
    box->whenClosed = handler;
}

cMessageBoxOk* GetMessageBoxOk()
{
    return g_ok.load();
}

cMessageBoxYesNo* GetMessageBoxYesNo()
{
    return g_yesNo.load();
}

cEditBoxWindow* GetEditBox()
{
    return g_edit.load();
}
