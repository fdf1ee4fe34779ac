/*
 * Owns the object tree and runs its frame: input, update, then drawing. Update attaches the
 * objects queued by PostAttach, updates the tree and refreshes its transforms; Render collects the
 * tree into a list, sorts it and draws it. Both share the render target depth noted at the start
 * of Update, to which Render returns. The frame steps and the attach queue take the same lock, and
 * ForgetObject clears queued pointers to an object that is going away. The factory maps type
 * keywords to creator functions by index.
 */
#include "engine/scene/object_manager.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/graphics/texture.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_types.h"
#include "engine/scene/render_target_object.h"
#include "engine/scene/scene_light_object.h"
#include "engine/scene/scene_resource.h"

#include <algorithm>
#include <atomic>

bool g_inputConsumed = false;

namespace {

// Published once the manager is built, so that other threads (loaders, a test's player) may ask for it.
std::atomic<cObjectManager*> g_aliveManager{nullptr};

} // namespace

void cObjectFactory::Register(const std::string& keyword, cGameObjectCreator creator)
{
    auto found = m_keywords.find(keyword);
    // The first creator registered for a keyword stays; a keyword stored with -1 counts as free
    // and can still be filled.
    if (found != m_keywords.end() && found->second != -1) {
        return;
    }
    m_creators.push_back(creator);
    m_keywords[keyword] = static_cast<int>(m_creators.size()) - 1;
}

int cObjectFactory::GetIndex(const std::string& keyword) const
{
    auto found = m_keywords.find(keyword);
    return found != m_keywords.end() ? found->second : -1;
}

std::string cObjectFactory::GetKeyword(int index) const
{
    for (const auto& [keyword, at] : m_keywords) {
        if (at == index) {
            return keyword;
        }
    }
    return {};
}

cGameObject* cObjectFactory::Create(int index, const std::string& name, cGameObject* parent) const
{
    if (index < 0 || index >= Count() || m_creators[static_cast<std::size_t>(index)] == nullptr) {
        return nullptr;
    }
    return m_creators[static_cast<std::size_t>(index)](name, parent);
}

cGameObject* CreateGameObject(const std::string& name, cGameObject* parent)
{
    return new cGameObject(name, parent);
}

int GetTypeIndex(const std::string& keyword)
{
    return cObjectManager::Instance().factory.GetIndex(keyword);
}

std::string GetTypeKeyword(int index)
{
    return cObjectManager::Instance().factory.GetKeyword(index);
}

cSceneServices::cSceneServices()
{
    cLog::Instance();
    cResourceManager::Instance();
    cGraphics::Instance();
}

cObjectManager::cObjectManager()
{
    RegisterSceneObjectTypes(factory);
    RegisterMotionResource();
    RegisterSceneResource();
    m_renderList.reserve(50000);
    camera = new cCameraObject("camera", &root);
    // The release store pairs with the acquire in Alive, so a thread that sees the pointer also
    // sees the finished manager.
    g_aliveManager.store(this, std::memory_order_release);
}

cObjectManager::~cObjectManager()
{
    for (sPendingAttach& entry : m_pending) {
        // The slot is emptied before the delete, so the queue does not hold a pointer to a deleted
        // object.
        cGameObject* object = std::exchange(entry.object, nullptr);
        delete object;
    }
    m_pending.clear();
    cRenderList().swap(m_renderList);
    m_modal.clear();
    // Ends only because a deleted object leaves its parent's list. Reading the last child afresh
    // each time also copes with a delete that removes siblings.
    while (!root.hierarchy->children.empty()) {
        delete root.hierarchy->children.back();
    }
    camera = nullptr;
    // Cleared after the objects are gone, so that Alive still answers during their destruction.
    g_aliveManager.store(nullptr, std::memory_order_release);
}

cObjectManager* cObjectManager::Alive()
{
    return g_aliveManager.load(std::memory_order_acquire);
}

void cObjectManager::DispatchInput()
{
    cLockGuard guard(m_lock);
    g_inputConsumed = false;
    root.DispatchInput(GetInputModal() != nullptr);
}

cGameObject* cObjectManager::GetInputModal() const
{
    // Searches from the newest entry. One counts only if it and all its parents are visible and
    // enabled; a hidden one keeps its place and lets an older one take the input.
    for (auto entry = m_modal.rbegin(); entry != m_modal.rend(); ++entry) {
        bool shown = *entry != nullptr;
        for (const cGameObject* at = *entry; shown && at != nullptr; at = at->Parent()) {
            shown = at->bag.visible && at->bag.enabled;
        }
        if (shown) {
            return *entry;
        }
    }
    return nullptr;
}

void cObjectManager::Update(float dt)
{
    cLockGuard guard(m_lock);
    // Post effects push their targets in this pass; the render pass pops back to here.
    m_frameDepth = cGraphics::Instance().RenderTargetTop();
    m_frameDepthSet = true;
    if (!m_pending.empty()) {
        // Attaches posted from here on, by the done delegates too, wait for the next frame. The batch stays a
        // member, so that a done delegate deleting a later entry's object or parent drops that entry too.
        m_attaching.swap(m_pending);
        for (std::size_t i = 0; i < m_attaching.size(); ++i) {
            // Read only when its turn comes, so an object forgotten during an earlier attach shows
            // up here as null.
            sPendingAttach entry = m_attaching[i];
            if (entry.object == nullptr) {
                continue;
            }
            if (entry.parentGone) {
                LOG_ERROR("object[%s] dropped: its new parent was deleted before the attach\n",
                          entry.object->name.c_str());
                // A queued object has no new parent to own it yet, so the queue has to delete it.
                delete entry.object;
                continue;
            }
            entry.object->hierarchy->SetParent(entry.parent, false);
            InvokeDelegate(entry.done, entry.object);
        }
        m_attaching.clear();
    }
    // Objects move first and the transforms are refreshed after, so that drawing sees this frame's
    // positions.
    root.Update(dt);
    root.RefreshTransforms(false, false);
}

void cObjectManager::Render()
{
    cLockGuard guard(m_lock);
    m_renderList.clear();
    cGraphics& graphics = cGraphics::Instance();
    m_lightingAtStart = graphics.IsLightingOn();
    // Without an Update since the last Render, the current depth serves as the start.
    const int startDepth = m_frameDepthSet ? m_frameDepth : graphics.RenderTargetTop();
    m_frameDepthSet = false;
    ClearSceneLightFlags();
    DrawList(&root, m_renderList, nullptr);
    graphics.EnableLighting(m_lightingAtStart);
    RestoreRenderTargets(startDepth);
}

void cObjectManager::RestoreRenderTargets(int depth)
{
    // A target left pushed would take every later draw of the frame off the screen.
    cGraphics& graphics = cGraphics::Instance();
    // A frame that began at depth 1 and now stands at 3 has 2 targets left over.
    const int left = graphics.RenderTargetTop() - depth;
    if (left <= 0) {
        return;
    }
    if (!m_depthLogged) {
        m_depthLogged = true;
        LOG_WARNING("the scene left %d render targets pushed; shown and popped back to the depth the frame began at\n",
                    left);
    }
    // What the frame drew into them still reaches the screen, as if the objects that pushed them were absent.
    if (m_screenQuad.GetCount() == 0) {
        BuildScreenQuad(m_screenQuad);
    }
    if (camera != nullptr) {
        camera->GetCamera().Apply();
    }
    graphics.SetWorldMatrix(cMatrix());
    graphics.EnableZBuffer(false);
    // Each popped picture is drawn into the target below it. With two left, the top one lands in
    // the second, which then carries both down to the starting target.
    while (graphics.RenderTargetTop() > depth) {
        cTexture* picture = graphics.PopRenderTarget();
        picture->Bind(0);
        m_screenQuad.Bind();
        graphics.DrawColoredTriangles(0, 2, sColor{1.0F, 1.0F, 1.0F, 1.0F});
    }
    graphics.RestoreScreenViewport();
    graphics.EnableZBuffer(true);
}

void cObjectManager::DrawList(cGameObject* from, cRenderList& list, cCamera* startCamera)
{
    cCamera* current = startCamera;
    from->CollectRenderables(list, current);
    ApplySceneLights();
    // Stable, so that equal keys and depths keep their tree order.
    std::stable_sort(list.begin(), list.end(), [](const sRenderItem& a, const sRenderItem& b) {
        // Lower keys draw first, and within a key the greater depth does: key 1 at depth 5, key 1
        // at depth 9 and key 0 at depth 2 draw as 0/2, 1/9, 1/5.
        if (a.sortKey != b.sortKey) {
            return a.sortKey < b.sortKey;
        }
        return a.depth > b.depth;
    });
    cGraphics& graphics = cGraphics::Instance();
    cCamera* applied = nullptr;
    bool lighting = graphics.IsLightingOn();
    for (const sRenderItem& item : list) {
        // An item without a camera is drawn with whichever one was applied last.
        if (item.camera != nullptr && item.camera != applied) {
            applied = item.camera;
            applied->Apply();
        }
        // Lighting is switched per object only if it was on when the frame began. With no light
        // on, even an object that wants lighting is drawn without it.
        if (m_lightingAtStart && item.object->lightRec != lighting) {
            lighting = item.object->lightRec && g_lightsOn > 0;
            graphics.EnableLighting(lighting);
        }
        item.object->Draw();
    }
}

void cObjectManager::PostAttach(cGameObject* object, cGameObject* parent, const cObjectDelegateRef& done)
{
    // Update holds this lock while done delegates run, and those may post again, so the same
    // thread must be able to take it twice.
    cLockGuard guard(m_lock);
    m_pending.push_back({object, parent, done, false});
}

void cObjectManager::ForgetObject(cGameObject* object)
{
    cLockGuard guard(m_lock);
    // Both queues are searched, because an object can be deleted while a batch is being attached.
    for (std::vector<sPendingAttach>* queue : {&m_pending, &m_attaching}) {
        for (sPendingAttach& entry : *queue) {
            if (entry.parent == object) {
                entry.parent = nullptr;
                // Tells a deleted parent from a null one passed to PostAttach: the first drops the
                // object, the second goes on to SetParent as null.
                entry.parentGone = true;
            }
            if (entry.object == object) {
                entry.object = nullptr;
            }
        }
    }
}

void cObjectManager::SetModal(cGameObject* object, bool push)
{
    if (Alive() == nullptr) {
        return;
    }
    // Removing first keeps an object from being listed twice, so pushing it again moves it to the
    // top.
    m_modal.remove(object);
    if (push) {
        m_modal.push_back(object);
    }
}

void cObjectManager::UpdatePickRay()
{
    if (camera != nullptr) {
        camera->OnInputPre();
    }
}

cVector3d MouseWorldPoint()
{
    const cObjectManager* manager = cObjectManager::Alive();
    // This is where the mouse ray starts, not a point hit in the scene; without a manager it is a
    // default vector.
    return manager != nullptr ? manager->mouseRay.origin : cVector3d();
}
