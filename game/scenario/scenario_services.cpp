/*
 * Lets the panel and the mini-games reach the location logic through an interface that knows
 * locations only as plain game objects. Each call that takes a location casts it back to the
 * location window, checks that the part it needs exists, and forwards to it. When the cast or the
 * part is missing, queries answer null or false and actions do nothing, so callers need no checks
 * of their own. The remaining calls go straight to free functions.
 */
#include "game/scenario/scenario_services.h"

#include "game/panel/hint_finder.h"
#include "game/panel/logic_services.h"
#include "game/scenario/command.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"

namespace {

// The cast gives null both for a null object and for an object of another type, so callers handle
// the two cases with one test.
cLocationForm* AsLocation(cGameObject* object)
{
    return dynamic_cast<cLocationForm*>(object);
}

class cScenarioServices final : public cLogicServices
{
public:
    cGameObject* CurrentLocation() override { return GetCurrentLocation(); }

    cGameObject* FindLocationForm(cGameObject* object) override
    {
        cLocationForm* current = GetCurrentLocation();
        return current != nullptr && current->node ? current->node->FindLocationForm(object) : nullptr;
    }

    void CollectHints(cGameObject* location, std::vector<sHintCandidate>& list, bool cursorMode) override
    {
        cLocationForm* form = AsLocation(location);
        // The hint walk starts at the state stored under the empty name; when the logic has none,
        // the list is left as it came.
        cCommand* root = form != nullptr && form->logic ? form->logic->GetState("") : nullptr;
        if (root != nullptr) {
            root->CollectHints(list, cursorMode);
        }
    }

    bool IsLocationInputAllowed(cGameObject* location) override
    {
        cLocationForm* form = AsLocation(location);
        // The leading :: is needed: without it the name would find this method first, and the call
        // would recurse without end.
        return form != nullptr && ::IsLocationInputAllowed(form);
    }

    void ClearClickedObject(cGameObject* location) override
    {
        cLocationForm* form = AsLocation(location);
        if (form != nullptr && form->logic) {
            form->logic->clickedObject = nullptr;
        }
    }

    void RaiseEvent(cGameObject* location, const std::string& name) override
    {
        cLocationForm* form = AsLocation(location);
        if (form != nullptr && form->logic) {
            form->logic->RaiseEvent(name);
        }
    }

    void StartFade(cGameObject* location, cGameObject* object, bool show, float time) override
    {
        cLocationForm* form = AsLocation(location);
        if (form != nullptr && form->fades) {
            form->fades->StartFade(object, show, false, time);
        }
    }

    bool IsLocationBuilt() override { return ::IsLocationBuilt(); }
    void ApplyRequestedCursor() override { ::ApplyRequestedCursor(); }
    void ReturnToMainMenu(bool keepDisappear) override { ::ReturnToMainMenu(keepDisappear); }

    cHintFinder* HintFinder(cGameObject* location) override
    {
        cLocationForm* form = AsLocation(location);
        // The form keeps ownership of the finder, so the pointer is good only as long as the
        // location window lives.
        return form != nullptr ? form->hintFinder.get() : nullptr;
    }

    cGameObject* OpenSublocation(cGameObject* location) override
    {
        cLocationForm* form = AsLocation(location);
        return form != nullptr && form->node ? form->node->open : nullptr;
    }
};

// Holds no data and has static storage, so the pointer handed over at installation stays valid
// throughout play and nobody has to delete it.
cScenarioServices g_services;

} // namespace

void InstallScenarioServices()
{
    SetLogicServices(&g_services);
}
