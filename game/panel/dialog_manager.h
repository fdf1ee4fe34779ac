#pragma once
// The dialog manager window: starts the characters' dialogs and tells the rest of the game whether one runs.
// The phrases themselves and the speakers' windows are not played yet: a started dialog is recorded, and a
// dialog counts as running while the active flag is set.

#include "engine/scene/window.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class cDialogManager : public cWindow
{
public:
    explicit cDialogManager(cGameObject* parent);
    ~cDialogManager() override;

    // The one manager while it exists, else null.
    static cDialogManager* Get();

    // Starts a stored request.
    void Show() override;
    // True while a dialog still runs.
    bool IsActive() const { return active; }
    // While the window is hidden the request is stored and started when it shows.
    void StartDialog(const std::string& group, const std::string& dialog);
    // Hides every speaker window and forgets them.
    void HideSpeakers();

    // Speaker name -> the speaker whose window shows that speaker's phrases.
    std::map<std::string, std::string> speakerMap;
    std::string pendingGroup;
    std::string pendingDialog;
    // The dialogs started, (group, dialog), in order.
    std::vector<std::pair<std::string, std::string>> started;
    bool active = false;
};
