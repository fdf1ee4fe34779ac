/*
 * Feeds a tree object's properties and matrices into the camera it holds. A projection setter only
 * stores its value and raises m_dirty; the next Update rebuilds the projection once, however many
 * values changed, and then places the camera. The input walk takes its mouse ray from this camera,
 * and the render walk takes the camera itself.
 */
#include "engine/scene/camera_object.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"

cCameraObject::cCameraObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
{
    cPropertyMap& properties = bag.properties;
    const auto bindFloat = [&](const char* key, void (cCameraObject::*setter)(float)) {
        properties.BindFloatProperty(key, {}, FloatDelegateProperty::Setter(MakeMemberDelegate(this, setter)));
    };
    bindFloat("fov", &cCameraObject::SetProjectionValue<float, &cCameraObject::m_fov>);
    bindFloat("znear", &cCameraObject::SetProjectionValue<float, &cCameraObject::m_near>);
    bindFloat("zfar", &cCameraObject::SetProjectionValue<float, &cCameraObject::m_far>);
    // Kept for the description's sake: the perspective takes its ratio from the logical screen.
    bindFloat("aspect", &cCameraObject::SetProjectionValue<float, &cCameraObject::m_aspect>);
    using cBoolProperty = DelegateProperty<bool>;
    properties.BindValue(
        "ortho", new cBoolProperty({}, cBoolProperty::Setter(MakeMemberDelegate(
                                           this, &cCameraObject::SetProjectionValue<bool, &cCameraObject::m_ortho>))));
    // Bound straight to the member, so a write raises no flag; a new offset takes effect the next
    // time the camera is placed.
    properties.BindProperty("offset", &m_offset);
}

// Uses the local matrix alone: the parents' transforms do not enter here, as they do in ApplyView.
void cCameraObject::PlaceFromLocal()
{
    m_camera.SetWorldMatrix(m_offset * transform.localMatrix);
}

void cCameraObject::ApplyView()
{
    m_camera.SetWorldMatrix(m_offset * transform.worldMatrix);
}

void cCameraObject::OnLoaded()
{
    if (cObjectManager* manager = cObjectManager::Alive()) {
        manager->RefreshObject(&manager->root);
    }
    PlaceFromLocal();
    // First among its siblings, so its camera and ray hold for all of them and their subtrees.
    MoveToFront(true);
}

void cCameraObject::OnInputPre()
{
    cObjectManager* manager = cObjectManager::Alive();
    if (manager == nullptr) {
        return;
    }
    cVector3d mouse;
    if (const cInputManager* input = cInputManager::Existing()) {
        const sInputVector& position = input->Position(INPUT_MOUSE);
        mouse = cVector3d(position.x, position.y, 0.0F);
    }
    // Overwrites the shared position and ray, so objects handled later pick through this camera
    // until another camera writes its own.
    manager->mousePosition = mouse;
    manager->mouseRay = m_camera.GetPickRay(mouse, cMatrix::Identity());
}

void cCameraObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    // Set before the base call so that the object's own subtree gets it too, and not put back
    // afterwards, so later siblings keep drawing through it.
    camera = &m_camera;
    cGameObject::CollectRenderables(list, camera);
}

void cCameraObject::Update(float dt)
{
    const cMotionPlayer* player = motion->GetPlayer();
    // Read before the base update: if the motion ends during that update, its last step must still
    // reach the camera.
    const bool wasPlaying = player != nullptr && player->playing;
    cGameObject::Update(dt);
    if (m_dirty) {
        m_dirty = false;
        cObjectManager* manager = cObjectManager::Alive();
        if (m_ortho) {
            if (manager != nullptr && manager->camera != nullptr && manager->camera != this) {
                // Copies the whole screen camera, placement included, which is why PlaceFromLocal
                // has to follow. The screen camera itself, or one without a manager, keeps what it
                // has.
                m_camera = manager->camera->GetCamera();
            }
        } else {
            // The casts keep the fraction: 1024 by 768 gives about 1.333, where integer division
            // would give 1.
            const cGraphics& graphics = cGraphics::Instance();
            // A logical screen not yet set has no ratio; the object's own then stands in.
            const float ratio = graphics.LogicalHeight() > 0 ? static_cast<float>(graphics.LogicalWidth()) /
                                                                   static_cast<float>(graphics.LogicalHeight())
                                                             : m_aspect;
            m_camera.SetPerspective(m_fov, ratio, m_near, m_far);
        }
        PlaceFromLocal();
    } else if (wasPlaying) {
        // Without a playing motion or a changed projection the camera is not placed here; code
        // that moves it calls ApplyView.
        PlaceFromLocal();
    }
}

cGameObject* CreateCameraObject(const std::string& name, cGameObject* parent)
{
    return new cCameraObject(name, parent);
}
