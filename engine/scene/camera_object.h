#pragma once
// A camera in the tree: where it stands it becomes the camera of the render walk and the source of the
// mouse ray for everything the walks reach after it. Its projection is rebuilt from its properties in the
// update after one changes; its placement is the offset times the object's matrix.

#include "engine/graphics/camera.h"
#include "engine/scene/game_object.h"

class cCameraObject : public cGameObject
{
public:
    cCameraObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "camera"; }
    // Brings every world matrix up to date, places the camera and moves it first among its siblings.
    void OnLoaded() override;
    // Writes the manager's mouse ray through this camera.
    void OnInputPre() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;
    void Update(float dt) override;

    // Places the camera at the offset times the world matrix, for code that moved the object or its parents.
    void ApplyView();

    cCamera& GetCamera() { return m_camera; }
    const cMatrix& GetOffset() const { return m_offset; }

private:
    // The setter of a projection property: the member takes the value and the projection is flagged.
    template <class T, T cCameraObject::*Member>
    void SetProjectionValue(T value)
    {
        this->*Member = value;
        m_dirty = true;
    }
    void PlaceFromLocal();

    cCamera m_camera;
    cMatrix m_offset;
    bool m_dirty = false;
    bool m_ortho = false;
    float m_aspect = 4.0F / 3.0F;
    float m_fov = 1.5707964F;
    float m_near = 1.0F;
    float m_far = 1000.0F;
};

cGameObject* CreateCameraObject(const std::string& name, cGameObject* parent);
