#include "game/panel/logic_services.h"

#include <atomic>

namespace {

class cNoLogicServices final : public cLogicServices
{
public:
    cGameObject* CurrentLocation() override { return nullptr; }
    cGameObject* FindLocationForm(cGameObject* /*object*/) override { return nullptr; }
    void CollectHints(cGameObject* /*location*/, std::vector<sHintCandidate>& /*list*/, bool /*cursorMode*/) override {}
    bool IsLocationInputAllowed(cGameObject* /*location*/) override { return false; }
    void ClearClickedObject(cGameObject* /*location*/) override {}
    void RaiseEvent(cGameObject* /*location*/, const std::string& /*name*/) override {}
    void StartFade(cGameObject* /*location*/, cGameObject* /*object*/, bool /*show*/, float /*time*/) override {}
    bool IsLocationBuilt() override { return false; }
    void ApplyRequestedCursor() override {}
    void ReturnToMainMenu(bool /*keepDisappear*/) override {}
};

cNoLogicServices g_none;
// Read by the diary on the main thread while a loading thread may build panel controls.
std::atomic<cLogicServices*> g_services{&g_none};

} // namespace

cLogicServices& LogicServices()
{
    return *g_services.load();
}

void SetLogicServices(cLogicServices* services)
{
    g_services.store(services != nullptr ? services : &g_none);
}
