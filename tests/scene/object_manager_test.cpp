/*
 * Runs the object manager's passes over small trees: the update with its queue of posted attaches,
 * the draw list, and the input walk. A test hangs objects under the shared root, runs a pass, and
 * reads what the recording controllers, input probes or done delegates noted. Tree order matters
 * throughout, as it breaks ties in drawing and decides who gets input first and which camera
 * holds. The manager is a singleton, so the scene is cleared around each test, and the delegates
 * report through globals that the tests set beforehand.
 */
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using scene_test::cInputProbe;
using scene_test::cRecordingController;

// Clears the scene on both sides of a test, since the manager and its root outlive it. One child
// remains under the root afterwards, and the tests that count children include it.
class ObjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { scene_test::ClearScene(); }
    void TearDown() override { scene_test::ClearScene(); }
    cObjectManager& manager = cObjectManager::Instance();
};

TEST_F(ObjectManagerTest, DrawOrderBySortKeyThenFarthestFirstAndStable)
{
    struct sCase
    {
        const char* name;
        int sort;
        float z;
    };
    // Expected order: key 0 before key 1; within a key larger z first; equal key and z keep tree order.
    const sCase objects[] = {{"k1_near", 1, 0.0F},  {"k0_near", 0, 1.0F},  {"k0_far", 0, 5.0F},
                             {"k0_tie_a", 0, 2.0F}, {"k0_tie_b", 0, 2.0F}, {"k1_far", 1, 9.0F}};
    std::vector<std::string> drawn;
    auto* group = new cGameObject("group", &manager.root);
    for (const sCase& c : objects) {
        auto* object = new cGameObject(c.name, group);
        object->sortKey = c.sort;
        cMatrix m;
        m.MakeTranslation(0.0F, 0.0F, c.z);
        object->transform.SetLocalMatrix(m);
        object->SetController(new cRecordingController(object, &drawn));
    }
    manager.Update(0.0F);
    cRenderList list;
    manager.DrawList(group, list, nullptr);
    // Within key 0 the depths run 5, 2, 2, 1, and the two ties keep the order in which they were
    // added. k1_far lies deepest of all at 9 but still comes after k0_near at 1, because the sort
    // key is compared before the depth.
    const std::vector<std::string> expected = {"k0_far", "k0_tie_a", "k0_tie_b", "k0_near", "k1_far", "k1_near"};
    EXPECT_EQ(drawn, expected);
}

TEST_F(ObjectManagerTest, ObjectsWithoutControllerAreSkippedButTheirChildrenDrawn)
{
    std::vector<std::string> drawn;
    auto* plain = new cGameObject("plain", &manager.root);
    auto* child = new cGameObject("child", plain);
    child->SetController(new cRecordingController(child, &drawn));
    auto* self = new cGameObject("self", &manager.root);
    // This object has no controller either, but the flag alone earns it an entry. "plain" has
    // neither and gets none.
    self->selfDrawing = true;
    manager.Update(0.0F);
    cRenderList list;
    manager.DrawList(&manager.root, list, nullptr);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].object, child);
    EXPECT_EQ(list[1].object, self);
    EXPECT_EQ(list[0].camera, &manager.camera->GetCamera()) << "objects after the camera object carry its camera";
}

TEST_F(ObjectManagerTest, ModalWindowBlocksInputToTheRest)
{
    auto* outside = new cInputProbe("outside", &manager.root);
    auto* window = new cInputProbe("window", &manager.root);
    auto* inside = new cInputProbe("inside", window);
    // From here on input goes to the window and its children. "outside" comes earlier in the tree,
    // which does not help it.
    window->SetModal(true);
    manager.DispatchInput();
    EXPECT_EQ(outside->pre, 1) << "blocked objects still get the pre-input call";
    EXPECT_EQ(outside->handled, 0);
    EXPECT_EQ(window->handled, 1);
    EXPECT_EQ(inside->handled, 1) << "the window's answer decides for its subtree";
    // The window still handles input itself but now keeps it from its children, so the count of
    // "inside" stays at 1.
    window->block = true;
    manager.DispatchInput();
    EXPECT_EQ(inside->handled, 1);
    // The window still blocks, but that reaches no further than its own subtree, so "outside" gets
    // input again once the window is no longer modal.
    window->SetModal(false);
    manager.DispatchInput();
    EXPECT_EQ(outside->handled, 1);
    delete window;
    EXPECT_EQ(manager.GetTopModal(), nullptr);
}

// A modal window hidden or disabled by any means is skipped by the input pass but stays on the stack; the
// entry below it, if any, takes the input meanwhile.
TEST_F(ObjectManagerTest, AHiddenModalWindowTakesNoInputAndIsModalAgainOnceShown)
{
    struct sCase
    {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing. Passing true
        // hides the window in the way of the case, and false undoes it.
        void (*hide)(cGameObject* window, cGameObject* holder, bool hidden);
    };
    const sCase cases[] = {
        {"SetVisible", [](cGameObject* w, cGameObject*, bool hidden) { w->SetVisible(!hidden); }},
        {"the visible property",
         [](cGameObject* w, cGameObject*, bool hidden) { w->bag.SetProperty("visible", hidden ? "0" : "1"); }},
        {"a hidden parent", [](cGameObject*, cGameObject* holder, bool hidden) { holder->SetVisible(!hidden); }},
        {"disabled", [](cGameObject* w, cGameObject*, bool hidden) { w->bag.SetEnabled(!hidden); }},
        {"a disabled parent", [](cGameObject*, cGameObject* holder, bool hidden) { holder->bag.SetEnabled(!hidden); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.how);
        // Starts each case with an empty tree and no modal entry, since the objects of the case
        // before would otherwise take part in the walk.
        scene_test::ClearScene();
        auto* outside = new cInputProbe("outside", &manager.root);
        auto* lower = new cInputProbe("lower", &manager.root);
        auto* holder = new cGameObject("holder", &manager.root);
        auto* window = new cInputProbe("window", holder);
        auto* inside = new cInputProbe("inside", window);
        window->SetModal(true);
        for (const bool withLower : {false, true}) {
            SCOPED_TRACE(withLower ? "over another modal entry" : "alone on the stack");
            if (withLower) {
                lower->SetModal(true);
                // The window is already on the stack. Setting it modal again moves it above the
                // entry just added.
                window->SetModal(true); // back on top
            }
            // Takes a snapshot of the four counters. The checks use differences, because the
            // counters keep running through both rounds.
            const auto counts = [&] {
                return std::vector<int>{outside->handled, lower->handled, window->handled, inside->handled};
            };
            const std::vector<int> before = counts();
            c.hide(window, holder, true);
            manager.DispatchInput();
            EXPECT_EQ(manager.GetTopModal(), window) << "the entry stays on the stack";
            // The top entry and the one that takes input differ while the window is hidden. With
            // no other entry there is no input modal, and the whole tree gets input.
            EXPECT_EQ(manager.GetInputModal(), withLower ? lower : nullptr);
            std::vector<int> after = counts();
            EXPECT_EQ(after[0] - before[0], withLower ? 0 : 1) << "outside";
            // The lower probe gets one call in both rounds, first as an ordinary object and then
            // as the modal entry that takes over.
            EXPECT_EQ(after[1] - before[1], 1) << "the lower entry";
            EXPECT_EQ(after[2] - before[2] + after[3] - before[3], 0) << "the hidden window";
            c.hide(window, holder, false);
            manager.DispatchInput();
            // The differences still count from before the hiding, so they cover two passes. Alone
            // on the stack, "outside" has 1 + 0 = 1, where 2 would mean that the shown window let
            // input through. The window itself has 0 + 1 = 1.
            after = counts();
            EXPECT_EQ(manager.GetInputModal(), window);
            EXPECT_EQ(after[0] - before[0], withLower ? 0 : 1) << "modal again once shown";
            EXPECT_EQ(after[2] - before[2], 1);
        }
    }
}

TEST_F(ObjectManagerTest, ConsumedInputStopsTheWalk)
{
    auto* first = new cInputProbe("first", &manager.root);
    auto* button = new cInputProbe("button", &manager.root);
    auto* later = new cInputProbe("later", &manager.root);
    // The walk goes through the probes in the order they were added and ends at the button.
    // "later" misses even the pre-input call, which objects outside a modal window still get.
    button->consume = true;
    manager.DispatchInput();
    EXPECT_EQ(first->handled, 1);
    EXPECT_EQ(button->handled, 1);
    EXPECT_EQ(later->pre, 0);
    button->consume = false;
    manager.DispatchInput();
    EXPECT_EQ(later->handled, 1) << "the flag is cleared at the start of the pass";
}

// Shared with OnAttached, which is a free function and has no other way to reach a test's data.
// g_postLater holds at most one object to post from inside the delegate.
std::vector<cGameObject*> g_done;
cGameObject* g_postLater = nullptr;

void OnAttached(cGameObject* object)
{
    g_done.push_back(object);
    if (g_postLater != nullptr) {
        // The pointer is cleared as it is handed over, so the call for the second object finds
        // null. Otherwise that object would be posted again each time it was attached.
        cObjectManager::Instance().PostAttach(std::exchange(g_postLater, nullptr), &cObjectManager::Instance().root,
                                              cObjectDelegateRef(MakeFunctionDelegate(&OnAttached)));
    }
}

TEST_F(ObjectManagerTest, AttachFromADoneDelegateLandsNextFrame)
{
    g_done.clear();
    auto* first = new cGameObject("first", nullptr);
    g_postLater = new cGameObject("second", nullptr);
    // Keeps a pointer for the checks, because OnAttached clears the global during the first
    // update.
    cGameObject* second = g_postLater;
    manager.PostAttach(first, &manager.root, cObjectDelegateRef(MakeFunctionDelegate(&OnAttached)));
    manager.Update(0.0F);
    EXPECT_EQ(first->Parent(), &manager.root);
    EXPECT_EQ(second->Parent(), nullptr) << "posted during the pass, it waits";
    manager.Update(0.0F);
    EXPECT_EQ(second->Parent(), &manager.root);
    EXPECT_EQ(g_done, (std::vector<cGameObject*>{first, second}));

    auto* plain = new cGameObject("plain", nullptr);
    manager.PostAttach(plain, &manager.root, cObjectDelegateRef());
    manager.Update(0.0F);
    EXPECT_EQ(plain->Parent(), &manager.root) << "an empty done handle only re-parents";
}

TEST_F(ObjectManagerTest, AttachToADeletedParentIsDropped)
{
    auto* parent = new cGameObject("parent", &manager.root);
    auto* orphan = new cGameObject("orphan", nullptr);
    // Static so that the lambda can reach it without a capture, which a plain function needs. It
    // is reset on the next line because it keeps its value if the test runs again in the same
    // process.
    static bool s_deleted = false;
    s_deleted = false;
    orphan->SetEvent("on_delete",
                     cObjectDelegateRef(MakeFunctionDelegate<cGameObject*>([](cGameObject*) { s_deleted = true; })));
    // The parent is still alive when the attach is posted and is gone when the queue is worked
    // off. The manager then deletes the waiting object, so a posted object must not be used as if
    // the caller still owned it.
    manager.PostAttach(orphan, parent, cObjectDelegateRef());
    delete parent;
    testing::internal::CaptureStderr();
    manager.Update(0.0F);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s_deleted);
    EXPECT_NE(log.find("orphan"), std::string::npos) << log;
    EXPECT_EQ(manager.root.Children().size(), 1U);
}

// Two attaches in one batch; the first one's done handler deletes the second one's new parent, or the second
// one's object. Neither may be attached to (or touched as) freed memory.
cGameObject* g_deleteFromDone = nullptr;
// Deletes the object a test has chosen, in the middle of the attach pass. The global is cleared
// first, so a further call deletes null, which does nothing.
void DeleteFromDone(cGameObject* /*attached*/)
{
    delete std::exchange(g_deleteFromDone, nullptr);
}

TEST_F(ObjectManagerTest, ADoneHandlerDeletingALaterEntrysParentOrObjectDropsThatEntry)
{
    auto* first = new cGameObject("first", nullptr);
    auto* doomedParent = new cGameObject("doomed parent", &manager.root);
    auto* second = new cGameObject("second", nullptr);
    static bool s_secondDeleted = false;
    s_secondDeleted = false;
    second->SetEvent("on_delete", cObjectDelegateRef(MakeFunctionDelegate<cGameObject*>(
                                      [](cGameObject*) { s_secondDeleted = true; })));
    g_deleteFromDone = doomedParent;
    // The order of posting matters: this entry is handled first, so its done handler deletes the
    // parent while the second entry is still waiting in the same batch.
    manager.PostAttach(first, &manager.root, cObjectDelegateRef(MakeFunctionDelegate(&DeleteFromDone)));
    manager.PostAttach(second, doomedParent, cObjectDelegateRef());
    manager.Update(0.0F);
    EXPECT_TRUE(s_secondDeleted) << "dropped as an attach to a deleted parent is";
    // The child that was there before and "first" are left. The doomed parent is gone, and a new
    // child goes to the end.
    ASSERT_EQ(manager.root.Children().size(), 2U);
    EXPECT_EQ(manager.root.Children()[1], first);

    // The later entry's object itself deleted by the earlier done handler: nothing is left to attach.
    auto* third = new cGameObject("third", nullptr);
    auto* fourth = new cGameObject("fourth", nullptr);
    g_deleteFromDone = fourth;
    manager.PostAttach(third, &manager.root, cObjectDelegateRef(MakeFunctionDelegate(&DeleteFromDone)));
    manager.PostAttach(fourth, &manager.root, cObjectDelegateRef(MakeFunctionDelegate(&OnAttached)));
    // Emptied after posting and before the update, because the list may still hold entries from
    // another test. If it stays empty, the done delegate of the deleted object was not called.
    g_done.clear();
    manager.Update(0.0F);
    EXPECT_TRUE(g_done.empty());
    ASSERT_EQ(manager.root.Children().size(), 3U);
    EXPECT_EQ(manager.root.Children()[2], third);
}

TEST_F(ObjectManagerTest, CameraOrderAfterMoveToFrontAndTheMouseRay)
{
    // The viewport is a global of the graphics code, so it is saved here and put back at the end.
    // Its 100 x 100 matches the size of both cameras.
    const platform::gpu::sViewport saved = g_viewport;
    g_viewport.width = 100;
    g_viewport.height = 100;
    auto* a = new cCameraObject("a", &manager.root);
    auto* b = new cCameraObject("b", &manager.root);
    a->GetCamera().SetOrtho(0.0F, 0.0F, 100.0F, 100.0F, 0.0F, 1.0F);
    cMatrix placeB;
    // Camera b stands 500 units along x from a, so the origin of the mouse ray tells which of the
    // two wrote it.
    placeB.MakeTranslation(500.0F, 0.0F, 0.0F);
    b->GetCamera().SetOrtho(0.0F, 0.0F, 100.0F, 100.0F, 0.0F, 1.0F);
    b->GetCamera().SetWorldMatrix(placeB);
    auto* after = new cGameObject("after", &manager.root);
    // Put last in the tree and made to draw itself, this object becomes the last list entry and
    // carries the camera in force at the end of the walk.
    after->selfDrawing = true;
    manager.Update(0.0F);

    cRenderList list;
    manager.DrawList(&manager.root, list, nullptr);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().camera, &b->GetCamera()) << "the last camera in tree order holds";
    manager.DispatchInput();
    const sRay rayB = manager.mouseRay;

    // Moving b to the front makes a the last camera before "after", so both the draw list and the
    // mouse ray must change over to a.
    b->MoveToFront(true);
    EXPECT_EQ(manager.root.Children().front(), b);
    // Emptied so that the last entry read below comes from the new order.
    list.clear();
    manager.DrawList(&manager.root, list, nullptr);
    EXPECT_EQ(list.back().camera, &a->GetCamera());
    manager.DispatchInput();
    EXPECT_EQ(manager.mouseRay.origin, a->GetCamera().GetPickRay({}, cMatrix()).origin)
        << "the ray is written by the camera object the walk reaches last";
    EXPECT_NE(manager.mouseRay.origin, rayB.origin);
    g_viewport = saved;
}

TEST_F(ObjectManagerTest, FactoryIndicesAndFirstRegistrationWins)
{
    const int radio = GetTypeIndex("radio");
    // With shader support two more types come before "radio", which moves it from 17 to 19.
    // "clear_z" has index 16 either way, so the extra ones lie between the two.
    EXPECT_EQ(radio, g_shaderSupported ? 19 : 17);
    EXPECT_EQ(GetTypeIndex("clear_z"), 16);
    // An unknown keyword gives -1, and an index past the end gives an empty keyword.
    EXPECT_EQ(GetTypeIndex("rock"), -1);
    EXPECT_EQ(GetTypeKeyword(2), "camera");
    EXPECT_EQ(GetTypeKeyword(1000), "");
    const int count = manager.factory.Count();
    // The name is taken, so this second registration adds nothing and does not replace the
    // creator: the object made below still reports the type "radio".
    manager.factory.Register("radio", &CreateGameObject);
    EXPECT_EQ(manager.factory.Count(), count);
    cGameObject* made = manager.factory.Create(radio, "r", &manager.root);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "radio");
    // The index for an unknown keyword can be passed on to Create, which then makes nothing.
    EXPECT_EQ(manager.factory.Create(-1, "x", nullptr), nullptr);
}

} // namespace
