/*
 * Lets the player choose, create, rename and delete profiles. The menu keeps no names of its own:
 * handlers ask the profile manager afresh, change it and call Refresh to redraw the slots.
 * OnCreate, OnRename and OnDelete each serve twice: a call with a sender is the button click and
 * opens a box, a call without one is the box's answer and does the work. A refused name leads
 * through a message box back to the prompt, once the edit box is free.
 */
#include "game/shell/profile_menu.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"
#include "game/profile/profile.h"

#include <algorithm>

namespace {

const std::u16string& Text(const char* key)
{
    return cTextManager::Instance().GetText(key);
}

std::vector<std::u16string> Names()
{
    std::vector<std::u16string> names;
    cProfileManager::Instance().GetNames(names);
    return names;
}

void Quit(cGameObject* /*sender*/)
{
    cWin32Application::Instance().RequestQuit();
}

} // namespace

cProfileMenu::cProfileMenu() : cModalWindow("Profile Menu", nullptr, false)
{
    SetEvent("on_back", cObjectDelegateRef());
    SetEvent("on_create_new", cObjectDelegateRef());
    BuildFromScene(*this, "profile_menu");
    animation->SetLoop("working", true);
    // A slot's place in m_slots is also its index into the profile names. Without "window_users"
    // the list stays empty, and Refresh then disables the create button because 0 < 0 is false.
    if (cGameObject* users = hierarchy->FindChild("window_users")) {
        users->hierarchy->CollectNumbered(m_slots, "user_text_", 0);
    }
    for (cGameObject* slot : m_slots) {
        slot->SetEvent("on_click", Delegate(&cProfileMenu::OnSelect));
    }
    Bind("window_users/create", &cProfileMenu::OnCreate);
    Bind("window_users/rename", &cProfileMenu::OnRename);
    Bind("window_users/delete", &cProfileMenu::OnDelete);
    Bind("window_users/ok", &cProfileMenu::OnOk);
    cObjectManager& objects = cObjectManager::Instance();
    // Held to the end of the constructor, so the camera is read and the attach posted under the
    // same lock.
    cLockGuard guard(objects.GetLock());
    objects.PostAttach(this, objects.camera, cObjectDelegateRef());
}

cObjectDelegateRef cProfileMenu::Delegate(void (cProfileMenu::*handler)(cGameObject*))
{
    return cObjectDelegateRef(MakeMemberDelegate(this, handler));
}

void cProfileMenu::Bind(const std::string& path, void (cProfileMenu::*handler)(cGameObject*))
{
    SetChildEvent(path, "on_click", Delegate(handler));
}

void cProfileMenu::Show()
{
    cModalWindow::Show();
    Refresh();
}

// Slots are filled by position. With five slots and three names, slots 0 to 2 show names, 3 and 4
// are blanked and create is enabled; a fifth name disables it. Names beyond the last slot are not
// shown.
void cProfileMenu::Refresh()
{
    const std::vector<std::u16string> names = Names();
    const std::u16string current = GetCurrentProfileName();
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        cGameObject* slot = m_slots[i];
        // Every slot loses its mark, whatever its type: only the current player's slot is checked.
        slot->bag.SetProperty("checked", "false");
        if (i < names.size()) {
            slot->bag.SetProperty("text", ToUtf8(names[i]));
            if (names[i] == current) {
                slot->bag.SetProperty("checked", "true");
            }
        } else {
            slot->bag.SetProperty("text", "");
        }
    }
    if (cGameObject* create = hierarchy->FindByPath("window_users/create")) {
        create->bag.SetEnabled(names.size() < m_slots.size());
    }
}

// Turns the clicked slot into a name by its index. A click on a blank slot, whose index lies past
// the names, changes nothing.
void cProfileMenu::OnSelect(cGameObject* slot)
{
    const int index = FindPointer(m_slots, slot);
    const std::vector<std::u16string> names = Names();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        return;
    }
    cProfileManager::Instance().SelectProfile(names[static_cast<std::size_t>(index)]);
    Refresh();
}

void cProfileMenu::OnOk(cGameObject* /*sender*/)
{
    Hide();
    FireEvent("on_back");
}

// Opens the prompt with an empty text whatever the sender is, so it can also serve as the handler
// that waits for the edit box after the last profile is deleted.
void cProfileMenu::ShowCreatePrompt(cGameObject* /*sender*/)
{
    ShowEditBox(Text("enter_title"), Text("enter_your_name"), "", Delegate(&cProfileMenu::OnCreate),
                Delegate(&cProfileMenu::OnCreateCancelled), cObjectDelegateRef());
}

// The typed text is UTF-8 and the profile names are UTF-16, hence the conversion before the
// manager sees it.
void cProfileMenu::OnCreate(cGameObject* sender)
{
    if (sender != nullptr) {
        ShowCreatePrompt(sender);
        return;
    }
    const std::u16string typed = Utf8ToWide(GetEditBoxText());
    cProfileManager& profiles = cProfileManager::Instance();
    if (profiles.CreateProfile(typed)) {
        // Selected before Refresh, so that the check mark lands on the new player, and before
        // on_create_new, so that its handler finds that player current.
        profiles.SelectProfile(typed);
        Refresh();
        FireEvent("on_create_new");
        return;
    }
    ShowMessageBoxOk(Text("name_conflict_title"), Text("name_conflict_text"),
                     Delegate(&cProfileMenu::AskNameAgainWhenClosed));
}

// Starts from the text last typed, so the player can amend a refused name instead of entering it
// again.
void cProfileMenu::AskNameAgain(cGameObject* /*sender*/)
{
    ShowEditBox(Text("enter_title"), Text("enter_your_name"), GetEditBoxText(), Delegate(&cProfileMenu::OnCreate),
                Delegate(&cProfileMenu::OnCreateCancelled), cObjectDelegateRef());
}

void cProfileMenu::AskNameAgainWhenClosed(cGameObject* /*sender*/)
{
    WhenEditBoxClosed(Delegate(&cProfileMenu::AskNameAgain));
}

// Cancelling is accepted while a profile exists. With none, the player must quit or, by answering
// no, go back to the name prompt.
void cProfileMenu::OnCreateCancelled(cGameObject* /*sender*/)
{
    if (!Names().empty()) {
        return;
    }
    ShowMessageBoxYesNo(Text("exit_title"), Text("quit_game"), cObjectDelegateRef(MakeFunctionDelegate(&Quit)),
                        Delegate(&cProfileMenu::AskNameAgainWhenClosed));
}

// The prompt opens with the current name filled in. Cancelling it needs no handler, since nothing
// has changed by then.
void cProfileMenu::OnRename(cGameObject* sender)
{
    if (sender != nullptr) {
        ShowEditBox(Text("enter_title"), Text("enter_your_name"), ToUtf8(GetCurrentProfileName()),
                    Delegate(&cProfileMenu::OnRename), cObjectDelegateRef(), cObjectDelegateRef());
        return;
    }
    const std::u16string current = GetCurrentProfileName();
    const std::u16string typed = Utf8ToWide(GetEditBoxText());
    // An unchanged name ends here, so it is neither sent to the manager nor reported as a
    // conflict.
    if (typed == current) {
        return;
    }
    cProfileManager& profiles = cProfileManager::Instance();
    if (profiles.RenameProfile(current, typed)) {
        // Refresh marks the slot whose name equals the current one, so the new name is made
        // current first.
        profiles.SelectProfile(typed);
        Refresh();
        return;
    }
    ShowMessageBoxOk(Text("name_conflict_title"), Text("name_conflict_text"),
                     Delegate(&cProfileMenu::AskRenameAgainWhenClosed));
}

void cProfileMenu::AskRenameAgain(cGameObject* /*sender*/)
{
    ShowEditBox(Text("enter_title"), Text("enter_your_name"), GetEditBoxText(), Delegate(&cProfileMenu::OnRename),
                cObjectDelegateRef(), cObjectDelegateRef());
}

void cProfileMenu::AskRenameAgainWhenClosed(cGameObject* /*sender*/)
{
    WhenEditBoxClosed(Delegate(&cProfileMenu::AskRenameAgain));
}

// The current player is looked up again when the answer comes, so the one removed is whoever is
// current at that moment. If that name is empty or no longer listed, nothing is removed.
void cProfileMenu::OnDelete(cGameObject* sender)
{
    const std::u16string current = GetCurrentProfileName();
    if (sender != nullptr) {
        ShowMessageBoxYesNo(Text("delete_profile_title"),
                            Text("delete_profile_text_0") + current + Text("delete_profile_text_1"),
                            Delegate(&cProfileMenu::OnDelete), cObjectDelegateRef());
        return;
    }
    std::vector<std::u16string> names = Names();
    const auto found = std::find(names.begin(), names.end(), current);
    if (current.empty() || found == names.end()) {
        return;
    }
    // The index is taken before the removal, because afterwards the name can't be found.
    const auto index = static_cast<std::size_t>(found - names.begin());
    cProfileManager& profiles = cProfileManager::Instance();
    profiles.RemoveProfile(current);
    names = Names();
    if (!names.empty()) {
        // Picks the player who moved into the freed place, or the last one. From A, B, C, deleting
        // B (index 1) selects C; deleting C (index 2) gives min(2, 1) = 1 and selects B. The list
        // must not be empty here, or size() - 1 would wrap round.
        profiles.SelectProfile(names[std::min(index, names.size() - 1)]);
    } else {
        // The create prompt opens once the box that asked has let the edit box be free.
        WhenEditBoxClosed(Delegate(&cProfileMenu::ShowCreatePrompt));
    }
    // Runs in both cases: after the last player is gone it blanks the slots behind the coming
    // prompt.
    Refresh();
}
