#pragma once
// A camera in the tree: where it stands it becomes the camera of the render walk and the source of the
// mouse ray for everything the walks reach after it.

#include "engine/graphics/camera.h"
#include "engine/scene/game_object.h"

class cCameraObject : public cGameObject
{
public:
    cCameraObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent) {}

    const char* GetTypeName() const override { return "camera"; }
    // Writes the manager's mouse ray through this camera.
    void OnInputPre() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    cCamera& GetCamera() { return m_camera; }

private:
    cCamera m_camera;
};

cGameObject* CreateCameraObject(const std::string& name, cGameObject* parent);
