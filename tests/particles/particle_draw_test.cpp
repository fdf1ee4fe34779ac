// Particle effects drawn on the headless device.

#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "particle_test_support.h"
#include "test_support.h"

#include "engine/graphics/model_instance.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/shader_resource.h"
#include "engine/particles/emitter_controller.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/image.h"

namespace {

using namespace particles_test;

// Draws emitter sets and particle systems on the headless device and checks them through global
// draw and triangle counters, read-back pixels and spawn positions. The fixture installs one
// pixel-sized projection with y up, on which the pixel checks rely. The tests build their effect
// data in memory, play it, advance it with Update and draw between BeginFrame and EndFrame. The
// counters run on across draws, so each check compares with a value read just before. The
// environment registered here belongs to googletest, which tears it down after the last test.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

class ParticleDrawTest : public graphics_test::GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // World y up (row 0 at y = 64), as a camera shows it: the quads' corners then turn clockwise on screen.
        g_transforms.view = cMatrix();
        cMatrix projection = graphics_test::PixelProjection(kSize, kSize);
        // Maps world y 0 to -1 and y kSize to +1. With kSize 64, y 24 gives 48/64 - 1 = -0.25,
        // which is screen row 40.
        projection._22 = 2.0F / kSize;
        projection._42 = -1.0F;
        g_transforms.projection = projection;
        g_transforms.viewProjection = projection;
        // The device state holds its own projection in its own matrix type, so it is set along
        // with g_transforms to keep the two in step.
        graphics_test::gpu::State().projection = ToGpuMatrix(projection);
    }
};

// Builds an emitter file in memory, in the order the reader expects: the instance count, four zero
// words for the two instances, two strings with the set's name second, and the loop flag.
std::vector<std::uint8_t> EmptySetFile()
{
    cMemoryStream out;
    out.WriteU32(2); // two instances without tracks
    for (int i = 0; i < 4; ++i) {
        out.WriteU32(0);
    }
    WriteString(out, "");
    WriteString(out, "sparkle");
    out.WriteU8(1);
    return out.Detach();
}

TEST_F(ParticleDrawTest, OneDrawOfFourVerticesPerParticle)
{
    cEmitterData data;
    cMemoryStream in(EmptySetFile());
    ASSERT_TRUE(data.Read(in));
    // The set works from a pointer to data, which is declared first and therefore outlives it.
    cEmitterSet set(&data);
    set.loop = true;
    set.Play();
    Graphics().BeginFrame();
    const int draws = g_drawCallCount;
    // The first update after Play emits nothing, so the draw that follows must leave the counter
    // alone. The second update brings 10 particles per instance, 20 in all.
    set.Update(0.1F, sColor{1, 1, 1, 1});
    set.Draw();
    EXPECT_EQ(g_drawCallCount, draws) << "no particles: nothing drawn";
    set.Update(0.1F, sColor{1, 1, 1, 1});
    ASSERT_EQ(set.particleCount, 20U);
    const int triangles = g_triangleCount;
    set.Draw();
    EXPECT_EQ(g_drawCallCount, draws + 1) << "both instances in one draw";
    // Each particle is a quad of two triangles: 20 particles give 40 triangles here and 80
    // vertices below.
    EXPECT_EQ(g_triangleCount - triangles, 40);
    EXPECT_EQ(set.GetCount(), 80U);
    EXPECT_EQ(g_boundVertexBuffer.load(), &set);
    Graphics().EndFrame();
}

TEST_F(ParticleDrawTest, ABurstDrawsTexturedQuadsWhereExpected)
{
    cResourceManager::Instance();
    RegisterTextureResource();
    qd7test::TempDir dir;
    platform::image::sImage picture;
    picture.width = 4;
    picture.height = 4;
    // All 16 pixels share one colour, so a covered screen pixel shows it wherever the texture is
    // sampled.
    picture.pixels.assign(16, 0xFF20C040);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::image::WritePng(picture, png));
    const auto path = dir.Path() / "spark.png";
    qd7test::WriteFile(path, std::string(png.begin(), png.end()));
    cResource* texture =
        cResourceManager::Instance().CreateResourceByExtension("png", "spark", cResourceSource(path.string()));
    // The definition refers to the texture by name, so it is registered before the system is
    // built.
    texture->Register();

    sParticleSystemDef d;
    d.count = 3;
    d.period = 0.5F;
    d.windowLength = 10.0F;
    d.lifetimeBase = 5.0F;
    d.sizeBase = 16.0F;
    d.texture = "spark";
    d.animations = {{"burst", 5.0F, true}};
    {
        cParticleSystem system(&d);
        Graphics().BeginFrame();
        const int draws = g_drawCallCount;
        system.Draw();
        EXPECT_EQ(g_drawCallCount, draws) << "no particles: the lock gives nothing and nothing is drawn";
        Graphics().EndFrame();
        cMatrix at;
        at.MakeTranslation(20.0F, 24.0F, 0.5F);
        system.SetTransform(at);
        system.Play("burst");
        // One full period brings one burst of 3 particles, and their lifetime of 5 is far from
        // over when they are drawn.
        system.Update(0.5F);
        ASSERT_EQ(system.GetParticles().size(), 3U);

        Graphics().BeginFrame();
        Graphics().ClearScreen(0xFF000000);
        system.Draw();
        // Still particles, 16 pixels wide, centred on x 20, world y 24: screen row 40.
        EXPECT_EQ(Pixel(20, 40), 0xFF20C040U);
        // The quad reaches 8 pixels each way from (20, 40), covering about x 12 to 28 and rows 32
        // to 48. This pixel and the next lie just inside opposite corners; column 10 and row 30
        // lie just outside.
        EXPECT_EQ(Pixel(13, 33), 0xFF20C040U);
        EXPECT_EQ(Pixel(26, 46), 0xFF20C040U);
        EXPECT_EQ(Pixel(10, 40), 0xFF000000U);
        EXPECT_EQ(Pixel(20, 30), 0xFF000000U);
        EXPECT_EQ(Pixel(50, 10), 0xFF000000U);
        Graphics().EndFrame();
    }
    // The system has left its scope by now, so nothing here still draws with the texture. It
    // leaves the manager before it is deleted, so that no lookup can find a dead resource.
    texture->Unregister();
    delete texture;
}

// A set of 20 particles (two instances without tracks after two frames), ready to draw.
void RunTwoFrames(cEmitterSet& set)
{
    set.loop = true;
    set.Play();
    set.Update(0.1F, sColor{1, 1, 1, 1});
    set.Update(0.1F, sColor{1, 1, 1, 1});
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(set.particleCount, 20U);
}

// Writes an effect with one technique of the given number of identical passes, so 2 gives P0 and
// P1 and should cost two draws.
std::vector<std::uint8_t> EffectText(int passes)
{
    std::string text = R"(float4x4 g_mWorldViewProj;
float4 g_cColor = {1, 1, 1, 1};
float4 VS(float3 pos : POSITION) : POSITION { return mul(float4(pos, 1), g_mWorldViewProj); }
float4 PS() : COLOR0 { return g_cColor; }
technique T {
)";
    for (int p = 0; p < passes; ++p) {
        text += "pass P" + std::to_string(p) +
                " { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }\n";
    }
    text += "}\n";
    return {text.begin(), text.end()};
}

TEST_F(ParticleDrawTest, AShaderDrawsOncePerPassAndFallsBackToOneFixedDraw)
{
    cEmitterData data;
    cMemoryStream in(EmptySetFile());
    ASSERT_TRUE(data.Read(in));
    // Draws the set in a frame of its own and returns how many draw calls that took.
    auto draws = [&](cEmitterSet& set) {
        Graphics().BeginFrame();
        const int before = g_drawCallCount;
        set.Draw();
        const int count = g_drawCallCount - before;
        Graphics().EndFrame();
        return count;
    };
    {
        // Effects unsupported: the keyword makes do-nothing shaders that a lookup does not find.
        RegisterFakeShaderResource();
        graphics_test::cModelFiles files;
        files.AddFile("glow", "fx", EffectText(2));
        cEmitterSet set(&data);
        set.SetShader("glow");
        RunTwoFrames(set);
        EXPECT_EQ(set.GetShaderEffect(), nullptr);
        EXPECT_EQ(draws(set), 1);
    }
    Graphics().InitShaders(0x200, 0x200);
    ASSERT_TRUE(g_shaderSupported);
    {
        graphics_test::cModelFiles files;
        files.AddFile("glow", "fx", EffectText(2));
        files.AddFile("broken", "fx", {'n', 'o', 't', ' ', 'f', 'x'});
        cEmitterSet set(&data);
        RunTwoFrames(set);
        set.SetShader("glow");
        ASSERT_NE(set.GetShaderEffect(), nullptr);
        EXPECT_EQ(draws(set), 2) << "one draw per pass";
        set.SetShader("broken");
        EXPECT_EQ(set.GetShaderEffect(), nullptr) << "a file that did not compile has no effect";
        EXPECT_EQ(draws(set), 1);
        set.SetShader("missing");
        EXPECT_EQ(draws(set), 1);

        // The controller keeps its shader for the sets it builds later.
        RegisterEmitterResource();
        files.AddFile("sparkle", "emitter", EmptySetFile());
        cEmitterController controller(nullptr);
        // No set exists yet when the shader is named, so the one built by SetEmitter can only get
        // it from the controller.
        controller.SetShader("glow");
        controller.SetEmitter("sparkle");
        ASSERT_NE(controller.GetEmitter(), nullptr);
        EXPECT_NE(controller.GetEmitter()->GetShaderEffect(), nullptr);
        controller.SetShader("");
        EXPECT_EQ(controller.GetEmitter()->GetShaderEffect(), nullptr);
    }
    // The other tests of this program run without effects.
    g_shaderSupported = false;
    RegisterFakeShaderResource();
}

TEST_F(ParticleDrawTest, BurstsFromAPictureModelStartOnItsOutlineOrInsideIt)
{
    graphics_test::cModelFiles files;
    // A flat square from -1 to 1 on both axes, so its outline is where the larger of |x| and |y|
    // is 1.
    files.Add("square", model_writer::FlatPicture(-1, -1, 2, 2, ""));
    cModelInstance shape{cModelRef("square")};
    ASSERT_NE(shape.GetModel(), nullptr);
    sParticleSystemDef d;
    d.count = 50;
    d.period = 0.5F;
    d.windowLength = 10.0F;
    d.lifetimeBase = 100.0F;
    d.sizeBase = 1.0F;
    d.animations = {{"burst", 10.0F, true}};
    for (const bool surface : {true, false}) {
        SCOPED_TRACE(surface ? "surface" : "inside");
        cParticleSystem system(&d);
        cMatrix at;
        at.MakeTranslation(10.0F, 20.0F, 0.5F);
        system.SetTransform(at);
        system.emissionShape = &shape;
        system.surface = surface;
        system.Play("burst");
        system.Update(0.5F);
        ASSERT_EQ(system.GetParticles().size(), 50U);
        bool someInside = false;
        for (const auto& particle : system.GetParticles()) {
            // Taking off the system's translation brings the spawn point back into the square's
            // own coordinates.
            const cVector3d p = particle->spawnPosition - cVector3d(10.0F, 20.0F, 0.5F);
            // The larger coordinate tells how far out a point lies: (1, 0.3) gives 1 and is on the
            // outline, (0.5, 0.2) gives 0.5 and is inside.
            const float edge = std::max(std::fabs(p.x), std::fabs(p.y));
            EXPECT_NEAR(p.z, 0.0F, 1e-5);
            EXPECT_LE(edge, 1.0F + 1e-4F);
            if (surface) {
                EXPECT_NEAR(edge, 1.0F, 1e-4) << p.x << ", " << p.y;
            }
            someInside = someInside || edge < 0.9F;
        }
        // Without surface, at least one of the 50 points must lie well inside; with it, none may.
        // This catches an inside mode that only uses the outline.
        EXPECT_EQ(someInside, !surface);
    }
}

} // namespace
