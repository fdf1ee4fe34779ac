/*
 * Keeps the scene tree and walks it separately for transforms, input, update and drawing. A new
 * local matrix or colour sets a dirty flag, and RefreshTransforms then works from the top down,
 * since world values and effective flags derive from the parent's. A parent owns its children by
 * raw pointer, and a child's destructor takes it out of the parent's list. The update and input
 * walks rely on listUnchanged to learn that a child's code has altered the list they are going
 * through.
 */
#include "engine/scene/game_object.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"

#include <algorithm>
#include <iterator>

namespace {

// Objects at or below this world alpha are neither drawn nor collected, with their subtrees.
constexpr float kInvisibleAlpha = 0.0001F;

} // namespace

// Passing the current parent changes nothing, not even the order among siblings. Without keepWorld
// the old world matrix stays in place until the next RefreshTransforms.
void cObjectHierarchy::SetParent(cGameObject* newParent, bool keepWorld)
{
    if (newParent == parent) {
        return;
    }
    cTransform& own = owner->transform;
    const cMatrix world = own.worldMatrix;
    if (parent != nullptr) {
        // Searched from the back: a parent deletes its children from the back, so each is found at once.
        std::vector<cGameObject*>& siblings = parent->hierarchy->children;
        auto found = std::find(siblings.rbegin(), siblings.rend(), owner);
        if (found != siblings.rend()) {
            // The base of a reverse iterator lies one element further on, so it is advanced first:
            // with children A, B, C and owner B, found.base() is C and next(found).base() is B.
            siblings.erase(std::next(found).base());
            parent->hierarchy->listUnchanged = false;
        }
    }
    parent = newParent;
    own.parentTransform = nullptr;
    if (newParent != nullptr) {
        newParent->hierarchy->children.push_back(owner);
        newParent->hierarchy->listUnchanged = false;
        own.parentTransform = &newParent->transform;
    }
    if (keepWorld) {
        // The transform must already point at the new parent, because the local matrix is worked
        // out from that parent's inverse.
        own.SetWorldMatrix(world);
    } else {
        own.worldDirty = true;
    }
    own.colorDirty = true;
}

// Rotates so that the other children keep their order: from A, B, C, D, moving C to the front
// gives C, A, B, D, and moving B to the end gives A, C, D, B.
void cObjectHierarchy::MoveChild(cGameObject* child, bool toFront)
{
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    if (toFront) {
        std::rotate(children.begin(), found, found + 1);
    } else {
        std::rotate(found, found + 1, children.end());
    }
    listUnchanged = false;
}

cGameObject* cObjectHierarchy::FindChild(const std::string& childName) const
{
    for (cGameObject* child : children) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

// Looks up one name per level: "a/b" finds a with start 0, then b with start 2. A name not found
// ends the walk with null. Among siblings of the same name the first is followed, and the others
// are not tried.
cGameObject* cObjectHierarchy::FindByPath(const std::string& path) const
{
    const cObjectHierarchy* at = this;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        cGameObject* found = at->FindChild(path.substr(start, slash == std::string::npos ? slash : slash - start));
        // Nothing after the last slash: "a/" is child a.
        if (found == nullptr || slash == std::string::npos || slash + 1 == path.size()) {
            return found;
        }
        at = found->hierarchy;
        start = slash + 1;
    }
}

cGameObject* cObjectHierarchy::FindChildWithProperty(const std::string& property, const std::string& text) const
{
    for (cGameObject* child : children) {
        if (child->bag.GetProperty(property) == text) {
            return child;
        }
    }
    return nullptr;
}

// Stops at the first gap: prefix "p" and first 1 with children p1, p2 and p4 appends p1 and p2.
// The counter is wider than int so that stepping past INT32_MAX ends the loop instead of
// overflowing.
void cObjectHierarchy::CollectNumbered(std::vector<cGameObject*>& out, const std::string& prefix, int first) const
{
    for (long long n = first; n <= INT32_MAX; ++n) {
        cGameObject* child = FindChild(prefix + std::to_string(n));
        if (child == nullptr) {
            return;
        }
        out.push_back(child);
    }
}

void cObjectHierarchy::CollectWithProperty(std::vector<cGameObject*>& out, const std::string& property,
                                           const std::string& text) const
{
    for (cGameObject* child : children) {
        if (child->bag.GetProperty(property) == text) {
            out.push_back(child);
        }
    }
}

void cPropertyBag::SetEnabled(bool on)
{
    enabled = on;
    owner->OnEnableChanged();
}

std::string cPropertyBag::GetProperty(const std::string& name)
{
    return properties.GetText(name);
}

// Text for a bound name goes through its binding; an entry with no value yet gets a store of its
// own first.
void cPropertyBag::SetProperty(const std::string& name, const std::string& text)
{
    cProperty& entry = properties[name];
    if (!entry.value) {
        entry.SetValue(new (std::nothrow) PropertyValueStore());
    }
    entry.SetText(text);
}

// World is local times parent, so local is world times the parent's inverse: a wanted x of 15
// under a parent that is only moved to 10 gives a local x of 5. worldDirty is set so that the next
// refresh carries the change on to the children.
void cTransform::SetWorldMatrix(const cMatrix& m)
{
    inverseValid = false;
    worldDirty = true;
    worldBoxDirty = true;
    pickBoxStale = true;
    deepPickBoxStale = true;
    worldMatrix = m;
    localMatrix = parentTransform != nullptr ? m * parentTransform->GetWorldInverse() : m;
}

void cTransform::SetLocalBox(const cAxisAlignedBox& box)
{
    localBox = box;
    worldBoxDirty = true;
    pickBoxStale = true;
    deepPickBoxStale = true;
}

// A matrix that cannot be inverted yields the identity, and that result is cached too until the
// world matrix changes.
const cMatrix& cTransform::GetWorldInverse()
{
    if (!inverseValid) {
        worldInverse = worldMatrix;
        if (!worldInverse.Invert()) {
            worldInverse.SetIdentity();
        }
        inverseValid = true;
    }
    return worldInverse;
}

const cAxisAlignedBox& cTransform::GetWorldBounds()
{
    if (worldBoxDirty) {
        UpdateWorldBounds();
    }
    return worldBox;
}

void cTransform::UpdateWorldBounds()
{
    worldBox = localBox;
    worldBox.Transform(worldMatrix);
    worldBoxDirty = false;
}

// One box serves both kinds, so building either marks the other stale: after a deep build
// pickBoxStale is true and deepPickBoxStale false. The deep kind stretches z in local space,
// before the world matrix is applied.
void cTransform::SetPickBox(bool deep)
{
    cAxisAlignedBox source = localBox;
    if (deep) {
        source.min.z = -1000.0F;
        source.max.z = 1000.0F;
    }
    cOrientedBox box;
    box.SetLocalBox(source);
    pickBox = box;
    pickBox.SetMatrix(worldMatrix);
    pickBoxStale = deep;
    deepPickBoxStale = !deep;
}

// Reads the parent's stored world matrix as it is, so the parent must be refreshed first. Raising
// forceWorld makes the caller recompute the children, whose own dirty flags may be clear.
void cTransform::RefreshWorld(bool& forceWorld)
{
    if (!forceWorld && !worldDirty) {
        return;
    }
    worldMatrix = parentTransform != nullptr ? localMatrix * parentTransform->worldMatrix : localMatrix;
    worldDirty = false;
    forceWorld = true;
    inverseValid = false;
    worldBoxDirty = true;
    pickBoxStale = true;
    deepPickBoxStale = true;
}

void cTransform::RefreshColor(bool& forceColor)
{
    if (!forceColor && !colorDirty) {
        return;
    }
    worldColor = parentTransform != nullptr ? sColor::Min(parentTransform->worldColor, localColor) : localColor;
    colorDirty = false;
    forceColor = true;
}

cGameObject::cGameObject(const std::string& objectName, cGameObject* parent) : hierarchy(&m_hierarchy), name(objectName)
{
    // Map entries keep their address when others are added, so this pointer stays good, and
    // SetEvent fills the same entry in place.
    m_onDelete = &events["on_delete"];
    animation = new cObjectAnimation(this);
    motion = new cObjectMotion(this);
    hierarchy->SetParent(parent, false);
    RefreshTransforms(true, true);
    bag.properties.BindProperty("sort", &sortKey);
    bag.BindBool("light_rec", &lightRec);
    bag.BindBool("visible", &bag.visible);
}

// The on_delete handler runs while the parent link and the children are still there. Derived
// destructors have already finished by then, so virtual calls made by the handler reach the
// cGameObject versions.
cGameObject::~cGameObject()
{
    if (*m_onDelete) {
        (*m_onDelete)->Invoke(this);
    }
    // When the parent's Update is deleting this object, it is already out of the list; the search
    // finds nothing and listUnchanged stays set, which lets that walk go on.
    hierarchy->SetParent(nullptr, false);
    // Children are deleted from the back, each leaving the list as it goes.
    while (!hierarchy->children.empty()) {
        delete hierarchy->children.back();
    }
    if (cObjectManager* manager = cObjectManager::Alive()) {
        manager->SetModal(this, false);
        manager->ForgetObject(this);
    }
    delete motion;
    delete animation;
    delete controller;
}

// Setting the present controller again must do nothing, as deleting it would leave the object with
// a dead pointer.
void cGameObject::SetController(cObjectController* newController)
{
    if (newController != controller) {
        delete controller;
        controller = newController;
    }
}

void cGameObject::SetModel(const std::string& model)
{
    if (controller != nullptr) {
        controller->SetModel(model);
    }
}

// Only raises a flag, so code running inside the object can finish first. A hidden parent is not
// updated by its own parent, so the deletion can wait until that parent is shown.
void cGameObject::RequestDelete()
{
    cCriticalSection* lock = cObjectManager::Alive() != nullptr ? &cObjectManager::Alive()->GetLock() : nullptr;
    cLockGuard guard(lock);
    deleteFlag = true;
}

void cGameObject::MoveToFront(bool toFront)
{
    if (hierarchy->parent != nullptr) {
        hierarchy->parent->hierarchy->MoveChild(this, toFront);
    }
}

void cGameObject::SetVisible(bool on)
{
    if (on) {
        // justShown keeps the object out of input and drawing until its next Update. It is set
        // only if the last refresh also found the object invisible, so hiding and showing it
        // between two refreshes causes no delay.
        if (!bag.visible && !bag.effectiveVisible) {
            bag.justShown = true;
        }
        bag.visible = true;
    } else {
        bag.justShown = false;
        bag.visible = false;
    }
}

void cGameObject::SetSortKey(int key)
{
    sortKey = key;
    for (cGameObject* child : hierarchy->children) {
        child->SetSortKey(key);
    }
}

void cGameObject::SetLightRec(bool on, bool recursive)
{
    lightRec = on;
    if (recursive) {
        for (cGameObject* child : hierarchy->children) {
            child->SetLightRec(on, true);
        }
    }
}

void cGameObject::SetModal(bool on)
{
    if (cObjectManager* manager = cObjectManager::Alive()) {
        manager->SetModal(this, on);
    }
}

void cGameObject::SetEvent(const std::string& eventName, const cObjectDelegateRef& handler)
{
    events[eventName] = handler;
}

void cGameObject::FireEvent(const std::string& eventName)
{
    auto found = events.find(eventName);
    if (found != events.end() && found->second) {
        // A copy keeps the delegate alive when the handler replaces the event.
        cObjectDelegateRef handler = found->second;
        handler->Invoke(this);
    }
}

// The flags are passed by value, so a recomputed node forces its own subtree and not its siblings:
// with B and D under A, and C under B, a dirty B recomputes B and C but not D.
void cGameObject::RefreshTransforms(bool forceWorld, bool forceColor)
{
    transform.RefreshWorld(forceWorld);
    transform.RefreshColor(forceColor);
    cGameObject* parent = hierarchy->parent;
    bag.effectiveVisible = bag.visible && (parent == nullptr || parent->bag.effectiveVisible);
    bag.effectiveEnabled = bag.enabled && (parent == nullptr || parent->bag.effectiveEnabled);
    for (cGameObject* child : hierarchy->children) {
        child->RefreshTransforms(forceWorld, forceColor);
    }
}

sRay cGameObject::GetPickRay()
{
    sRay world;
    if (cObjectManager* manager = cObjectManager::Alive()) {
        world = manager->mouseRay;
    }
    return LocalRay(world);
}

// The direction is the difference of two transformed points, so translation cancels out. It is not
// normalised: in an object scaled by 2, a world direction of length 1 becomes 0.5, and a factor
// along the ray means the same in both spaces.
sRay cGameObject::LocalRay(const sRay& world)
{
    const cMatrix& inverse = transform.GetWorldInverse();
    sRay local;
    local.origin = TransformPoint(world.origin, inverse);
    local.direction = TransformPoint(world.origin + world.direction, inverse) - local.origin;
    return local;
}

bool cGameObject::ControllerHitTest(const sRay& ray)
{
    return controller != nullptr && controller->HitTest(ray);
}

bool cGameObject::HitTest()
{
    if (controller != nullptr && controller->HitTest(GetPickRay())) {
        return true;
    }
    for (cGameObject* child : hierarchy->children) {
        if (child->bag.visible && child->bag.enabled && child->HitTest()) {
            return true;
        }
    }
    return false;
}

void cGameObject::Update(float dt)
{
    bag.justShown = false;
    if (controller != nullptr) {
        controller->Update(dt);
    }
    if (cMotionPlayer* player = motion->GetPlayer(); player != nullptr && player->playing) {
        player->Update(dt);
    }
    std::vector<cGameObject*>& children = hierarchy->children;
    hierarchy->listUnchanged = true;
    // The index is checked on every step: an on_delete handler may change this list.
    for (std::size_t i = 0; i < children.size();) {
        cGameObject* child = children[i];
        // Tested before visibility, so a hidden child is deleted as well. The index stays put
        // because erase has moved the next child into its place.
        if (child->deleteFlag) {
            // Out of the list first, but still with its parent, which its on_delete handler may ask for.
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            delete child;
            continue;
        }
        if (child->bag.visible) {
            child->Update(dt);
            // The child's code has altered this list, so i may no longer match the child; the
            // remaining children miss this update.
            if (!hierarchy->listUnchanged) {
                return;
            }
        }
        ++i;
    }
}

void cGameObject::DispatchInput(bool blocked)
{
    if (bag.justShown) {
        return;
    }
    OnInputPre();
    cObjectManager* manager = cObjectManager::Alive();
    // Blocked input still reaches the top modal object itself.
    if (!blocked || (manager != nullptr && manager->GetInputModal() == this)) {
        // The result replaces blocked for the children. When a modal object is reached with
        // blocked true, a return of false opens input to its children again, while true keeps it
        // shut.
        blocked = HandleInput();
    }
    std::vector<cGameObject*>& children = hierarchy->children;
    hierarchy->listUnchanged = true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (g_inputConsumed) {
            return;
        }
        cGameObject* child = children[i];
        if (child->bag.visible && child->bag.enabled) {
            child->DispatchInput(blocked);
            if (!hierarchy->listUnchanged) {
                return;
            }
        }
    }
}

void cGameObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    if (transform.worldColor.a <= kInvisibleAlpha) {
        return;
    }
    if (controller != nullptr || selfDrawing) {
        AddRenderItem(list, camera);
    }
    for (cGameObject* child : hierarchy->children) {
        if (child->bag.visible && !child->bag.justShown) {
            child->CollectRenderables(list, camera);
        }
    }
}

void cGameObject::AddRenderItem(cRenderList& list, cCamera* camera)
{
    list.push_back({this, camera, sortKey, transform.worldMatrix._43});
}

void cGameObject::Draw()
{
    if (controller != nullptr) {
        controller->Draw();
    }
}

// Draws at once in tree order without the render list: sort keys and world alpha are not
// consulted, and overrides of Draw are not called.
void cGameObject::DrawTree()
{
    if (!bag.visible) {
        return;
    }
    if (controller != nullptr) {
        controller->Draw();
    }
    for (cGameObject* child : hierarchy->children) {
        if (child->bag.visible && !child->bag.justShown) {
            child->DrawTree();
        }
    }
}

void cGameObject::LoadPending()
{
    cObjectManager* manager = cObjectManager::Alive();
    if (manager != nullptr && manager->loadImmediately) {
        return;
    }
    if (controller != nullptr) {
        controller->FlushPending();
    }
    for (cGameObject* child : hierarchy->children) {
        child->LoadPending();
    }
}

void cGameObject::BuildFromDescription(const sSceneNode* node)
{
    if (node != nullptr) {
        BuildChildren(*node, 0);
    }
}

// Speeds come after the model because they go to its animator or its pending record. The world
// values can be computed here because the parent's were refreshed before its children were made.
void cGameObject::BuildChildren(const sSceneNode& node, int depth)
{
    if (!node.model.empty()) {
        SetModel(node.model);
    }
    if (controller != nullptr) {
        for (const auto& speed : node.speeds) {
            controller->SetSpeed(speed.name, speed.speed);
        }
    }
    transform.SetLocalMatrix(node.localMatrix);
    transform.SetLocalColor(node.color);
    bool force = true;
    transform.RefreshWorld(force);
    force = true;
    transform.RefreshColor(force);
    if (!node.motion.empty()) {
        motion->SetMotion(node.motion);
    }
    if (cMotionPlayer* player = motion->GetPlayer()) {
        player->AddClips(node.clips);
    }
    for (const auto& property : node.properties) {
        bag.SetProperty(property.name, property.value);
    }
    cGraphics::Instance();
    const int wanted = g_shaderSupported ? 1 : 2;
    // A node at the limit is still built and gets OnLoaded; its children are dropped, which bounds
    // the recursion.
    if (depth >= kMaxSceneDepth && !node.children.empty()) {
        LOG_ERROR("scene[%s] nested deeper than %i levels; children skipped\n", name.c_str(), kMaxSceneDepth);
    } else {
        cObjectFactory& factory = cObjectManager::Instance().factory;
        for (const sSceneNode& child : node.children) {
            // A requirement of 0 always passes. With shader support wanted is 1, so children
            // marked 1 are built and those marked 2 skipped; without it the reverse holds.
            if (child.shaderRequirement != 0 && child.shaderRequirement != wanted) {
                continue;
            }
            cGameObject* made = factory.Create(child.typeIndex, child.name, this);
            if (made == nullptr) {
                LOG_ERROR("Parent: %s\n", name.c_str());
                LOG_ERROR("Create object failed: %s, %i \n", child.name.c_str(), child.typeIndex);
                LOG_ERROR("possible type: %s\n", factory.GetKeyword(child.typeIndex).c_str());
                continue;
            }
            made->bag.SetEnabled(child.enable);
            // Must read the old flag before the next line overwrites it. Both are set before the
            // child's own build, so a "visible" property in its description has the last word.
            made->bag.justShown = !made->bag.visible && child.visible && !made->bag.effectiveVisible;
            made->bag.visible = child.visible;
            made->BuildChildren(child, depth + 1);
        }
    }
    // The children are complete by now, and their own OnLoaded calls have already run.
    OnLoaded();
}
