/*
 * Ties a text field to the OK button of a message box. A change of the field reaches OnChange,
 * which derives accept from the trimmed text, and HandleInput consults that flag before it lets
 * Enter through to OnYes.
 */
#include "game/profile/edit_box_window.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/editbox_object.h"

namespace {

constexpr int kScanEscape = 1;

} // namespace

cEditBoxWindow::cEditBoxWindow()
    : cMessageBoxYesNo("Edit Box", "edit_box", "window_profile_small_q", {"on_accept", "on_cancel", "on_edit"})
{
    SetChildEvent(panel + "/edit_box", "on_change",
                  cObjectDelegateRef(MakeMemberDelegate(this, &cEditBoxWindow::OnChange)));
}

// Empty when the field is missing, which OnChange then treats as nothing typed.
std::u16string cEditBoxWindow::TrimmedText()
{
    std::u16string text;
    if (cGameObject* field = Child("edit_box")) {
        text = Utf8ToWide(field->bag.GetProperty("text"));
    }
    TrimWideString(text);
    return text;
}

void cEditBoxWindow::OnChange(cGameObject* /*sender*/)
{
    accept = !TrimmedText().empty();
    if (cGameObject* ok = Child("ok")) {
        ok->bag.SetEnabled(accept);
    }
    const cObjectDelegateRef handler = events["on_edit"];
    InvokeDelegate<cGameObject*>(handler, nullptr);
}

bool cEditBoxWindow::HandleInput()
{
    const cInputManager& input = cInputManager::Instance();
    if (input.Aliases().WasPressed(KEY_ALIAS_ENTER)) {
        // The window reads the Enter before its field: what was typed ahead of it goes in first.
        if (auto* field = dynamic_cast<cEditboxObject*>(Child("edit_box"))) {
            field->TakeTextBeforeEnter();
        }
        // Tested only after the pending text has been taken, so that the flag can reflect it.
        if (accept) {
            OnYes(nullptr);
            return false;
        }
    }
    if (input.Keyboard().WasPressed(kScanEscape)) {
        OnNo(nullptr);
    }
    return false;
}

void cEditBoxWindow::OnClosed()
{
    // Moved out and reset before the call: the handler runs once, and one it stores in whenClosed
    // for a later closing is not wiped.
    cObjectDelegateRef handler = std::move(whenClosed);
    whenClosed.Reset();
    InvokeDelegate<cGameObject*>(handler, nullptr);
}
