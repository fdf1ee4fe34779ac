#pragma once
// The node of the scene tree: children, flags and text properties, a lazily refreshed transform and colour,
// named events, the node's side of the input, update and render walks, and building from a description.

#include "engine/foundation/config/property_value.h"
#include "engine/foundation/core/delegate.h"
#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/camera.h"

#include <map>
#include <string>
#include <vector>

class cGameObject;
class cObjectController;
class cObjectAnimation;
class cObjectMotion;
struct sSceneNode;

using cObjectDelegateRef = cDelegateRef<cGameObject*>;

// The sort key and depth are copied in when the item is collected, so that sorting reads the list alone.
struct sRenderItem
{
    cGameObject* object = nullptr;
    cCamera* camera = nullptr; // null: the current camera stays
    int sortKey = 0;
    float depth = 0; // the world matrix's z
};
using cRenderList = std::vector<sRenderItem>;

class cObjectHierarchy
{
public:
    explicit cObjectHierarchy(cGameObject* object) : owner(object) {}
    virtual ~cObjectHierarchy() = default;
    cObjectHierarchy(const cObjectHierarchy&) = delete;
    cObjectHierarchy& operator=(const cObjectHierarchy&) = delete;

    // Appends the owner last under the new parent; keep-world keeps its world matrix.
    void SetParent(cGameObject* newParent, bool keepWorld);
    // Moves a child to the front (true) or the end (false).
    void MoveChild(cGameObject* child, bool toFront);

    cGameObject* FindChild(const std::string& name) const;
    cGameObject* FindByPath(const std::string& path) const;
    cGameObject* FindChildWithProperty(const std::string& property, const std::string& text) const;
    void CollectNumbered(std::vector<cGameObject*>& out, const std::string& prefix, int first) const;
    void CollectWithProperty(std::vector<cGameObject*>& out, const std::string& property,
                             const std::string& text) const;

    cGameObject* parent = nullptr;
    cGameObject* owner;
    std::vector<cGameObject*> children;
    // Cleared by every change of the children; a walk that finds it cleared after a child stops.
    bool listUnchanged = true;
};

class cPropertyBag
{
public:
    explicit cPropertyBag(cGameObject* object) : owner(object) {}
    virtual ~cPropertyBag() = default;
    cPropertyBag(const cPropertyBag&) = delete;
    cPropertyBag& operator=(const cPropertyBag&) = delete;

    void SetEnabled(bool on);
    // A copy of the text: the empty text when the name is absent (no entry is made).
    std::string GetProperty(const std::string& name);
    void SetProperty(const std::string& name, const std::string& text);
    void BindBool(const std::string& name, bool* member) { properties.BindProperty(name, member); }

    // The flags first: the walks over the tree read them on every frame.
    cGameObject* owner;
    bool enabled = true;
    bool visible = true;
    bool effectiveVisible = true;
    bool effectiveEnabled = true;
    bool justShown = false;
    cPropertyMap properties;
};

class cTransform
{
public:
    void SetLocalMatrix(const cMatrix& m)
    {
        localMatrix = m;
        worldDirty = true;
    }
    void SetWorldMatrix(const cMatrix& m);
    void SetLocalColor(const sColor& color)
    {
        localColor = color;
        colorDirty = true;
    }
    void SetLocalBox(const cAxisAlignedBox& box);
    const cMatrix& GetWorldInverse();
    const cAxisAlignedBox& GetWorldBounds();
    void UpdateWorldBounds();
    void SetPickBox(bool deep);
    // Steps 1 and 2 of a refresh on this transform alone; the force flags become those for the children.
    void RefreshWorld(bool& forceWorld);
    void RefreshColor(bool& forceColor);

    // What every frame's refresh, collection and sort read comes first, together.
    cTransform* parentTransform = nullptr;
    bool worldDirty = true;
    bool colorDirty = true;
    bool inverseValid = false;
    bool worldBoxDirty = true;
    bool pickBoxStale = true;
    bool deepPickBoxStale = true;
    sColor localColor{1.0F, 1.0F, 1.0F, 1.0F};
    sColor worldColor{1.0F, 1.0F, 1.0F, 1.0F};
    cMatrix worldMatrix;
    cMatrix localMatrix;
    cAxisAlignedBox worldBox;
    cOrientedBox pickBox;
    cAxisAlignedBox localBox;
    cMatrix worldInverse;
};

// What Accept hands objects to: the types that accept a kind pass themselves to Visit.
class cObjectVisitor
{
public:
    explicit cObjectVisitor(int visitorKind) : kind(visitorKind) {}
    virtual ~cObjectVisitor() = default;
    virtual void Visit(cGameObject* object) = 0;
    int kind;
};

class cGameObject
{
public:
    cGameObject(const std::string& name, cGameObject* parent);
    virtual ~cGameObject();
    cGameObject(const cGameObject&) = delete;
    cGameObject& operator=(const cGameObject&) = delete;

    virtual void OnLoaded() {}
    virtual void OnInputPre() {}
    virtual bool HandleInput() { return false; }
    virtual void OnEnableChanged() {}
    virtual void SetModel(const std::string& model);
    virtual void Accept(cObjectVisitor& /*visitor*/) {}
    virtual const char* GetTypeName() const { return "object"; }
    virtual void Draw();
    virtual void CollectRenderables(cRenderList& list, cCamera*& camera);
    // Adds this object to a render list with its sort key and depth as they are now.
    void AddRenderItem(cRenderList& list, cCamera* camera);
    virtual void Update(float dt);
    virtual void DrawTree();
    virtual void LoadPending();

    // Deleted by the parent's next update walk.
    void RequestDelete();
    void MoveToFront(bool toFront);
    void SetVisible(bool on);
    void SetSortKey(int key);
    void SetLightRec(bool on, bool recursive);
    void SetModal(bool on);
    void SetEvent(const std::string& name, const cObjectDelegateRef& handler);
    void FireEvent(const std::string& name);
    void RefreshTransforms(bool forceWorld, bool forceColor);
    // The object manager's world mouse ray, or another world ray, in the object's own space.
    sRay GetPickRay();
    sRay LocalRay(const sRay& world);
    bool HitTest();
    bool ControllerHitTest(const sRay& ray);
    void DispatchInput(bool blocked);
    // Null does nothing.
    void BuildFromDescription(const sSceneNode* node);
    // Replaces (and deletes) the controller; the object owns it.
    void SetController(cObjectController* controller);

    cGameObject* Parent() const { return hierarchy->parent; }
    const std::vector<cGameObject*>& Children() const { return hierarchy->children; }
    bool IsDeleteRequested() const { return deleteFlag; }

    // The fields every frame's walks read come first, the hierarchy inside the object, so that a walk over a
    // large scene touches few cache lines per object.
    cObjectHierarchy* hierarchy;

private:
    cObjectHierarchy m_hierarchy{this};

public:
    int sortKey = 0;
    bool deleteFlag = false;
    bool selfDrawing = false;
    bool lightRec = false;
    cObjectController* controller = nullptr;
    cObjectAnimation* animation = nullptr;
    cObjectMotion* motion = nullptr;
    cPropertyBag bag{this};
    cTransform transform;
    std::string name;
    std::map<std::string, cObjectDelegateRef> events;

private:
    void BuildChildren(const sSceneNode& node, int depth);
    cObjectDelegateRef* m_onDelete = nullptr;
};
