#pragma once
// The name prompt: a message box with a one-line text field whose OK is enabled only while the trimmed text is
// not empty. Enter accepts then; Esc cancels.

#include "game/profile/message_box.h"

class cEditBoxWindow : public cMessageBoxYesNo
{
public:
    cEditBoxWindow();

    bool HandleInput() override;
    // Runs the handler waiting for the box to close, if any.
    void OnClosed() override;
    // The field's on_change: the accept flag and OK follow the trimmed text, then on_edit runs.
    void OnChange(cGameObject* sender);
    // The field's text, trimmed, as UTF-16.
    std::u16string TrimmedText();

    bool accept = false;
    cObjectDelegateRef whenClosed;
};
