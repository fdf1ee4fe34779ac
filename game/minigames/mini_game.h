#pragma once
// The window every mini-game is played in. Its phase tells the scenario whether the game still runs; its
// result says whether it was won.

#include "engine/scene/window.h"

#include <string>

class cMiniGame : public cModalWindow
{
public:
    cMiniGame(const std::string& objectName, cGameObject* parent);

    // Begins the game from its start: the tracks "start" and "main", the result cleared, the window modal.
    void Start();
    // Unless a dialog runs already, clears the tooltip and starts that dialog; either way the window takes no
    // input and leaves the modal stack until no dialog runs.
    void StartDialog(const std::string& group, const std::string& dialog);
    void Update(float dt) override;

    // "win" when the game was won, "" otherwise; written before the window starts to disappear.
    std::string result;
    // The child "border", found when the window was built, or null.
    cGameObject* border = nullptr;
    bool waitsForDialog = false;
};
