#pragma once
// What a location's logic asks of its window and of the game panel around it. The location window implements
// it; the logic's tests stand in for it.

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
    // The whole saved game is reset and the inventory strip cleared.
    virtual void ResetProgress() = 0;
    virtual void RestoreChildStates() = 0;
    // The hint finder of the window: cursor mode for a hovered name, else the hint walk sorted by kind.
    virtual void CollectHintCandidates(std::vector<sHintCandidate>& list, const std::string& hovered) = 0;

    // The panels.
    virtual bool IsDialogActive() = 0;
    virtual void StartDialog(const std::string& group, const std::string& name) = 0;
    // The item held on the cursor, "" when none.
    virtual std::string CursorItem() = 0;
    // The panel shows a tooltip of its own in this frame.
    virtual bool PanelShowsTooltip() = 0;
    // The mouse is over the game panel window, and over its "panel1" strip.
    virtual bool IsMouseOverPanel() = 0;
    virtual bool IsMouseOverPanelArea() = 0;
    // Offers the object under the mouse (or none) to the hidden-object panel; true when the panel took the click.
    virtual bool OfferClickToIspyPanel(cGameObject* object) = 0;
    virtual void SetTooltipText(const std::u16string& text) = 0;
    virtual void ClearTooltipText() = 0;
    virtual bool IsInGameOptionsVisible() = 0;
    virtual bool WasHelpClosedThisFrame() = 0;
    virtual void HideGamePanel() = 0;
    // The game panel plays the animation and motion "glow".
    virtual void GlowGamePanel() = 0;
    virtual void ClearInventoryPanel() = 0;

    // The developer console's cheat mode, and the current player's saved game (null when none).
    virtual bool IsCheatMode() = 0;
    virtual cGameProfile* GameProfile() = 0;
};
