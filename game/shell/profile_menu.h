#pragma once
// The players' window: a column of slots showing the profile names in the profile manager's order, the
// current one checked, and create, rename, delete and OK. Every question goes through the message boxes.

#include "engine/scene/window.h"

#include <vector>

class cProfileMenu : public cModalWindow
{
public:
    // Builds the window from the scene "profile_menu" and hands it to the deferred attach under the camera.
    cProfileMenu();

    void Show() override;
    // Rebuilds the slots from the profile manager.
    void Refresh();

    const std::vector<cGameObject*>& GetSlots() const { return m_slots; }

private:
    cObjectDelegateRef Delegate(void (cProfileMenu::*handler)(cGameObject*));
    void Bind(const std::string& path, void (cProfileMenu::*handler)(cGameObject*));

    void OnSelect(cGameObject* slot);
    void OnOk(cGameObject* sender);
    void OnCreate(cGameObject* sender);
    void OnCreateCancelled(cGameObject* sender);
    void OnRename(cGameObject* sender);
    void OnDelete(cGameObject* sender);
    // The name prompts again, each once the edit box has closed, so a fast answer never loses them.
    void ShowCreatePrompt(cGameObject* sender);
    void AskNameAgain(cGameObject* sender);
    void AskNameAgainWhenClosed(cGameObject* sender);
    void AskRenameAgain(cGameObject* sender);
    void AskRenameAgainWhenClosed(cGameObject* sender);

    std::vector<cGameObject*> m_slots;
};
