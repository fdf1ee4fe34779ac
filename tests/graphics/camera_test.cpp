// Cameras: the pick ray through known pixels of a pillarboxed and a full viewport, and what Apply hands to the
// device. Lights: slots handed out by the count of lights on, kept one per light when a light in the middle
// goes off.

#include "graphics_fixture.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"

#include <cmath>
#include <memory>

namespace graphics_test {
namespace {

void ExpectNear(const cVector3d& actual, const cVector3d& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

cCamera ScreenCamera()
{
    cCamera camera;
    camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
    cMatrix placement;
    placement.MakeTranslation(0, 0, -1800);
    camera.SetWorldMatrix(placement);
    return camera;
}

TEST_F(GraphicsTest, PickRayGoesThroughTheKnownPointOfThePillarboxedPicture)
{
    // 96 x 48 is wider than 3:2: the picture is the 64 x 48 pillarbox starting at x = 16.
    ASSERT_TRUE(Graphics().Reset(WindowMode(96, 48)));
    ASSERT_TRUE(Graphics().IsPillarbox());
    ASSERT_EQ(g_viewport.x, 16);
    ASSERT_EQ(g_viewport.width, 64);

    const cCamera screen = ScreenCamera();
    cCamera perspective;
    perspective.SetPerspective(static_cast<float>(M_PI) / 2.0F, 4.0F / 3.0F, 1, 101);
    struct sCase
    {
        const char* what;
        const cCamera* camera;
        cVector3d point;
        cVector3d origin;
        cVector3d direction;
    };
    const sCase cases[] = {
        // The y axis of the screen camera points up: pixel row 0 is y = 768.
        {"centre of the picture", &screen, {48, 24, 0}, {512, 384, -1799}, {0, 0, 1999}},
        {"top left of the picture", &screen, {16, 0, 0}, {0, 768, -1799}, {0, 0, 1999}},
        {"bottom right of the picture", &screen, {80, 48, 0}, {1024, 0, -1799}, {0, 0, 1999}},
        {"left margin lies left of the picture", &screen, {0, 24, 0}, {-256, 384, -1799}, {0, 0, 1999}},
        {"point with its own depth", &screen, {48, 24, 0.5F}, {512, 384, -1800 + 1 + 999.5F}, {0, 0, 999.5F}},
        // 90 degrees over a 4:3 picture: the right edge at depth z lies at x = 4/3 z.
        {"perspective centre", &perspective, {48, 24, 0}, {0, 0, 1}, {0, 0, 100}},
        {"perspective right edge", &perspective, {80, 24, 0}, {4.0F / 3.0F, 0, 1}, {4.0F / 3.0F * 100, 0, 100}},
    };
    for (const sCase& c : cases) {
        const sRay ray = c.camera->GetPickRay(c.point, cMatrix());
        ExpectNear(ray.origin, c.origin, 0.05F, c.what);
        ExpectNear(ray.direction, c.direction, 0.1F, c.what);
    }

    // The object's world matrix carries the ray into its own space.
    cMatrix world;
    world.MakeTranslation(100, 50, 0);
    ExpectNear(screen.GetPickRay({48, 24, 0}, world).origin, {412, 334, -1799}, 0.05F, "moved object");

    // The full viewport spreads the picture over the whole buffer.
    Graphics().SetFullViewport(true);
    ExpectNear(screen.GetPickRay({48, 24, 0}, cMatrix()).origin, {512, 384, -1799}, 0.05F, "full centre");
    ExpectNear(screen.GetPickRay({0, 0, 0}, cMatrix()).origin, {0, 768, -1799}, 0.05F, "full top left");
    Graphics().SetFullViewport(false);
}

TEST_F(GraphicsTest, ApplyHandsViewProjectionViewportClipAndDepthToTheDevice)
{
    cGraphics& graphics = Graphics();
    graphics.BeginFrame();
    cCamera camera = ScreenCamera();
    cMatrix world;
    world.MakeTranslation(3, 4, 5);
    graphics.SetWorldMatrix(world);
    gpu::SetViewport(gpu::sViewport{1, 2, 3, 4, 0, 1});

    camera.Apply();
    EXPECT_EQ(graphics.GetCurrentCamera(), &camera);
    EXPECT_EQ(gpu::Viewport(), g_viewport);
    EXPECT_EQ(gpu::State().view, ToGpuMatrix(camera.GetView()));
    EXPECT_EQ(gpu::State().projection, ToGpuMatrix(camera.GetProjection()));
    EXPECT_EQ(g_transforms.viewProjection, camera.GetView() * camera.GetProjection());
    EXPECT_EQ(g_transforms.worldViewProjection, world * g_transforms.viewProjection);
    EXPECT_EQ(gpu::State().clipPlaneMask, 0U);
    EXPECT_TRUE(gpu::State().depthTest);

    // A copy keeps the clip box and the depth switch; its planes follow its own view x projection.
    cCamera clipped = camera;
    clipped.SetClipRect(true, cAxisAlignedBox::FromPoints({100, 100, 0}, {200, 300, 1}));
    clipped.EnableDepth(false);
    clipped.Apply();
    EXPECT_EQ(graphics.GetCurrentCamera(), &clipped);
    EXPECT_EQ(gpu::State().clipPlaneMask, 15U);
    EXPECT_FALSE(gpu::State().depthTest);
    EXPECT_FALSE(gpu::State().depthWrite);
    EXPECT_FLOAT_EQ(clipped.GetFarDistance(), 2000);

    // The frustum of the screen camera keeps the screen's centre and drops what lies beyond far.
    auto inside = [&](const cVector3d& p) {
        for (const sPlane& plane : clipped.GetFrustum().planes) {
            if (plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d < 0) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(inside({512, 384, 0}));
    EXPECT_FALSE(inside({512, 384, 300}));
    EXPECT_FALSE(inside({1100, 384, 0}));

    graphics.SetClipRect(false, cAxisAlignedBox());
    graphics.SetWorldMatrix(cMatrix());
    graphics.EndFrame();
}

class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(g_lightsOn, 0);
        m_shader = g_shaderSupported;
        g_shaderSupported = true;
        for (int i = 0; i < 5; ++i) {
            m_lights[i] = std::make_unique<cLight>();
            cMatrix placement;
            placement.MakeTranslation(static_cast<float>(i), 0, 0);
            m_lights[i]->SetTransform(placement);
            m_lights[i]->SetDiffuse(sColor{0.1F * static_cast<float>(i), 0, 0, 1});
        }
    }
    void TearDown() override
    {
        for (auto& light : m_lights) {
            light.reset();
        }
        EXPECT_EQ(g_lightsOn, 0);
        g_shaderSupported = m_shader;
    }

    // Every light that is on has its own slot below the count, and the device and the arrays hold its record.
    void ExpectDenseSlots()
    {
        std::array<int, kLightSlotCount> holders{};
        for (int i = 0; i < 5; ++i) {
            const int slot = m_lights[i]->GetSlot();
            if (slot < 0) {
                continue;
            }
            ASSERT_LT(slot, g_lightsOn) << "light " << i;
            EXPECT_EQ(++holders[static_cast<std::size_t>(slot)], 1) << "slot " << slot << " shared";
            const auto s = static_cast<std::size_t>(slot);
            EXPECT_TRUE(gpu::State().lightOn[s]);
            EXPECT_EQ(gpu::State().lights[s], m_lights[i]->GetRecord());
            EXPECT_FLOAT_EQ(g_lightPositions[s][0], static_cast<float>(i));
            EXPECT_FLOAT_EQ(g_lightPositions[s][3], 1.0F);
            EXPECT_FLOAT_EQ(g_lightColors[s].r, 0.1F * static_cast<float>(i));
        }
        for (int slot = g_lightsOn; slot < kLightSlotCount; ++slot) {
            EXPECT_FALSE(gpu::State().lightOn[static_cast<std::size_t>(slot)]) << "slot " << slot;
        }
    }

    std::array<std::unique_ptr<cLight>, 5> m_lights;
    bool m_shader = false;
};

TEST_F(LightTest, AFifthLightStaysOffAndTakesTheSlotFreedInTheMiddle)
{
    for (auto& light : m_lights) {
        light->Enable();
    }
    EXPECT_EQ(g_lightsOn, 4);
    EXPECT_EQ(m_lights[4]->GetSlot(), -1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_lights[i]->GetSlot(), i);
    }
    ExpectDenseSlots();

    // Slot 1 goes free: the light of the last slot moves into it, so slot 3 is free for the fifth.
    m_lights[1]->Disable();
    EXPECT_EQ(g_lightsOn, 3);
    EXPECT_EQ(m_lights[1]->GetSlot(), -1);
    EXPECT_EQ(m_lights[3]->GetSlot(), 1);
    ExpectDenseSlots();
    m_lights[4]->Enable();
    EXPECT_EQ(m_lights[4]->GetSlot(), 3);
    ExpectDenseSlots();

    // Enabling a light that is on refreshes its record and keeps its slot; a light destroyed gives its slot up.
    m_lights[4]->SetDiffuse(sColor{0.4F, 0, 0, 1});
    m_lights[4]->SetType(1);
    m_lights[4]->Enable();
    EXPECT_EQ(m_lights[4]->GetSlot(), 3);
    EXPECT_EQ(gpu::State().lights[3].type, gpu::eLightType::Spot);
    m_lights[0].reset();
    EXPECT_EQ(g_lightsOn, 3);
    EXPECT_EQ(m_lights[4]->GetSlot(), 0);
    for (int i = 1; i < 5; ++i) {
        if (m_lights[i]->GetSlot() >= 0) {
            const auto s = static_cast<std::size_t>(m_lights[i]->GetSlot());
            EXPECT_EQ(gpu::State().lights[s], m_lights[i]->GetRecord());
        }
    }
    EXPECT_FALSE(gpu::State().lightOn[3]);
    // Disabling a light that is off changes nothing.
    m_lights[1]->Disable();
    EXPECT_EQ(g_lightsOn, 3);
}

} // namespace
} // namespace graphics_test
