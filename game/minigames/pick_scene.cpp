/*
 * Builds a scene under one object and finds which of its objects the mouse points at. The
 * constructor fixes the list of candidates, Pick casts the ray against them, and HandleInput turns
 * the result into events. Pick borrows the manager's shared mouse ray and puts it back, so later
 * input still sees the screen's ray.
 */
#include "game/minigames/pick_scene.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/clear_z_object.h"
#include "engine/scene/object_manager.h"
#include "game/profile/options_menu.h"

namespace {

constexpr float kFarthest = 10000.0F;

void CollectDepthFirst(cGameObject& object, std::vector<cGameObject*>& out)
{
    // Iterative, so that a deep scene cannot exhaust the stack.
    std::vector<cGameObject*> pending(object.Children().rbegin(), object.Children().rend());
    while (!pending.empty()) {
        cGameObject* next = pending.back();
        pending.pop_back();
        out.push_back(next);
        // Children are pushed in reverse because the last one pushed is taken first. For A with
        // child A1, followed by B, the result is A, A1, B.
        pending.insert(pending.end(), next->Children().rbegin(), next->Children().rend());
    }
}

} // namespace

cPickScene3D::cPickScene3D(const std::string& objectName, const std::string& scene, cGameObject* parent)
    : cGameObject(objectName, parent)
{
    SetEvent("on_click", cObjectDelegateRef());
    SetController(new cClearZController(this));
    if (!BuildFromScene(*this, scene)) {
        LOG_WARNING("The pick scene '%s' has no scene '%s': nothing can be picked\n", objectName.c_str(),
                    scene.c_str());
    }
    pickCamera = dynamic_cast<cCameraObject*>(hierarchy->FindChild("camera"));
    if (pickCamera == nullptr && !Children().empty()) {
        LOG_ERROR("The pick scene '%s' (scene '%s') has no camera: nothing can be picked\n", objectName.c_str(),
                  scene.c_str());
    }
    // Collected before "camera2" is created, so neither that camera nor what is later put under it
    // can be picked. The list holds plain pointers and is not rebuilt here.
    CollectDepthFirst(*this, candidates);
    screenCamera = new cCameraObject("camera2", this);
    if (const cObjectManager* manager = cObjectManager::Alive(); manager != nullptr && manager->camera != nullptr) {
        screenCamera->GetCamera() = manager->camera->GetCamera();
    }
}

cGameObject* cPickScene3D::FindObject(const std::string& objectName) const
{
    for (cGameObject* candidate : candidates) {
        if (candidate->name == objectName) {
            return candidate;
        }
    }
    return nullptr;
}

cGameObject* cPickScene3D::Pick()
{
    cObjectManager* manager = cObjectManager::Alive();
    if (pickCamera == nullptr || manager == nullptr) {
        return nullptr;
    }
    // The pick camera's input pass changes the shared ray, so the old one is saved first and the
    // origin is read only after the pass.
    const sRay saved = manager->mouseRay;
    pickCamera->DispatchInput(true);
    const cVector3d origin = manager->mouseRay.origin;
    float best = kFarthest;
    cGameObject* picked = nullptr;
    for (cGameObject* candidate : candidates) {
        // Fully transparent, disabled or controllerless objects are passed over. Hidden ones still
        // count while pickHidden is set, as it is by default.
        if (candidate->transform.worldColor.a <= 0.0F || !(candidate->bag.visible || pickHidden) ||
            !candidate->bag.enabled || candidate->controller == nullptr) {
            continue;
        }
        cVector3d hit;
        if (!candidate->controller->Intersect(candidate->GetPickRay(), hit)) {
            continue;
        }
        // Compared in the world: a scaled candidate's own space would shrink or stretch its distance.
        const float distance = (TransformPoint(hit, candidate->transform.worldMatrix) - origin).Length();
        // The search starts at 10000, so a hit at that distance or beyond is not picked.
        if (distance < best) {
            best = distance;
            picked = candidate;
        }
    }
    manager->mouseRay = saved;
    return picked;
}

bool cPickScene3D::HandleInput()
{
    if (cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        cGameObject* picked = Pick();
        if (picked == nullptr) {
            return false;
        }
        if (sendClickToObject) {
            picked->FireEvent("on_click");
        } else if (auto slot = events.find("on_click"); slot != events.end() && slot->second) {
            // A local copy, so the call does not depend on the map entry, which the handler may
            // replace.
            cObjectDelegateRef handler = slot->second;
            handler->Invoke(picked);
        }
    } else if (sendClickToObject || hover) {
        // Reached only in a frame without a new press, so a click and a hover are not reported
        // together.
        if (cGameObject* picked = Pick()) {
            picked->FireEvent("mouse_over");
        }
    }
    return false;
}

void cPickScene3D::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    // The camera is passed by reference and the children may switch it. Restoring it keeps what is
    // collected after this object on the camera it came with.
    cCamera* entry = camera;
    cGameObject::CollectRenderables(list, camera);
    camera = entry;
}
