/*
 * Keeps a single victory overlay reachable through one atomic pointer. The constructor registers
 * the object there and the destructor withdraws it, while CreateMiniGameEffect builds, places and
 * queues it for attachment to the camera.
 */
#include "game/minigames/mini_game_effect.h"

#include "engine/foundation/core/log.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/clear_z_object.h"
#include "engine/scene/object_manager.h"
#include "game/profile/options_menu.h"

#include <atomic>

namespace {
// Set on the loading thread, read by the games on the main thread.
std::atomic<cMiniGameEffect*> g_effect{nullptr};
} // namespace

cMiniGameEffect::cMiniGameEffect() : cWindow("special_effect", nullptr, false)
{
    SetController(new cClearZController(this));
    g_effect = this;
}

cMiniGameEffect::~cMiniGameEffect()
{
    cMiniGameEffect* self = this;
    // Clears the pointer only if it still names this object, so another overlay's registration is
    // left alone.
    g_effect.compare_exchange_strong(self, nullptr);
}

cMiniGameEffect* cMiniGameEffect::Get()
{
    return g_effect;
}

cMiniGameEffect* CreateMiniGameEffect()
{
    if (g_effect != nullptr) {
        return g_effect;
    }
    auto* effect = new cMiniGameEffect();
    // A failed build only logs: the empty window is still placed and attached, so Get keeps
    // returning an object.
    if (!BuildFromScene(*effect, "minigame_effect")) {
        LOG_WARNING("There is no scene \"minigame_effect\": the mini-games' victory overlay stays empty\n");
    }
    cMatrix placement;
    placement.MakeTranslation(0.0F, 0.0F, -1200.0F);
    effect->transform.SetWorldMatrix(placement);
    effect->SetSortKey(190);
    effect->sortKey = 179;
    cObjectManager& manager = cObjectManager::Instance();
    cLockGuard guard(manager.GetLock());
    manager.PostAttach(effect, manager.camera, cObjectDelegateRef());
    return effect;
}
