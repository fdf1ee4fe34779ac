#pragma once
// The mouse pointer: a named, animated model drawn into the picture at the mouse position under a camera of
// its own, so it scales with the picture in a window of any size. In the system-cursor mode the system
// pointer shows instead: the standard arrow, whatever the cursor's name.

#include "engine/foundation/core/singleton.h"
#include "engine/foundation/math/vector.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/model_instance.h"

#include <map>
#include <memory>
#include <string>

class cCursorManager : public Singletone<cCursorManager>
{
public:
    cCursorManager();
    ~cCursorManager() override;

    // Binds the cursor's model instance (made on first reference) to the model resource of that name.
    void AddCursor(const std::string& name, const std::string& model);
    void SetHotspot(const std::string& name, const cVector3d& offset);
    // A name never added keeps the previous cursor and hotspot.
    void SetCursor(const std::string& name);
    void Show(bool visible);
    void SetSystemCursor(bool on);
    // Advances the current cursor's animation.
    void Update(float step);
    // Draws the current cursor at the input manager's mouse position.
    void Render();
    // Draws it with the mouse at a point in client pixels.
    void RenderAt(float mouseX, float mouseY);
    // Orthographic over the device's screen size, placed at (0, 0, -1000) facing the origin.
    void SetupCamera();

    cModelInstance& GetModel(const std::string& name);
    cVector3d& GetHotspotRef(const std::string& name);

    bool IsVisible() const { return m_visible; }
    bool IsSystemCursor() const { return m_systemMode; }
    const std::string& GetCurrentName() const { return m_currentName; }
    const cCamera& GetCamera() const { return m_camera; }

private:
    // The system pointer of a name: the standard arrow for every name.
    void* SystemCursor(const std::string& name);

    std::map<std::string, std::unique_ptr<cModelInstance>> m_models;
    std::map<std::string, cVector3d> m_hotspots;
    std::map<std::string, void*> m_systemCursors;
    cModelInstance* m_currentModel = nullptr;
    cVector3d m_currentHotspot;
    cCamera m_camera;
    std::string m_currentName;
    bool m_visible = false;
    bool m_systemMode = false;
};
