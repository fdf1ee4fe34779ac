/*
 * Keeps named cursors, each a model instance with an optional hotspot, and shows the chosen one
 * either as a drawn model or as the system pointer. SetCursor looks the name up and keeps a
 * pointer to the model and a copy of the hotspot, which Update and RenderAt then use without
 * another lookup. The system mode decides the path: when it is on, calls go to the window's
 * pointer and the drawing and animation do nothing. A cursor needs its model bound before
 * SetCursor can choose it for drawing.
 */
#include "engine/graphics/cursor_manager.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/graphics/graphics.h"
#include "engine/platform/window.h"

namespace {

// The application keeps the pointer for its window; without one the window layer takes it directly.
void ShowSystemPointer(void* cursor)
{
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->SetCursor(cursor);
    } else {
        platform::window::SetCursor(cursor);
    }
}

} // namespace

cCursorManager::cCursorManager()
{
    SetupCamera();
}

cCursorManager::~cCursorManager()
{
    // The arrow is the window layer's own pointer: there is no handle to destroy.
    m_systemCursors.clear();
    m_currentModel = nullptr;
}

cModelInstance& cCursorManager::GetModel(const std::string& name)
{
    // A new name gets an empty slot that is filled at once. Instances live on the heap and are not
    // erased while the manager lives, so m_currentModel stays valid as the map grows.
    std::unique_ptr<cModelInstance>& entry = m_models[name];
    if (!entry) {
        entry = std::make_unique<cModelInstance>();
    }
    return *entry;
}

cVector3d& cCursorManager::GetHotspotRef(const std::string& name)
{
    return m_hotspots[name];
}

void* cCursorManager::SystemCursor(const std::string& name)
{
    void*& handle = m_systemCursors[name];
    if (handle == nullptr) {
        handle = platform::window::ArrowCursor();
    }
    return handle;
}

void cCursorManager::AddCursor(const std::string& name, const std::string& model)
{
    cModelRef reference(model);
    GetModel(name).SetModel(reference);
}

void cCursorManager::SetHotspot(const std::string& name, const cVector3d& offset)
{
    // The current cursor works from a copy, so a new offset for it takes effect at the next
    // SetCursor.
    m_hotspots[name] = offset;
}

void cCursorManager::SetCursor(const std::string& name)
{
    // Kept even when no model has this name, since Show and SetSystemCursor use it later.
    m_currentName = name;
    if (m_systemMode) {
        ShowSystemPointer(SystemCursor(name));
        return;
    }
    auto model = m_models.find(name);
    if (model == m_models.end()) {
        return;
    }
    m_currentModel = model->second.get();
    auto hotspot = m_hotspots.find(name);
    if (hotspot != m_hotspots.end()) {
        m_currentHotspot = hotspot->second;
    }
}

void cCursorManager::Show(bool visible)
{
    m_visible = visible;
    if (m_systemMode) {
        ShowSystemPointer(visible ? SystemCursor(m_currentName) : nullptr);
    } else {
        // The system pointer stays off whether the cursor is visible or not; RenderAt checks
        // m_visible for the drawn one.
        ShowSystemPointer(nullptr);
    }
}

void cCursorManager::SetSystemCursor(bool on)
{
    if (on == m_systemMode) {
        return;
    }
    m_systemMode = on;
    // In system mode SetCursor puts the arrow up even for a hidden cursor, so Show must come after
    // it to apply the kept visibility.
    SetCursor(m_currentName);
    Show(m_visible);
}

void cCursorManager::Update(float step)
{
    // Visibility is not tested, so a hidden cursor goes on animating.
    if (m_systemMode || m_currentModel == nullptr) {
        return;
    }
    if (cAnimator* animator = m_currentModel->GetAnimator()) {
        if (animator->m_playing) {
            animator->Update(step);
        }
    }
}

void cCursorManager::SetupCamera()
{
    cGraphics& graphics = cGraphics::Instance();
    // The size is read only here, so a change of back buffer size needs another call.
    m_camera.SetOrtho(0.0f, 0.0f, static_cast<float>(graphics.BackBufferWidth()),
                      static_cast<float>(graphics.BackBufferHeight()), 1.0f, 2000.0f);
    cMatrix placement;
    placement.MakeTranslation(0.0f, 0.0f, -1000.0f);
    placement.LookAt(cVector3d(0.0f, 0.0f, 0.0f));
    m_camera.SetWorldMatrix(placement);
}

void cCursorManager::Render()
{
    const sInputVector& mouse = cInputManager::Instance().Position(INPUT_MOUSE);
    RenderAt(mouse.x, mouse.y);
}

void cCursorManager::RenderAt(float mouseX, float mouseY)
{
    if (m_systemMode || !m_visible || m_currentModel == nullptr) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    // The projection is orthographic, so x and y are the same at every depth and the ray's origin
    // is enough. With an 800-wide back buffer and a 1600-wide viewport, mouse x 400 gives world x
    // 200.
    cVector3d point = m_camera.GetPickRay(cVector3d(mouseX, mouseY, 0.0f), cMatrix()).origin;
    m_camera.Apply();
    cMatrix world;
    world.MakeTranslation(point.x + m_currentHotspot.x, point.y + m_currentHotspot.y, 0.0f);
    graphics.SetWorldMatrix(world);
    bool depth = graphics.IsDepthOn();
    bool lighting = graphics.IsLightingOn();
    graphics.EnableZBuffer(false);
    graphics.EnableLighting(false);
    sColor white;
    white.SetArgb(0xFFFFFFFF);
    m_currentModel->Draw(white);
    graphics.EnableZBuffer(depth);
    graphics.EnableLighting(lighting);
}
