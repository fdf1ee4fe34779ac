// Camera objects in the tree: a perspective camera drawing a picture where its projection and placement put it,
// the mouse ray of the objects after a camera, the placement after the parent moved, and the projections the
// properties rebuild.

#include "engine/graphics/resource_texture.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "scene/draw_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace graphics_test;
using scene_test::Picture;

// Registered during static initialization, ahead of the first test. Googletest owns the object,
// and nothing reads the variable.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

// The entries come out of float arithmetic, so they are compared within a small tolerance. The
// message gives the row and column of the entry that differs.
void ExpectSameMatrix(const cMatrix& a, const cMatrix& b)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(a.m[row][column], b.m[row][column], 1e-4F) << row << "," << column;
        }
    }
}

// Keeps the mouse ray that stood when the input walk reached it.
class cRayProbe : public cGameObject
{
public:
    using cGameObject::cGameObject;
    // The ray has to be copied during the walk: cameras replace the manager's mouseRay as the walk
    // passes them, so a look afterwards shows only the last one set.
    void OnInputPre() override { ray = cObjectManager::Instance().mouseRay; }
    sRay ray;
};

class CameraObjectTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        RegisterTextureResource();
        scene_test::ClearScene();
        scene_test::AddPictures(m_files, 1024, 768);
        m_files.Add("square", model_writer::FlatPicture(0, 0, 100, 100, "white.png"));
        cGraphics& graphics = Graphics();
        // The logical screen belongs to the shared graphics object and outlives the test, so its
        // four values are kept here for TearDown to put back.
        m_logical = {graphics.LogicalX(), graphics.LogicalY(), graphics.LogicalWidth(), graphics.LogicalHeight()};
        // The 4:3 shape set here is the aspect that the expected projections below are built with.
        graphics.SetLogicalScreen(0, 0, 1024, 768);
    }
    void TearDown() override
    {
        scene_test::ClearScene();
        Graphics().SetLogicalScreen(m_logical[0], m_logical[1], m_logical[2], m_logical[3]);
        GraphicsTest::TearDown();
    }

    // The parent for the test objects is the manager's own camera object, whose projection is also
    // the one that "ortho" cameras copy.
    static cGameObject* Root() { return cObjectManager::Instance().camera; }

    cModelFiles m_files;
    std::array<int, 4> m_logical{};
};

TEST_F(CameraObjectTest, APerspectiveCameraDrawsTheObjectsAfterItThroughItsProjectionAndPlacement)
{
    // The square is created before the camera, yet it is drawn through it, because loading moves
    // the camera ahead of its siblings.
    Picture("square", Root(), "square", 0, {1, 1, 1, 1});
    auto* eye = new cCameraObject("eye", Root());
    eye->bag.SetProperty("zfar", "2000");
    // The twelve numbers are four rows of three, with the translation last: 500 units back along
    // z. Together with the local matrix's 50 along x this puts the eye at (50, 0, -500).
    eye->bag.SetProperty("offset", "1 0 0 0 1 0 0 0 1 0 0 -500");
    cMatrix local;
    local.MakeTranslation(50, 0, 0);
    eye->transform.SetLocalMatrix(local);
    eye->OnLoaded();
    ASSERT_EQ(Root()->Children().front(), eye) << "loaded, the camera stands first among its siblings";

    cObjectManager& manager = cObjectManager::Instance();
    manager.Update(0.016F);
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.ClearScreen(0xFF000000);
    manager.Render();
    // Seen from (50, 0, -500) at a quarter turn each side of the axis on a 4:3 screen, the square's x 0..100
    // covers the middle 15 % of the width and its y 0..100 the fifth above the middle.
    EXPECT_EQ(Pixel(32, 29) & 0x00FFFFFFU, 0x00FFFFFFU);
    // The samples bracket the square, with two inside and one beyond each edge, so that a wrong
    // scale or a shifted placement shows up. The rows inside lie above the middle because world y
    // points up while pixel rows count down.
    EXPECT_EQ(Pixel(30, 27) & 0x00FFFFFFU, 0x00FFFFFFU);
    EXPECT_EQ(Pixel(27, 29) & 0x00FFFFFFU, 0U) << "left of the square";
    EXPECT_EQ(Pixel(37, 29) & 0x00FFFFFFU, 0U) << "right of the square";
    EXPECT_EQ(Pixel(32, 23) & 0x00FFFFFFU, 0U) << "above the square";
    EXPECT_EQ(Pixel(32, 34) & 0x00FFFFFFU, 0U) << "below the middle";
    EXPECT_EQ(Pixel(2, 62) & 0x00FFFFFFU, 0U) << "not where the screen camera would put it";
    graphics.EndFrame();
}

TEST_F(CameraObjectTest, TheFirstOfTwoLoadedCamerasGivesTheRayOfEverythingAfterThem)
{
    sSceneNode room;
    room.name = "room";
    for (const char* name : {"first", "second"}) {
        sSceneNode camera;
        camera.name = name;
        camera.typeIndex = GetTypeIndex("camera");
        // The two cameras stand 100 units apart so that their rays can be told apart.
        camera.localMatrix.MakeTranslation(name[0] == 'f' ? 100.0F : 200.0F, 0, 0);
        // Both cameras take over the screen camera's projection, so for the same mouse position
        // their rays differ only by where the cameras stand.
        camera.properties.push_back({"ortho", "1"});
        room.children.push_back(camera);
    }
    auto* parent = new cGameObject("room", Root());
    parent->BuildFromDescription(&room);
    auto* probe = new cRayProbe("probe", parent);
    // Each camera moves to the front as it is loaded: "first" stands alone, then "second" goes
    // ahead of it, and the probe is added at the end. The order is second, first, probe, so the
    // walk meets "first" last and its ray is the one the probe sees.
    ASSERT_EQ(parent->Children().size(), 3U);
    auto* second = dynamic_cast<cCameraObject*>(parent->Children()[0]);
    auto* first = dynamic_cast<cCameraObject*>(parent->Children()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(second->name, "second");

    cObjectManager& manager = cObjectManager::Instance();
    manager.Update(0.016F);
    manager.DispatchInput();
    // The expected rays are computed from the cameras themselves, apart from the walk, with the
    // same mouse position the walk used.
    const sRay expected = first->GetCamera().GetPickRay(manager.mousePosition, cMatrix::Identity());
    const sRay other = second->GetCamera().GetPickRay(manager.mousePosition, cMatrix::Identity());
    // The cameras stand at x = 100 and x = 200, hence the difference of -100. Without this check
    // the comparisons below could pass with either camera's ray.
    EXPECT_NEAR(expected.origin.x - other.origin.x, -100.0F, 1e-3F) << "each ray starts at its own camera";
    EXPECT_NEAR(probe->ray.origin.x, expected.origin.x, 1e-3F);
    EXPECT_NEAR(probe->ray.origin.y, expected.origin.y, 1e-3F);
    EXPECT_NEAR(probe->ray.direction.z, expected.direction.z, 1e-3F);
    EXPECT_NEAR(manager.mouseRay.origin.x, expected.origin.x, 1e-3F) << "the ray is not restored after the room";
}

TEST_F(CameraObjectTest, ACameraFollowsAMovedParentOnlyWhenItsViewIsApplied)
{
    auto* rig = new cGameObject("rig", Root());
    cMatrix at;
    at.MakeTranslation(10, 0, 0);
    rig->transform.SetLocalMatrix(at);
    auto* eye = new cCameraObject("eye", rig);
    eye->bag.SetProperty("offset", "1 0 0 0 1 0 0 0 1 0 0 -5");
    cMatrix local;
    local.MakeTranslation(0, 20, 0);
    eye->transform.SetLocalMatrix(local);
    eye->OnLoaded();
    // Loading places it from its local matrix alone.
    EXPECT_NEAR(eye->GetCamera().GetView()._41, 0.0F, 1e-4F);
    EXPECT_NEAR(eye->GetCamera().GetView()._42, -20.0F, 1e-4F);
    EXPECT_NEAR(eye->GetCamera().GetView()._43, 5.0F, 1e-4F);

    cObjectManager& manager = cObjectManager::Instance();
    at.MakeTranslation(300, 0, 0);
    rig->transform.SetLocalMatrix(at);
    manager.RefreshObject(rig);
    manager.Update(0.016F);
    EXPECT_NEAR(eye->GetCamera().GetView()._41, 0.0F, 1e-4F) << "no property changed and no motion plays";
    // Applying the view takes the parent into account: the rig's 300 in x now joins the local 20
    // in y, and the view's x becomes -300.
    eye->ApplyView();
    EXPECT_NEAR(eye->GetCamera().GetView()._41, -300.0F, 1e-4F);
    EXPECT_NEAR(eye->GetCamera().GetView()._42, -20.0F, 1e-4F);
    EXPECT_NEAR(eye->GetCamera().GetView()._43, 5.0F, 1e-4F);
}

TEST_F(CameraObjectTest, PropertiesRebuildTheProjectionInTheNextUpdate)
{
    cCamera& screen = cObjectManager::Instance().camera->GetCamera();
    auto* eye = new cCameraObject("eye", Root());
    // An update with no property set must leave this projection exactly as it was.
    const cMatrix untouched = eye->GetCamera().GetProjection();
    eye->Update(0.016F);
    ExpectSameMatrix(eye->GetCamera().GetProjection(), untouched);

    eye->bag.SetProperty("fov", "0.5");
    // Setting a property only marks the projection for rebuilding. Until the next update, the
    // camera still uses the old one.
    ExpectSameMatrix(eye->GetCamera().GetProjection(), untouched);
    eye->Update(0.016F);
    // The near and far planes of 1 and 1000 are what the camera uses when neither property is set.
    // The aspect comes from the logical screen.
    const cMatrix narrow = PerspectiveFovLH(0.5F, 1024.0F / 768.0F, 1.0F, 1000.0F);
    ExpectSameMatrix(eye->GetCamera().GetProjection(), narrow);

    // The "aspect" property has no effect: the projection keeps the logical screen's 4:3 shape.
    eye->bag.SetProperty("aspect", "2");
    eye->Update(0.016F);
    ExpectSameMatrix(eye->GetCamera().GetProjection(), narrow);

    eye->bag.SetProperty("znear", "10");
    eye->bag.SetProperty("zfar", "100");
    // Both planes are picked up by one rebuild, and the field of view set earlier is kept.
    eye->Update(0.016F);
    ExpectSameMatrix(eye->GetCamera().GetProjection(), PerspectiveFovLH(0.5F, 1024.0F / 768.0F, 10.0F, 100.0F));

    eye->bag.SetProperty("ortho", "1");
    eye->Update(0.016F);
    // The screen camera's projection replaces the perspective one altogether, so the field of view
    // and planes set above no longer matter.
    ExpectSameMatrix(eye->GetCamera().GetProjection(), screen.GetProjection());
    // The copy is taken once, when the projection was flagged.
    const cMatrix copied = screen.GetProjection();
    screen.SetOrtho(0, 0, 10, 10, 1, 2);
    eye->Update(0.016F);
    ExpectSameMatrix(eye->GetCamera().GetProjection(), copied);
}

TEST_F(CameraObjectTest, ACameraFollowsItsMotionWhileItPlaysAndStaysWhereItEnded)
{
    RegisterMotionResource();
    scene_test::cTempResource track("motion", "dolly", scene_test::FiveKeys(100.0F));
    // Locals are destroyed in reverse order, so declaring the camera after the track makes it go
    // first.
    cCameraObject camera("eye", nullptr); // goes before the motion it holds
    cCameraObject* eye = &camera;
    eye->bag.SetProperty("offset", "1 0 0 0 1 0 0 0 1 0 0 -5");
    scene_test::PlayAllKeys(*eye, "dolly");
    for (int second = 1; second <= 5; ++second) {
        SCOPED_TRACE(second);
        eye->Update(1.0F);
        // The motion moves 100 units a second and ends after four: at second 3 the camera is at
        // 300, at seconds 4 and 5 it stays at 400. The view holds the negated value.
        const float x = static_cast<float>(std::min(second, 4)) * 100.0F;
        EXPECT_NEAR(eye->GetCamera().GetView()._41, -x, 1e-3F) << "placed from the local matrix the motion wrote";
        EXPECT_NEAR(eye->GetCamera().GetView()._43, 5.0F, 1e-4F);
    }
    // Stopped, it no longer follows its local matrix.
    cMatrix moved;
    // If the camera still followed its local matrix, the view's x would become -900. It keeps the
    // -400 of the motion's end.
    moved.MakeTranslation(900, 0, 0);
    eye->transform.SetLocalMatrix(moved);
    eye->Update(1.0F);
    EXPECT_NEAR(eye->GetCamera().GetView()._41, -400.0F, 1e-3F);
}

} // namespace
