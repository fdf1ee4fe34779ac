/*
 * Swaps the render walk's camera for a clipped one while the subtree is collected, then hands the
 * caller's camera back. The clip rectangle is taken anew from the world box on each walk, so it
 * follows the object.
 */
#include "engine/scene/clip_rect_object.h"

#include "engine/scene/camera_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"

cClipRectObject::cClipRectObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), m_clipCamera(new cCameraObject(objectName, this))
{
    SetController(new cModelController(this, true));
    cObjectManager* manager = cObjectManager::Alive();
    if (manager != nullptr && manager->camera != nullptr) {
        // A copy by value, made once: later changes to the screen camera do not reach it.
        m_clipCamera->GetCamera() = manager->camera->GetCamera();
    }
}

void cClipRectObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    cCamera* const kept = camera;
    if (transform.worldBoxDirty) {
        transform.UpdateWorldBounds();
    }
    const cAxisAlignedBox& world = transform.worldBox;
    // Without a model the box is empty: the subtree then draws unclipped under the camera it came with.
    if (!world.IsEmpty()) {
        // Only x and y come from the box; depth is fixed at 0 to 1. A box from (100, 50, 5) to
        // (300, 200, 5) clips x to 100..300 and y to 50..200.
        m_clipCamera->GetCamera().SetClipRect(true,
                                              cAxisAlignedBox::FromPoints(cVector3d(world.min.x, world.min.y, 0.0F),
                                                                          cVector3d(world.max.x, world.max.y, 1.0F)));
        camera = &m_clipCamera->GetCamera();
    }
    cGameObject::CollectRenderables(list, camera);
    // Keeps the clip, or a camera met inside the subtree, from leaking to the siblings that
    // follow.
    camera = kept;
}
