#include "engine/scene/camera_object.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_manager.h"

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
    manager->mousePosition = mouse;
    manager->mouseRay = m_camera.GetPickRay(mouse, cMatrix::Identity());
}

void cCameraObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    camera = &m_camera;
    cGameObject::CollectRenderables(list, camera);
}

cGameObject* CreateCameraObject(const std::string& name, cGameObject* parent)
{
    return new cCameraObject(name, parent);
}
