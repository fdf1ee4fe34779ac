// Models drawn through the fixed-function pipeline under an orthographic camera, read back as pixels.

#include "engine/graphics/camera.h"
#include "engine/graphics/model_instance.h"
#include "engine/platform/image.h"
#include "graphics_fixture.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

sColor Color(float a, float r, float g, float b)
{
    sColor c;
    c.a = a;
    c.r = r;
    c.g = g;
    c.b = b;
    return c;
}

std::uint32_t Green(std::uint32_t argb)
{
    return (argb >> 8) & 0xFF;
}

class ModelDrawTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_files.AddFile("leaf", "png", SolidPng(0xFF00FF00));
        // A picture over the left half of the screen, textured through a folder path in any letter case.
        m_files.Add("picture", model_writer::FlatPicture(0, 0, kSize / 2, kSize, "Pictures\\LEAF.png"));
        m_camera.SetOrtho(0, 0, kSize, kSize, 1, 2000);
        cMatrix placement;
        placement.MakeTranslation(0, 0, -1000);
        m_camera.SetWorldMatrix(placement);
    }
    void TearDown() override
    {
        gpu::EditState(gpu::kStateAll).lightOn = {};
        Graphics().EnableLighting(false);
        GraphicsTest::TearDown();
    }

    cModelFiles m_files;
    cCamera m_camera;
};

TEST_F(ModelDrawTest, TexturedModelDrawnUnlitAndLit)
{
    cGraphics& graphics = Graphics();
    cModelInstance picture{cModelRef("picture")};
    ASSERT_NE(picture.GetModel(), nullptr);
    graphics.BeginFrame();
    m_camera.Apply();
    graphics.SetWorldMatrix(cMatrix());

    // Unlit: the texture times the colour as the texture factor; the right half stays clear.
    graphics.EnableLighting(false);
    picture.Draw(Color(1, 1, 0.5f, 1));
    std::uint32_t unlit = Pixel(kSize / 4, kSize / 2);
    EXPECT_NEAR(static_cast<int>(Green(unlit)), 0x80, 2);
    EXPECT_EQ(unlit & 0x00FF00FF, 0U);
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), 0xFF000000U);
    EXPECT_EQ(g_drawCallCount, 1);
    EXPECT_EQ(g_triangleCount, 2);

    // Lit: the colour becomes the material. A white light shining into the picture at half strength lights
    // it by half; with the light off and no ambient light it is black.
    graphics.EnableLighting(true);
    gpu::sRenderState& state = gpu::EditState(gpu::kStateAll);
    state.ambient = 0;
    state.lights[0] = gpu::sLight{};
    state.lights[0].diffuse = gpu::sColorF{0.5f, 0.5f, 0.5f, 1};
    state.lights[0].direction = gpu::sVec3{0, 0, 1};
    state.lightOn[0] = true;
    graphics.ClearScreen(0xFF000000);
    picture.Draw(Color(1, 1, 1, 1));
    std::uint32_t lit = Pixel(kSize / 4, kSize / 2);
    EXPECT_NEAR(static_cast<int>(Green(lit)), 0x80, 2);
    EXPECT_EQ(lit & 0x00FF00FF, 0U);
    gpu::EditState(gpu::kStateLights).lightOn[0] = false; // a write after a draw marks its group again
    graphics.ClearScreen(0xFF000000);
    picture.Draw(Color(1, 1, 1, 1));
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2) & 0x00FFFFFF, 0U);
    graphics.EndFrame();
}

} // namespace
