// Shader effects, shader resources and post effects: pass sequences, the light techniques, the post-effect
// quads, and the sample's effects drawn on the headless driver.

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/model_instance.h"
#include "engine/graphics/post_effect.h"
#include "engine/graphics/shader_resource.h"
#include "engine/graphics/skeletal_animator.h"
#include "engine/platform/image.h"
#include "graphics_fixture.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace graphics_test;

// Compiles short effect texts and the sample's effects, draws with them on the headless driver,
// and reads back pixels, parameters or the log. Effect texts are registered as fx resources
// through Add, after which a test steps the passes itself, names the effect in a cPostEffect chain
// or binds it to a model. Chain tests draw their picture after Begin and switch to the screen
// projection before Render or RenderFade. Lights and shader support are global, so TearDown resets
// them for the tests that follow.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Reads in binary, so the compiler gets the file's exact bytes.
std::string SampleText(const std::string& name)
{
    std::ifstream file(std::string(QD7_SOURCE_DIR) + "/sample/data/" + name + ".fx", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Put in front of each text that Effect builds. No function here uses the light arrays; they are
// declared so that a test can read back what the effect was given.
const char* const kHead = R"(float4x4 g_mWorldViewProj;
float4 g_cColor = {1, 1, 1, 1};
float4 g_vLightPos[4];
float4 g_vLightColor[4];
texture g_Texture0;
sampler2D s0 = sampler_state { Texture = <g_Texture0>; AddressU = Clamp; AddressV = Clamp; };
struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VS_OUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    return o;
}
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(s0, uv) * g_cColor; }
float4 PSInvert(float2 uv : TEXCOORD0) : COLOR0 { return float4(1.0 - tex2D(s0, uv).rgb, 1.0); }
)";

// Techniques of one pass each (or of passes passes), named as listed.
std::string Effect(const std::vector<std::string>& techniques, int passes = 1, const std::string& annotation = "",
                   const char* pixel = "PS")
{
    std::string text = kHead;
    // The order of the list fixes the technique indices: the first name becomes technique 0, which
    // the tests expect as the default.
    for (const std::string& name : techniques) {
        text += "technique " + name + " {\n";
        for (int p = 0; p < passes; ++p) {
            // Only pass P0 gets the annotation, so later passes show what happens without one.
            // Depth test and culling are off, so neither depth nor winding can hide a quad.
            text += "pass P" + std::to_string(p) + (p == 0 ? annotation : "") +
                    " { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 " + pixel +
                    "(); ZEnable = false; CullMode = None; }\n";
        }
        text += "}\n";
    }
    return text;
}

// Turns real shaders on for each test and off again afterwards, and holds the effects that a test
// adds.
class ShaderEffectTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Runs after the base SetUp and before any effect is added, since the tests need
        // g_shaderSupported to be true.
        Graphics().InitShaders(0x200, 0x200);
        ASSERT_TRUE(g_shaderSupported);
    }
    void TearDown() override
    {
        // Some tests set the light count directly, without a cLight, so it has to be cleared here
        // along with the lights in the graphics state.
        g_lightsOn = 0;
        gpu::EditState(gpu::kStateAll).lightOn = {};
        Graphics().EnableLighting(false);
        // Deletes the registered resources before the fake shader resource is registered and the
        // base TearDown runs.
        m_files.reset();
        // The other tests of this program run without effects.
        g_shaderSupported = false;
        RegisterFakeShaderResource();
        GraphicsTest::TearDown();
    }

    // Returns null when the text does not compile, although the resource itself still loads. The
    // effect belongs to the resource, which m_held keeps referenced, so the caller must not delete
    // it.
    cShaderEffect* Add(const std::string& name, const std::string& text)
    {
        m_files->AddFile(name, "fx", Bytes(text));
        m_held.emplace_back(name);
        return m_held.back() ? m_held.back()->GetEffect() : nullptr;
    }

    // The logical screen with y up, as the post-effect object draws its quads.
    static void UseScreenProjection()
    {
        cMatrix m;
        // Maps x from 0..1024 and y from 0..768 to -1..1: x 512 gives 512 * 2 / 1024 - 1 = 0.
        m._11 = 2.0F / 1024.0F;
        m._22 = 2.0F / 768.0F;
        m._41 = -1.0F;
        m._42 = -1.0F;
        g_transforms.projection = m;
        // With an identity view the product equals the projection, and both have to be set to
        // agree.
        g_transforms.viewProjection = m;
        g_transforms.view = cMatrix();
        Graphics().SetWorldMatrix(cMatrix());
    }

    // Held by pointer so that TearDown can delete the files before the fixture itself is
    // destroyed.
    std::unique_ptr<cModelFiles> m_files = std::make_unique<cModelFiles>();
    std::vector<cResourcePtr<cShaderResource>> m_held;
};

TEST_F(ShaderEffectTest, AnEffectOfThreePassesLetsThreeDrawsThroughAndEndsItself)
{
    cShaderEffect* effect = Add("three", Effect({"T"}, 3));
    ASSERT_NE(effect, nullptr);
    // The second round shows that the effect starts again from its first pass after ending itself.
    for (int round = 0; round < 2; ++round) {
        int draws = 0;
        // The call that returns false is the one that ends the sequence, so the loop must run
        // until then and not stop after the third draw.
        while (effect->NextPass()) {
            DrawQuad(0, 0, 8, 8);
            ++draws;
        }
        EXPECT_EQ(draws, 3);
        EXPECT_FALSE(effect->GetGpuEffect()->InSequence());
    }
}

TEST_F(ShaderEffectTest, LightTechniquesFollowTheLightsThatAreOn)
{
    // Steps through all passes without drawing, which is enough for the effect to choose its
    // technique and set its parameters.
    auto run = [](cShaderEffect* effect) {
        while (effect->NextPass()) {
        }
        return effect->GetTechniqueSetLast();
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // Light i has x = i + 1, and each position takes four floats, so the fourth light's x of 4
        // appears at index 12.
        g_lightPositions[i] = {static_cast<float>(i + 1), 0, 0, 1};
        g_lightColors[i] = sColor{0.5F, 0.5F, 0.5F, 1};
    }
    // This effect stops at RenderLight1, so with two lights on it must fall back to the one-light
    // technique.
    cShaderEffect* two = Add("two", Effect({"Default", "RenderNoLight", "RenderLight1"}));
    cShaderEffect* all = Add(
        "all", Effect({"Default", "RenderNoLight", "RenderLight1", "RenderLight2", "RenderLight3", "RenderLight4"}));
    cShaderEffect* none = Add("none", Effect({"Default", "Other"}));
    ASSERT_TRUE(two && all && none);

    // Lighting off: the default technique even though RenderNoLight exists.
    g_lightsOn = 2;
    EXPECT_EQ(run(two), 0);

    // Lights that are on count only once lighting itself is enabled; the check before this line
    // ran with the same two lights.
    Graphics().EnableLighting(true);
    EXPECT_EQ(run(two), two->GetLightTechnique(1));
    gpu::cGpuEffect* gpuTwo = two->GetGpuEffect();
    std::vector<float> positions = gpuTwo->Values(gpuTwo->FindParameter("g_vLightPos"));
    EXPECT_EQ(positions[0], 1.0F);
    EXPECT_EQ(positions[4], 0.0F); // one entry only

    g_lightsOn = 4;
    EXPECT_EQ(run(all), all->GetLightTechnique(4));
    gpu::cGpuEffect* gpuAll = all->GetGpuEffect();
    positions = gpuAll->Values(gpuAll->FindParameter("g_vLightPos"));
    EXPECT_EQ(positions[12], 4.0F);
    EXPECT_EQ(run(none), 0); // none of the five: the chosen technique stays
}

TEST_F(ShaderEffectTest, BlurAndGlowChainBuildsItsQuadsFromThePassScales)
{
    ASSERT_TRUE(Add("blur", Effect({"T"}, 2, " < float fScaleX = 0.5; float fScaleY = 0.5; >")));
    ASSERT_TRUE(Add("glow", Effect({"T"})));
    cPostEffect post;
    // The middle name has no resource; it is skipped, and the effects around it still form a chain
    // of two.
    post.SetEffects("blur,nothing,glow");
    EXPECT_EQ(post.GetChainLength(), 2U);
    const std::vector<cPostEffect::sQuadVertex>& q = post.GetQuads();
    ASSERT_EQ(q.size(), 16U); // 3 passes and the full-screen quad
    // Corners run from bottom left over top left and top right to bottom right. With y up, v is 1
    // at the bottom, and the half-pixel shift is -0.5 in x and +0.5 in y.
    auto expect = [&](std::size_t quad, float x1, float y1, float u1, float v0) {
        SCOPED_TRACE(quad);
        const cPostEffect::sQuadVertex* v = &q[quad * 4];
        EXPECT_FLOAT_EQ(v[0].x, -0.5F);
        EXPECT_FLOAT_EQ(v[0].y, 0.5F);
        EXPECT_FLOAT_EQ(v[0].v, 1.0F);
        EXPECT_FLOAT_EQ(v[2].x, x1);
        EXPECT_FLOAT_EQ(v[2].y, y1);
        EXPECT_FLOAT_EQ(v[2].u, u1);
        EXPECT_FLOAT_EQ(v[2].v, v0);
        EXPECT_FLOAT_EQ(v[1].v, v0);
        EXPECT_FLOAT_EQ(v[3].u, u1);
    };
    // Half of 1024 x 768 less and plus the half pixel gives 511.5 and 384.5. The first pass reads
    // the whole picture; the next two read only the half that was filled. Neither has an
    // annotation, so the scale carries over, even into the next effect.
    expect(0, 511.5F, 384.5F, 1.0F, 0.0F);
    expect(1, 511.5F, 384.5F, 0.5F, 0.5F);
    expect(2, 511.5F, 384.5F, 0.5F, 0.5F);
    expect(3, 1023.5F, 768.5F, 1.0F, 0.0F);
}

TEST_F(ShaderEffectTest, RenderFadeShowsThePictureAtZeroAndTheChainAtOne)
{
    ASSERT_TRUE(Add("pe_default", SampleText("pe_default")));
    ASSERT_TRUE(Add("invert", Effect({"T"}, 1, "", "PSInvert")));
    cPostEffect post;
    post.SetEffects("invert");
    for (float fade : {0.0F, 1.0F}) {
        SCOPED_TRACE(fade);
        Graphics().ClearScreen(0xFF000000);
        // From here until RenderFade, drawing goes to a render target, so the red clear below does
        // not touch the black screen.
        post.Begin();
        UsePixelProjection(kSize, kSize);
        Graphics().ClearScreen(0xFFFF0000);
        // The quads are in 1024 x 768 units, so the pixel projection used for the picture has to
        // be replaced first.
        UseScreenProjection();
        post.RenderFade(fade);
        // The targets pushed by Begin and the passes must all be popped again.
        EXPECT_EQ(Graphics().RenderTargetTop(), -1);
        // The picture is red, so the inverted one is cyan. Alpha is masked out of the comparison.
        std::uint32_t expected = fade == 0.0F ? 0xFF0000U : 0x00FFFFU;
        EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, expected);
        EXPECT_EQ(Pixel(kSize - 2, kSize - 2) & 0xFFFFFF, expected);
    }
}

TEST_F(ShaderEffectTest, TheSampleBlurSpreadsAOnePixelLine)
{
    cShaderEffect* blur = Add("pe_blur", SampleText("pe_blur"));
    ASSERT_TRUE(blur);
    // One texel of the square target, so that the blur samples neighbouring pixels.
    blur->GetParameter("g_vTexel").SetVector({1.0F / kSize, 1.0F / kSize, 0, 0});
    cPostEffect post;
    post.SetEffects("pe_blur");
    Graphics().ClearScreen(0xFF000000);
    post.Begin();
    UsePixelProjection(kSize, kSize);
    Graphics().ClearScreen(0xFF000000);
    DrawQuad(32, 0, 33, kSize); // one white column
    UseScreenProjection();
    post.Render();
    // The line is white, so any one channel will do; this takes the lowest. The line must lose
    // brightness to its neighbour, while a column 22 pixels away stays black.
    std::uint32_t line = Pixel(32, 32) & 0xFF;
    std::uint32_t beside = Pixel(31, 32) & 0xFF;
    EXPECT_GT(beside, 0U);
    EXPECT_LT(line, 0xFFU);
    EXPECT_EQ(Pixel(10, 32) & 0xFF, 0U);
}

TEST_F(ShaderEffectTest, ABrokenEffectLogsItsTextAndDrawsNothing)
{
    testing::internal::CaptureStderr();
    cShaderEffect* effect = Add("broken", "float4 VS() : POSITION { return missingName; }\n"
                                          "technique T { pass { VertexShader = compile vs_2_0 VS(); "
                                          "PixelShader = compile ps_2_0 VS(); } }\n");
    // Ends the capture before the next one starts, as only one can be active at a time.
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(effect, nullptr);
    EXPECT_NE(log.find("missingName"), std::string::npos) << log;
    // Nesting that would overflow the compiler's stack takes the same way, before the compiler sees it.
    testing::internal::CaptureStderr();
    // 5000 open brackets must be refused by a depth check that logs its own message; the compiler
    // would run out of stack on them.
    EXPECT_EQ(Add("nested", "float4 VS() : POSITION { return " + std::string(5000, '(') + "1" + std::string(5000, ')') +
                                "; }\ntechnique T { pass { VertexShader = compile vs_2_0 VS(); "
                                "PixelShader = compile ps_2_0 VS(); } }\n"),
              nullptr);
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m_held.back()); // the resource loaded, without an effect
    EXPECT_NE(log.find("nested deeper than"), std::string::npos) << log;
    // The chain skips it, so nothing draws and no render target is pushed.
    cPostEffect post;
    post.SetEffects("broken");
    EXPECT_EQ(post.GetChainLength(), 0U);
    // Both calls must be harmless on an empty chain.
    post.Begin();
    post.RenderFade(0.5F);
    EXPECT_EQ(Graphics().RenderTargetTop(), -1);
    // A model with that shader draws through fixed function.
    m_files->AddFile("leafy", "png", std::vector<std::uint8_t>{});
    m_files->Add("picture", model_writer::FlatPicture(0, 0, kSize, kSize, ""));
    cModelInstance instance{cModelRef("picture")};
    // Binding a shader without an effect must leave the effect pointer null.
    instance.SetShader("broken");
    EXPECT_EQ(instance.GetShaderEffect(), nullptr);
}

// Adds a white texture and a camera in which one unit is one pixel, so a test can work out which
// pixels a model covers.
class ModelEffectTest : public ShaderEffectTest
{
protected:
    void SetUp() override
    {
        ShaderEffectTest::SetUp();
        platform::image::sImage image;
        image.width = image.height = 4;
        // All white, so the texture leaves the draw colour and the light unchanged in the result.
        image.pixels.assign(16, 0xFFFFFFFF);
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(platform::image::WritePng(image, png));
        m_files->AddFile("white", "png", png);
        m_camera.SetOrtho(0, 0, kSize, kSize, 1, 2000);
        cMatrix placement;
        // Places the picture's plane at z 0 a thousand units ahead, well between the near plane at
        // 1 and the far plane at 2000.
        placement.MakeTranslation(0, 0, -1000);
        m_camera.SetWorldMatrix(placement);
    }
    cCamera m_camera;
};

TEST_F(ModelEffectTest, ALitModelDrawsThroughTheLightTechniqueOfTheLightsOn)
{
    ASSERT_TRUE(Add("lit", SampleText("lit")));
    // Covers only the left half, so a pixel on the right shows that nothing is drawn outside the
    // model.
    m_files->Add("picture", model_writer::FlatPicture(0, 0, kSize / 2, kSize, "white.png"));
    cModelInstance instance{cModelRef("picture")};
    instance.SetShader("lit");
    ASSERT_NE(instance.GetShaderEffect(), nullptr);
    Graphics().ClearScreen(0xFF000000);
    m_camera.Apply();
    sColor green{0, 1, 0, 1};
    instance.Draw(green);
    EXPECT_EQ(Pixel(10, 32), 0xFF00FF00U); // lighting off: the default technique, unlit
    EXPECT_EQ(Pixel(50, 32), 0xFF000000U);

    // One red light in front: RenderLight1 adds it to the ambient 0.2.
    cLight light;
    light.SetType(0);
    light.SetDiffuse(sColor{1, 0, 0, 1});
    cMatrix at;
    at.MakeTranslation(16, 32, -500);
    light.SetTransform(at);
    // The light is placed and coloured before it is switched on; lighting as a whole is enabled
    // separately on the next line.
    light.Enable();
    Graphics().EnableLighting(true);
    Graphics().ClearScreen(0xFF000000);
    instance.Draw(sColor{1, 1, 1, 1});
    std::uint32_t lit = Pixel(16, 32);
    EXPECT_GT((lit >> 16) & 0xFF, 0xF0U);
    // Green gets no share of the red light, so only the ambient part is left: 0.2 * 255 = 51.
    EXPECT_NEAR(static_cast<int>((lit >> 8) & 0xFF), 51, 2);
    EXPECT_EQ(instance.GetShaderEffect()->GetTechniqueSetLast(), instance.GetShaderEffect()->GetLightTechnique(1));
    // Switches the light off while the object still exists, so that no global light state outlives
    // it.
    light.Disable();
}

TEST_F(ModelEffectTest, ASkinnedModelHandsItsBonesToTheEffectAndDrawsFromTheModelBuffer)
{
    ASSERT_TRUE(Add("skinned", SampleText("skinned")));
    m_files->Add("strip", model_writer::SkinnedStrip(3));
    cModelInstance instance{cModelRef("strip")};
    instance.SetShader("skinned");
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    // Binding the shader does not change the buffer yet: until the first draw the instance still
    // uses its own dynamic copy.
    ASSERT_EQ(instance.GetVertexBuffer(), instance.GetDynamicCopy());
    m_camera.Apply();
    instance.Draw(sColor{1, 1, 1, 1});
    // The effect moves the vertices itself, so the draw switches to the model's unmoved buffer.
    // Staying on the copy could apply the bones twice.
    EXPECT_EQ(instance.GetVertexBuffer(), &instance.GetModel()->m_vertexBuffer);
    gpu::cGpuEffect* effect = instance.GetShaderEffect()->GetGpuEffect();
    std::vector<float> bones = effect->Values(effect->FindParameter("g_Bones"));
    // The effect's array has room for 26 matrices of 16 floats, while the strip fills only three.
    ASSERT_EQ(bones.size(), 26U * 16U);
    const std::vector<cMatrix>& matrices = animator->GetBoneMatrices();
    ASSERT_EQ(matrices.size(), 3U);
    // Matrices lie row by row: the third starts at float 32, and its _41 is 12 further on, at 44.
    EXPECT_EQ(bones[16 * 2 + 12], matrices[2]._41);
    EXPECT_EQ(bones[16 * 2 + 0], matrices[2]._11);
}

} // namespace

namespace {

TEST_F(ModelEffectTest, AClippedEffectDrawIsCutAtTheClipBox)
{
    ASSERT_TRUE(Add("lit", SampleText("lit")));
    // The picture covers the full width, so black on the right can only come from the clip box.
    m_files->Add("picture", model_writer::FlatPicture(0, 0, kSize, kSize, "white.png"));
    cModelInstance instance{cModelRef("picture")};
    instance.SetShader("lit");
    ASSERT_NE(instance.GetShaderEffect(), nullptr);
    Graphics().ClearScreen(0xFF000000);
    m_camera.Apply();
    // Cuts at half the width; the wide z range keeps depth from clipping anything.
    Graphics().SetClipRect(true,
                           cAxisAlignedBox::FromPoints(cVector3d(0, 0, -5000), cVector3d(kSize / 2, kSize, 5000)));
    instance.Draw(sColor{0, 1, 0, 1});
    // Turned off again at once, since the clip box would otherwise stay set for later draws.
    Graphics().SetClipRect(false, cAxisAlignedBox());
    EXPECT_EQ(Pixel(10, 32), 0xFF00FF00U);
    // Two pixels on either side of the cut, so the result does not depend on how the edge pixel is
    // rounded.
    EXPECT_EQ(Pixel(kSize / 2 - 2, 32), 0xFF00FF00U);
    EXPECT_EQ(Pixel(kSize / 2 + 2, 32), 0xFF000000U);
    EXPECT_EQ(Pixel(50, 32), 0xFF000000U);
}

} // namespace

namespace {

TEST_F(ShaderEffectTest, ALightTechniqueWithMorePassesThanTheQuadsStaysInsideTheQuadBuffer)
{
    // The quads follow the default technique's one pass; with a light on, RenderLight1 runs twelve, past the
    // 40 vertices the quad buffer starts with.
    std::string text = Effect({"Default"});
    // Appended by hand because Effect gives all its techniques the same number of passes.
    text += "technique RenderLight1 {\n";
    for (int p = 0; p < 12; ++p) {
        text += "pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }\n";
    }
    text += "}\n";
    cShaderEffect* effect = Add("lightchain", text);
    ASSERT_NE(effect, nullptr);
    cPostEffect post;
    post.SetEffects("lightchain");
    // Four vertices for the single pass and four for the full-screen quad. Twelve passes at four
    // each would need 48, more than the 40 available.
    ASSERT_EQ(post.GetQuads().size(), 8U);
    // The light comes on only after the quads are built, so the pass count at draw time differs
    // from the one they were built for.
    g_lightsOn = 1;
    Graphics().EnableLighting(true);
    post.Begin();
    UseScreenProjection();
    testing::internal::CaptureStderr();
    post.Render();
    std::string log = testing::internal::GetCapturedStderr();
    // Makes sure the twelve-pass technique really ran; otherwise the clean log below would prove
    // nothing.
    EXPECT_EQ(effect->GetTechniqueSetLast(), effect->GetLightTechnique(1));
    EXPECT_EQ(log.find("reaches vertex"), std::string::npos) << log;
    EXPECT_EQ(Graphics().RenderTargetTop(), -1);
}

} // namespace
