/*
 * Builds small object trees by hand and checks path lookup, properties, transforms, colours,
 * deletion order, input gating and building from a description. Most tests keep a parentless root
 * on the stack and hang heap objects under it; a parent deletes its children, so only objects that
 * a test removes on purpose are deleted by hand. World matrices and colours are derived from local
 * ones, so after a local change the tests call RefreshTransforms before reading them. Tests that
 * use the shared object manager clear its scene before and after, because it outlives them.
 */
#include "engine/graphics/graphics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using scene_test::cRecordingController;

cMatrix Translation(float x, float y, float z)
{
    cMatrix m;
    m.MakeTranslation(x, y, z);
    return m;
}

TEST(SceneTree, LookupTable)
{
    cGameObject root("root", nullptr);
    auto* border1 = new cGameObject("border", &root);
    // This child sits under the first of two objects named border, while skip sits under the
    // second, so the path cases below can tell which one a lookup went into.
    new cGameObject("other", border1);
    auto* border2 = new cGameObject("border", &root);
    auto* skip = new cGameObject("skip", border2);
    auto* deep = new cGameObject("x", skip);
    // There is no item3, which gives the gap that the numbered collection needs. The root's
    // children are now border, border, item1, item2, item4, so index 3 is item2.
    for (const char* name : {"item1", "item2", "item4"}) {
        new cGameObject(name, &root);
    }
    struct sCase
    {
        const char* path;
        cGameObject* expected;
    };
    // One trailing slash is accepted, but an empty segment inside a path matches no child, and the
    // empty path finds nothing rather than the root itself.
    const sCase cases[] = {
        {"border", border1},        {"border/other", border1->Children()[0]},
        {"border/skip", nullptr}, // only the first child named border is followed
        {"missing", nullptr},       {"", nullptr},
        {"border/", border1},       {"border/other/", border1->Children()[0]},
        {"border//other", nullptr}, {"item2", root.Children()[3]},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(root.hierarchy->FindByPath(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(border2->hierarchy->FindByPath("skip/x"), deep);

    std::vector<cGameObject*> numbered;
    // Counting starts at the given number: item1 and item2 are found, item3 is not, so the search
    // stops there and item4 is left out although it exists.
    root.hierarchy->CollectNumbered(numbered, "item", 1);
    ASSERT_EQ(numbered.size(), 2U) << "a gap ends the collection";
    EXPECT_EQ(numbered[1]->name, "item2");

    border2->bag.SetProperty("kind", "wall");
    // Children are tried in list order. border1 never had the property set, so it does not match
    // "wall", but it is the first match for an empty value.
    EXPECT_EQ(root.hierarchy->FindChildWithProperty("kind", "wall"), border2);
    EXPECT_EQ(root.hierarchy->FindChildWithProperty("kind", ""), border1) << "a missing property reads empty";
    // FindChild goes by object name, so a property name must not match.
    EXPECT_FALSE(root.hierarchy->FindChild("kind") != nullptr);
}

TEST(SceneTree, PropertiesAreCopiesAndBoundNamesReachMembers)
{
    cGameObject object("o", nullptr);
    object.bag.SetProperty("a", "first");
    object.bag.SetProperty("b", "second");
    const std::string a = object.bag.GetProperty("a");
    const std::string b = object.bag.GetProperty("b");
    EXPECT_EQ(a, "first") << "a later read leaves an earlier value alone";
    EXPECT_EQ(b, "second");
    EXPECT_EQ(object.bag.GetProperty("none"), "");
    // Reading an unknown name must not leave an entry behind, so a lookup cannot change what the
    // bag holds.
    EXPECT_FALSE(object.bag.properties.Contains("none"));
    // These names are tied to members: setting the string parses it into sortKey, visible or
    // lightRec. Reading goes back through the member, which is why light_rec is set as "1" and
    // comes back as "true".
    object.bag.SetProperty("sort", "7");
    object.bag.SetProperty("visible", "false");
    object.bag.SetProperty("light_rec", "1");
    EXPECT_EQ(object.sortKey, 7);
    EXPECT_FALSE(object.bag.visible);
    EXPECT_TRUE(object.lightRec);
    EXPECT_EQ(object.bag.GetProperty("light_rec"), "true");
}

TEST(SceneTree, WorldColourIsTheMinimumAndAlphaCutsDrawing)
{
    cGameObject root("root", nullptr);
    auto* parent = new cGameObject("parent", &root);
    auto* child = new cGameObject("child", parent);
    std::vector<std::string> drawn;
    parent->SetController(new cRecordingController(parent, &drawn));
    child->SetController(new cRecordingController(child, &drawn));
    // The minimum is taken channel by channel: red is min(1.0, 0.2) = 0.2 and alpha is min(0.5,
    // 1.0) = 0.5, so a child is never more opaque than its parent.
    parent->transform.SetLocalColor({1.0F, 1.0F, 1.0F, 0.5F});
    child->transform.SetLocalColor({0.2F, 1.0F, 1.0F, 1.0F});
    root.RefreshTransforms(false, false);
    EXPECT_EQ(child->transform.worldColor, (sColor{0.2F, 1.0F, 1.0F, 0.5F}));

    struct sCase
    {
        float alpha;
        std::size_t collected;
    };
    // Parent and child each have a controller, so the list holds two entries or none. A world
    // alpha of 0.0001 is already cut and 0.0002 is drawn. Only the parent's alpha changes, yet the
    // child disappears with it.
    for (const sCase& c : {sCase{0.0001F, 0U}, sCase{0.0002F, 2U}, sCase{0.001F, 2U}}) {
        parent->transform.SetLocalColor({1.0F, 1.0F, 1.0F, c.alpha});
        // The new local alpha reaches the world colours only through this call; without it the
        // collection would still see the previous case's values.
        root.RefreshTransforms(false, false);
        cRenderList list;
        cCamera* camera = nullptr;
        root.CollectRenderables(list, camera);
        EXPECT_EQ(list.size(), c.collected) << c.alpha;
    }
}

TEST(SceneTree, WorldMatrixFollowsParentAndReparentingKeepsWorldOnRequest)
{
    cGameObject root("root", nullptr);
    auto* a = new cGameObject("a", &root);
    auto* b = new cGameObject("b", &root);
    a->transform.SetLocalMatrix(Translation(10, 0, 0));
    b->transform.SetLocalMatrix(Translation(0, 5, 0));
    root.RefreshTransforms(false, false);
    auto* child = new cGameObject("child", a);
    EXPECT_EQ(child->transform.worldMatrix, a->transform.worldMatrix) << "a new child starts at its parent";

    // Keeping the world matrix means solving for a new local one: the world stays at (10, 0, 0)
    // and the new parent is at (0, 5, 0), so the local becomes (10, -5, 0).
    child->hierarchy->SetParent(b, true);
    EXPECT_EQ(child->transform.worldMatrix, Translation(10, 0, 0));
    EXPECT_EQ(child->transform.localMatrix, Translation(10, -5, 0));
    // Now the local (10, -5, 0) is kept instead. Under a, which is at (10, 0, 0), the next refresh
    // gives a world position of (20, -5, 0).
    child->hierarchy->SetParent(a, false);
    root.RefreshTransforms(false, false);
    EXPECT_EQ(child->transform.worldMatrix, Translation(20, -5, 0)) << "without keep-world the local stays";
}

TEST(SceneTree, DeletedSiblingsDuringTheUpdateWalk)
{
    // A child whose update deletes a sibling ends the parent's walk for the frame.
    class cKiller : public cGameObject
    {
    public:
        using cGameObject::cGameObject;
        // The base update runs first and the deletion comes last, so this object has finished its
        // own frame when the parent's list changes. The exchange empties victim before the delete,
        // so a later update cannot delete the same object twice.
        void Update(float dt) override
        {
            cGameObject::Update(dt);
            ++updates;
            if (victim != nullptr) {
                delete std::exchange(victim, nullptr);
            }
        }
        cGameObject* victim = nullptr;
        int updates = 0;
    };
    cGameObject root("root", nullptr);
    auto* first = new cKiller("first", &root);
    auto* second = new cKiller("second", &root);
    auto* third = new cKiller("third", &root);
    first->victim = second;
    // first updates and deletes second, so the parent's list is no longer the one the walk began
    // with. The walk stops there, and third gets its first update only in the next frame.
    root.Update(0.1F);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(third->updates, 0) << "the changed list ends the walk";
    root.Update(0.1F);
    EXPECT_EQ(third->updates, 1);

    // Requested deletes go in the parent's next walk, hidden children too; an on_delete handler that
    // empties the list cannot make the walk read past its end.
    auto* doomed = new cGameObject("doomed", &root);
    auto* hidden = new cGameObject("hidden", &root);
    hidden->SetVisible(false);
    hidden->RequestDelete();
    // The handler is a lambda without captures, passed as a plain function, so it can reach the
    // root only through a static. It deletes from the back until one child is left, which is why
    // first is the survivor.
    static cGameObject* s_root = nullptr;
    s_root = &root;
    doomed->SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate<cGameObject*>([](cGameObject*) {
                         while (s_root->Children().size() > 1) {
                             delete s_root->Children().back();
                         }
                     })));
    doomed->RequestDelete();
    root.Update(0.1F);
    ASSERT_EQ(root.Children().size(), 1U);
    EXPECT_EQ(root.Children()[0], first);
}

TEST(SceneTree, OnDeleteSeesParentAndChildren)
{
    cGameObject root("root", nullptr);
    auto* object = new cGameObject("o", &root);
    new cGameObject("c", object);
    static std::size_t s_children = 0;
    static cGameObject* s_parent = nullptr;
    // The handler copies what it sees while the event runs, because the object is gone by the time
    // the checks are made. The statics stand in for captures, and the same record serves both
    // deletions below.
    const cObjectDelegateRef record(MakeFunctionDelegate<cGameObject*>([](cGameObject* o) {
        s_children = o->Children().size();
        s_parent = o->Parent();
    }));
    object->SetEvent("on_delete", record);
    delete object;
    EXPECT_EQ(s_children, 1U);
    EXPECT_EQ(s_parent, &root);
    EXPECT_TRUE(root.Children().empty());

    // Removed by a delete request in the parent's walk: the parent is still there, and the walk goes on.
    auto* requested = new cGameObject("requested", &root);
    auto* after = new cGameObject("after", &root);
    // The flag serves as a marker: only an update of after clears it, so finding it false shows
    // that the walk went past the deleted child in the same frame. A child deleting a sibling from
    // its own update ends the walk instead.
    after->bag.justShown = true; // cleared by its update
    requested->SetEvent("on_delete", record);
    // Reset, so that the value left by the first deletion cannot satisfy the check after the
    // second.
    s_parent = nullptr;
    requested->RequestDelete();
    root.Update(0.1F);
    EXPECT_EQ(s_parent, &root);
    EXPECT_FALSE(after->bag.justShown) << "the walk goes on after the deleted child";
    ASSERT_EQ(root.Children().size(), 1U);
    EXPECT_EQ(root.Children()[0], after);
}

// on_delete first, then leaving the parent, then the children from the back to the front, each seeing its
// parent; every object is out of its parent's list once deleted.
std::vector<std::string> g_deleted;
// Writes down the object's name, its parent and its grandparent as they are at the moment of the
// event, with "-" where there is none. The grandparent shows whether the parent was still attached
// when its child went.
void RecordDelete(cGameObject* object)
{
    const cGameObject* parent = object->Parent();
    std::string line = object->name + " under " + (parent != nullptr ? parent->name : "-");
    if (parent != nullptr) {
        const cGameObject* grand = parent->Parent();
        line += " under " + (grand != nullptr ? grand->name : "-");
    }
    g_deleted.push_back(line);
}

TEST(SceneTree, DestructionOrder)
{
    cGameObject root("root", nullptr);
    auto* object = new cGameObject("o", &root);
    auto* sibling = new cGameObject("sibling", &root);
    auto* c1 = new cGameObject("c1", object);
    auto* c2 = new cGameObject("c2", object);
    new cGameObject("c3", object);
    new cGameObject("g", c2);
    const cObjectDelegateRef record(MakeFunctionDelegate(&RecordDelete));
    // The two indexed entries are g, the only child of c2, and c3, the third child of object.
    // sibling gets no handler, as it has to survive.
    for (cGameObject* o : {object, c1, c2, c2->Children()[0], object->Children()[2]}) {
        o->SetEvent("on_delete", record);
    }
    g_deleted.clear();
    // Each child is destroyed completely before the next one starts, so g, which belongs to c2, is
    // recorded after c2 and before c1. The children go from c3 back to c1.
    delete object;
    // "under -" at a parent: it had left its own parent before its children went.
    const std::vector<std::string> expected{"o under root under -", "c3 under o under -", "c2 under o under -",
                                            "g under c2 under -", "c1 under o under -"};
    EXPECT_EQ(g_deleted, expected);
    ASSERT_EQ(root.Children().size(), 1U);
    EXPECT_EQ(root.Children()[0], sibling);
}

TEST(SceneTree, JustShownObjectsWaitForTheirUpdate)
{
    cObjectManager& manager = cObjectManager::Instance();
    scene_test::ClearScene();
    auto* probe = new scene_test::cInputProbe("probe", &manager.root);
    std::vector<std::string> drawn;
    probe->SetController(new cRecordingController(probe, &drawn));
    probe->SetVisible(false);
    // One update passes while the probe is hidden, so making it visible below is a real change
    // that sets justShown.
    manager.Update(0.0F);
    probe->SetVisible(true);
    EXPECT_TRUE(probe->bag.justShown);
    manager.DispatchInput();
    // The sum covers both input counters, so neither the early pass nor the normal handling may
    // have reached the probe.
    EXPECT_EQ(probe->pre + probe->handled, 0) << "no input before its update";
    cRenderList list;
    cCamera* camera = nullptr;
    manager.root.CollectRenderables(list, camera);
    EXPECT_TRUE(list.empty()) << "not drawn before its update";
    manager.Update(0.0F);
    manager.DispatchInput();
    EXPECT_EQ(probe->handled, 1);
    // The probe hangs under the manager's own root and its controller was given a pointer to the
    // local vector, so the scene is emptied before that vector goes out of scope.
    scene_test::ClearScene();
}

TEST(SceneTree, DescriptionShaderRequirementAndBadTypes)
{
    // The result is not needed; the call makes sure that the manager exists before type names are
    // looked up.
    cObjectManager::Instance();
    sSceneNode node;
    const int object = GetTypeIndex("object");
    // Requirement 0 always builds, 1 builds only with shaders and 2 only without. Taking the
    // wanted value from 3 gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
    const int wanted = g_shaderSupported ? 1 : 2;
    const int unwanted = 3 - wanted;
    for (int requirement : {0, 1, 2}) {
        sSceneNode child;
        child.name = "req" + std::to_string(requirement);
        child.typeIndex = object;
        child.shaderRequirement = requirement;
        node.children.push_back(child);
    }
    sSceneNode bad;
    bad.name = "bad";
    // No type has this index. The node is placed before the last one, so the checks also show that
    // a failed node is reported and skipped without stopping its later siblings.
    bad.typeIndex = 999;
    node.children.push_back(bad);
    sSceneNode hidden;
    hidden.name = "hidden";
    hidden.typeIndex = GetTypeIndex("button");
    hidden.visible = false;
    hidden.enable = false;
    hidden.properties.push_back({"sort", "3"});
    node.children.push_back(hidden);

    cGameObject root("root", nullptr);
    testing::internal::CaptureStderr();
    root.BuildFromDescription(&node);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Create object failed: bad, 999"), std::string::npos) << log;
    EXPECT_NE(root.hierarchy->FindChild("req0"), nullptr);
    EXPECT_NE(root.hierarchy->FindChild("req" + std::to_string(wanted)), nullptr);
    EXPECT_EQ(root.hierarchy->FindChild("req" + std::to_string(unwanted)), nullptr);
    cGameObject* button = root.hierarchy->FindChild("hidden");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetTypeName(), "button");
    EXPECT_FALSE(button->bag.visible);
    EXPECT_FALSE(button->bag.enabled);
    EXPECT_EQ(button->sortKey, 3);
}

} // namespace
