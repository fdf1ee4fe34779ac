#pragma once
// The three message windows of the whole run: an OK box, a Yes/No box and an edit box. Built once on the loading
// thread, then shown by any caller with texts already looked up and one handler per answer. The box runs the
// chosen handler with a null sender, then hides. A show is ignored while the same box is visible, its disappear
// phase included; a caller that must show it again waits for it to close (IsEditBoxClosed, WhenEditBoxClosed).

#include "engine/scene/window.h"

#include <initializer_list>
#include <string>
#include <vector>

class cMessageBoxOk;
class cMessageBoxYesNo;
class cEditBoxWindow;

// Builds each box not built yet, with sort key 200, and queues it for attachment under the camera object.
void CreateMessageBoxes();
void ShowMessageBoxOk(const std::u16string& title, const std::u16string& text, const cObjectDelegateRef& onOk);
void ShowMessageBoxYesNo(const std::u16string& title, const std::u16string& text, const cObjectDelegateRef& onYes,
                         const cObjectDelegateRef& onNo);
void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                 const cObjectDelegateRef& onAccept, const cObjectDelegateRef& onCancel,
                 const cObjectDelegateRef& onEdit);
// The field's text without blanks and control characters at either end (UTF-8).
std::string GetEditBoxText();
// Starts hiding every visible box; no handler runs.
void HideMessageBoxes();
void SetMessageBoxesAppearSound(const std::string& sound);
// Removes code units of 32 and below from both ends, in place.
void TrimWideString(std::u16string& text);

// True when the edit box exists and is not visible, so a show would be taken.
bool IsEditBoxClosed();
// Runs the handler (null sender) once the edit box has closed: at once when it is closed now, else in the update
// after its disappear phase ends. A later call replaces a handler still waiting. The profile flows reopen the name
// prompt this way, so a fast answer never loses it.
void WhenEditBoxClosed(const cObjectDelegateRef& handler);

// The boxes, null until built (tests and the loader reach them here).
cMessageBoxOk* GetMessageBoxOk();
cMessageBoxYesNo* GetMessageBoxYesNo();
cEditBoxWindow* GetEditBox();

// The Yes/No box, and the base of the other two: a modal window whose positive and negative buttons run the
// handlers of its first two event slots with a null sender and then hide it.
class cMessageBoxYesNo : public cModalWindow
{
public:
    // The events are created in this order; panel is the path of the scene's window object.
    cMessageBoxYesNo(const std::string& objectName, const std::string& scene, const std::string& panel,
                     std::initializer_list<const char*> slotNames);
    cMessageBoxYesNo();

    // Enter answers yes; never blocks the box's own children, so its buttons work while it appears.
    bool HandleInput() override;
    // Only while the box is appearing or working: a second answer in the frame it starts to hide does nothing.
    void OnYes(cGameObject* sender);
    void OnNo(cGameObject* sender);

    // Writes the texts and binds the handlers (in slot order), then shows the box on top of the others.
    void Present(const std::u16string& title, const std::u16string& text,
                 std::initializer_list<const cObjectDelegateRef*> handlers);
    cGameObject* Child(const std::string& path) const;

    std::string panel;
    std::vector<std::string> slots;

protected:
    bool Answering() const { return state == kAppear || state == kWorking; }
    void Answer(std::size_t slot);
};

class cMessageBoxOk : public cMessageBoxYesNo
{
public:
    cMessageBoxOk();
};
