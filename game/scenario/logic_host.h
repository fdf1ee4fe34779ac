#pragma once
// What a location's logic asks of its window. The location window implements it; the logic's tests stand in
// for it. The game panel and the dialog manager are reached directly (logic_panel.h).

#include "game/scenario/command.h"

#include <string>
#include <vector>

class cGameLogic;
class cGameObject;
class cGameProfile;

class cLogicHost
{
public:
    virtual ~cLogicHost() = default;

    // The window.
    virtual bool IsCurrentLocation() = 0;
    virtual bool IsSubLocationOpen() = 0;
    // The logic of every sub-location window of this location, in order.
    virtual std::vector<cGameLogic*> SubLocationLogics() = 0;
    // A fade of the object runs in the window's fade list.
    virtual bool IsFading(cGameObject* object) = 0;
    virtual void ClearFades() = 0;
    virtual std::u16string ItemDescription(cGameObject* object) = 0;
    // The window got the input pass in this frame and is working.
    virtual bool GotInputThisFrame() = 0;
    virtual bool IsWorking() = 0;
    virtual bool IsLocationChangePending() = 0;
    virtual bool IsInputAllowed() = 0;
    virtual bool IsLogicBlocked() = 0;
    virtual void RestoreChildStates() = 0;
    // The hint finder of the window: cursor mode for a hovered name, else the hint walk sorted by kind.
    virtual void CollectHintCandidates(std::vector<sHintCandidate>& list, const std::string& hovered) = 0;

    // The help manager closed a help page in this frame.
    virtual bool WasHelpClosedThisFrame() = 0;

    // The developer console's cheat mode, and the current player's saved game (null when none).
    virtual bool IsCheatMode() = 0;
    virtual cGameProfile* GameProfile() = 0;
};
