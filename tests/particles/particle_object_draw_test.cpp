// A psystem object drawn by the render pass on the headless device: over a nearer picture, because its
// particles are drawn without the depth test, which is on again afterwards.

#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "test_support.h"

#include "engine/graphics/resource_texture.h"
#include "engine/particles/particle_object_types.h"
#include "engine/particles/particle_system_object.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

std::vector<std::uint8_t> StillSparks()
{
    sParticleSystemDef d;
    d.count = 3;
    d.period = 0.5F;
    d.windowLength = 10.0F;
    d.lifetimeBase = 5.0F;
    d.sizeBase = 16.0F;
    d.texture = "spark";
    d.animations = {{"glow", 5.0F, true}};
    cMemoryStream out;
    EXPECT_TRUE(WriteParticleDefinition(out, d));
    return out.Detach();
}

class ParticleObjectDrawTest : public GraphicsTest
{};

TEST_F(ParticleObjectDrawTest, ParticlesShowOverANearerPicture)
{
    RegisterTextureResource();
    RegisterParticleResource();
    RegisterParticleObjectTypes();
    cModelFiles files;
    files.AddFile("spark", "png", SolidPng(0xFF20C040));
    files.AddFile("red", "png", SolidPng(0xFFFF0000));
    files.Add("wall", model_writer::FlatPicture(0, 0, kSize, kSize, "red.png"));
    files.AddFile("still", "psys", StillSparks());

    cObjectManager& manager = cObjectManager::Instance();
    cCamera& camera = manager.camera->GetCamera();
    camera.SetOrtho(0, 0, kSize, kSize, 1, 2000);
    camera.EnableDepth(true);
    cMatrix placement;
    placement.MakeTranslation(0, 0, -1000);
    camera.SetWorldMatrix(placement);

    auto* wall = new cGeometryObject("wall", manager.camera);
    wall->SetModel("wall");
    cMatrix at;
    at.MakeTranslation(0, 0, -10);
    wall->transform.SetLocalMatrix(at);
    cGameObject* sparks = manager.factory.Create(GetTypeIndex("psystem"), "sparks", manager.camera);
    ASSERT_STREQ(sparks->GetTypeName(), "psystem");
    sparks->bag.SetProperty("particles", "still");
    at.MakeTranslation(20, 24, 50); // behind the wall
    sparks->transform.SetLocalMatrix(at);
    sparks->controller->Play("glow");

    cGraphics& graphics = Graphics();
    auto frame = [&](float dt) {
        manager.Update(dt);
        graphics.BeginFrame();
        graphics.ClearScreen(0xFF000000);
        manager.Render();
    };
    frame(0.5F); // the first update is skipped; this frame places the camera the particles face
    graphics.EndFrame();
    frame(0.5F);
    ASSERT_EQ(sparks->controller->GetParticleSystem()->GetParticles().size(), 3U);
    // 16 pixels wide, centred on x 20 and world y 24 (screen row 40).
    EXPECT_EQ(Pixel(20, 40), 0xFF20C040U);
    EXPECT_EQ(Pixel(14, 34), 0xFF20C040U);
    EXPECT_EQ(Pixel(50, 10), 0xFFFF0000U);
    EXPECT_TRUE(gpu::State().depthTest);
    graphics.EndFrame();
    delete sparks;
    delete wall;
}

} // namespace
