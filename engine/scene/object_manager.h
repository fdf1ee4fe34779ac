#pragma once
// The scene: the root and its default camera, the type factory of scene descriptions, the input, update and
// render passes, deferred attaches from loading threads, and the modal stack.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/singleton.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/scene/game_object.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class cCameraObject;

using cGameObjectCreator = cGameObject* (*)(const std::string& name, cGameObject* parent);

class cObjectFactory
{
public:
    // The first registration of a keyword wins.
    void Register(const std::string& keyword, cGameObjectCreator creator);
    int GetIndex(const std::string& keyword) const;
    std::string GetKeyword(int index) const;
    // Null for an index outside the registered range.
    cGameObject* Create(int index, const std::string& name, cGameObject* parent) const;
    int Count() const { return static_cast<int>(m_creators.size()); }

private:
    std::vector<cGameObjectCreator> m_creators;
    std::unordered_map<std::string, int> m_keywords;
};

struct sPendingAttach
{
    cGameObject* object = nullptr;
    cGameObject* parent = nullptr;
    cObjectDelegateRef done;
    bool parentGone = false; // the parent was deleted while the attach waited
};

// Set by an object that has used this frame's click; the input walk then visits no further child.
extern bool g_inputConsumed;

// Makes the services the scene leans on exist before the manager, so they are destroyed after it: objects
// still release resources and devices while the manager deletes the tree.
class cSceneServices
{
protected:
    cSceneServices();
};

class cObjectManager : private cSceneServices, public Singletone<cObjectManager>
{
public:
    cObjectManager();
    ~cObjectManager() override;

    // The manager while it exists and is not being destroyed; objects use it to leave the modal stack.
    static cObjectManager* Alive();

    void DispatchInput();
    void Update(float dt);
    void Render();
    void DrawList(cGameObject* root, cRenderList& list, cCamera* startCamera);

    void PostAttach(cGameObject* object, cGameObject* parent, const cObjectDelegateRef& done);
    void SetModal(cGameObject* object, bool push);
    cGameObject* GetTopModal() const { return m_modal.empty() ? nullptr : m_modal.back(); }
    // The entry of the modal stack that takes the input: the topmost whose object and every parent of it are
    // visible and enabled. An entry hidden or disabled by any means stays on the stack, and is modal again
    // once it shows.
    cGameObject* GetInputModal() const;
    void RefreshObject(cGameObject* object) { object->RefreshTransforms(true, true); }
    void UpdatePickRay();
    // Called by a dying object: pending attaches to it are dropped, and so is its own pending attach.
    void ForgetObject(cGameObject* object);

    cCriticalSection& GetLock() { return m_lock; }
    cRenderList& GetRenderList() { return m_renderList; }
    // Whether a render pass had to pop targets the frame left pushed (logged the first time).
    bool HasRestoredRenderTargets() const { return m_depthLogged; }

    cObjectFactory factory;
    cGameObject root{"root", nullptr};
    cCameraObject* camera = nullptr;
    sRay mouseRay;
    // The cursor in logical screen pixels, as the last camera object of the input pass read it.
    cVector3d mousePosition;
    bool loadImmediately = true;

private:
    void RestoreRenderTargets(int depth);

    cCriticalSection m_lock;
    std::vector<sPendingAttach> m_pending;
    std::vector<sPendingAttach> m_attaching; // the batch the update pass is attaching
    std::list<cGameObject*> m_modal;
    cRenderList m_renderList;
    bool m_lightingAtStart = false;
    int m_frameDepth = -1; // the render-target top when the update pass began
    bool m_frameDepthSet = false;
    bool m_depthLogged = false;
    cVertexBuffer m_screenQuad; // shows a left-over target's picture
};

// The world point under the mouse, where things that follow the mouse go: the origin of the mouse ray (the
// mouse position is in screen pixels). The world origin when no object manager lives.
cVector3d MouseWorldPoint();

// The factory's index for a keyword, -1 when it is not registered, and the reverse (empty when none).
int GetTypeIndex(const std::string& keyword);
std::string GetTypeKeyword(int index);

cGameObject* CreateGameObject(const std::string& name, cGameObject* parent);
