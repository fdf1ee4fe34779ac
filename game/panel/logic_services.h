#pragma once
// What the panel, its controls and the mini-games ask of the location logic, which sits above them. The scenario
// installs its answers at start-up; until then every call answers as if no location were running.

#include "game/panel/hint_candidate.h"

#include <string>
#include <vector>

class cGameObject;
class cHintFinder;

class cLogicServices
{
public:
    virtual ~cLogicServices() = default;

    // The current main location window, or null before the first location.
    virtual cGameObject* CurrentLocation() = 0;
    // The innermost location window of the current location's tree whose subtree holds the object, or null.
    virtual cGameObject* FindLocationForm(cGameObject* object) = 0;
    // Walks a location window's current state for hint candidates, under the current hint query: the cursor-mode
    // walk (the query's filter names the object) or the whole hint walk.
    virtual void CollectHints(cGameObject* location, std::vector<sHintCandidate>& list, bool cursorMode) = 0;
    // The location window takes input this frame (no dialog, no help, no in-game options in the way).
    virtual bool IsLocationInputAllowed(cGameObject* location) = 0;
    // Forgets the object clicked in the current frame, so that click reaches no trigger.
    virtual void ClearClickedObject(cGameObject* location) = 0;
    // Fires the location logic's event triggers of that name.
    virtual void RaiseEvent(cGameObject* location, const std::string& name) = 0;
    // Starts a hide (show false) or show fade of one of the location's objects; a negative time means 0.5 s.
    virtual void StartFade(cGameObject* location, cGameObject* object, bool show, float time) = 0;
    // The location being built on the starter's thread is ready.
    virtual bool IsLocationBuilt() = 0;
    // Sets the loading cursor when the starter's thread asked for it.
    virtual void ApplyRequestedCursor() = 0;
    // Stops the object sounds, hides the current location window and shows the main menu.
    virtual void ReturnToMainMenu(bool keepDisappear) = 0;
    // The hint finder of a location window, or null.
    virtual cHintFinder* HintFinder(cGameObject* /*location*/) { return nullptr; }
    // The sub-location window open in a location window, or null.
    virtual cGameObject* OpenSublocation(cGameObject* /*location*/) { return nullptr; }
};

// The installed services, or ones that find no location and do nothing.
cLogicServices& LogicServices();
// Installs the services (not owned); null puts the do-nothing ones back.
void SetLogicServices(cLogicServices* services);
