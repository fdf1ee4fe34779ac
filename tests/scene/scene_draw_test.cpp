// A small scene of flat pictures drawn by the render pass under the manager's own camera, read back as
// pixels.

#include "engine/graphics/resource_texture.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/text_object.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "scene/draw_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace graphics_test;
using scene_test::Picture;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

class SceneDrawTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        RegisterTextureResource();
        scene_test::ClearScene();
        scene_test::AddPictures(m_files, kSize, kSize);
    }
    void TearDown() override
    {
        scene_test::ClearScene();
        GraphicsTest::TearDown();
    }

    cModelFiles m_files;
};

TEST_F(SceneDrawTest, TwoLevelsOfPicturesDrawFarthestFirstAndSortKeysLast)
{
    cObjectManager& manager = cObjectManager::Instance();
    // The panel is nearer than its own child, so it is drawn after the child and covers it; the badge has a
    // higher sort key and is drawn last although it is the farthest.
    cGameObject* panel = Picture("panel", manager.camera, "full", -10, {1, 0, 0, 1});
    Picture("icon", panel, "left", 20, {0, 1, 0, 1});
    cGeometryObject* badge = Picture("badge", manager.camera, "corner", 50, {0, 0, 1, 1});
    badge->sortKey = 1;

    manager.Update(0.0F);
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    graphics.ClearScreen(0xFF000000);
    manager.Render();
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2) & 0x00FFFFFF, 0x00FF0000U) << "the panel covers its farther child";
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2) & 0x00FFFFFF, 0x00FF0000U);
    // World y points up: the corner picture at y 0 lies at the bottom of the screen.
    EXPECT_EQ(Pixel(kSize - 4, kSize - 4) & 0x00FFFFFF, 0x000000FFU) << "the higher sort key is drawn last";
    graphics.EndFrame();

    panel->transform.SetLocalColor({1, 0, 0, 0.0001F});
    manager.Update(0.0F);
    graphics.BeginFrame();
    graphics.ClearScreen(0xFF000000);
    manager.Render();
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2) & 0x00FFFFFF, 0U) << "a faded-out panel takes its subtree with it";
    graphics.EndFrame();
}

// Text objects are built on loading threads while the main thread draws: a text area takes the screen's viewport
// as the main thread chose it, never the one a pass has set meanwhile.
TEST_F(SceneDrawTest, TextBuiltOffTheMainThreadTakesTheScreensViewport)
{
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    const gpu::sViewport pass{4, 4, 16, 16, 0.0F, 1.0F}; // a render target's, say
    gpu::SetViewport(pass);
    std::atomic<bool> built{false};
    cAxisAlignedBox area;
    std::thread loader([&] {
        cTextObject label("label", nullptr);
        area = label.text->areaBox;
        built.store(true);
    });
    while (!built.load()) {
        gpu::SetViewport(pass); // the frame's passes go on
    }
    loader.join();
    graphics.EndFrame();
    EXPECT_EQ(area.min.x, 0.0F);
    EXPECT_EQ(area.min.y, 0.0F);
    EXPECT_EQ(area.max.x, static_cast<float>(kSize));
    EXPECT_EQ(area.max.y, static_cast<float>(kSize));
}

} // namespace
