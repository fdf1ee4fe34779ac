// Effect files: the framework parser, the compiler's error text, and effect draws on the headless driver.

#include "engine/platform/gpu/effect.h"
#include "engine/platform/gpu/effect_compiler.h"
#include "gpu_fixture.h"

namespace gpu_test {
namespace {

const char* const kEffect = R"(// a test effect
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
float4x4 g_Bones[3] < string Hint = "bones"; >;
texture g_Texture0;
sampler2D s0 = sampler_state { Texture = <g_Texture0>; MinFilter = Point; MagFilter = Point; AddressU = Clamp; };
static const float kHalf = 0.5;

struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(pos, g_mWorldViewProj);
    o.uv = uv;
    return o;
}
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(s0, uv) * g_cColor; }
float4 PSHalf(float2 uv : TEXCOORD0) : COLOR0 { return float4(g_cColor.rgb, kHalf); }

technique Main < int Order = 1; >
{
    pass P0 < float fScaleX = 0.5; float fScaleY = .25; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        ZEnable = false;
        CullMode = None;
    }
    pass P1
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSHalf();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
technique Other { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PSHalf(); } }
)";

TEST(EffectParser, ReadsParametersSamplersTechniquesAndPasses)
{
    gpu::sEffectDescription d;
    std::string error;
    ASSERT_TRUE(gpu::ParseEffect(kEffect, d, error)) << error;
    ASSERT_EQ(d.parameters.size(), 5U);
    EXPECT_EQ(d.parameters[0].semantic, "WORLDVIEWPROJECTION");
    EXPECT_EQ(d.parameters[0].rows, 4);
    EXPECT_EQ(d.parameters[1].defaults, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(d.parameters[2].arraySize, 3);
    ASSERT_EQ(d.parameters[2].annotations.size(), 1U);
    EXPECT_EQ(d.parameters[2].annotations[0].value.text, "bones");
    EXPECT_EQ(d.parameters[3].kind, gpu::eEffectParamKind::Texture);
    EXPECT_EQ(d.parameters[4].kind, gpu::eEffectParamKind::Sampler);
    EXPECT_EQ(d.parameters[4].texture, "g_Texture0");
    EXPECT_EQ(d.parameters[4].sampler.addressU, gpu::eAddress::Clamp);

    ASSERT_EQ(d.techniques.size(), 2U);
    const gpu::sEffectTechnique& main = d.techniques[0];
    EXPECT_EQ(main.name, "Main");
    ASSERT_EQ(main.passes.size(), 2U);
    EXPECT_EQ(main.passes[0].vertexEntry, "VS");
    EXPECT_EQ(main.passes[1].pixelEntry, "PSHalf");
    ASSERT_EQ(main.passes[0].annotations.size(), 2U);
    EXPECT_FLOAT_EQ(main.passes[0].annotations[1].value.numbers.at(0), 0.25F);

    gpu::sRenderState state;
    gpu::ApplyPassStates(main.passes[1].states, state, nullptr);
    EXPECT_TRUE(state.blend);
    EXPECT_EQ(state.destBlend, gpu::eBlend::InvSrcAlpha);
    gpu::ApplyPassStates(main.passes[0].states, state, nullptr);
    EXPECT_FALSE(state.depthTest);
    EXPECT_EQ(state.cull, gpu::eCull::None);

    // The plain HLSL keeps functions and line numbers, and loses what only the framework knows.
    EXPECT_EQ(d.hlsl.find("technique"), std::string::npos);
    EXPECT_EQ(d.hlsl.find("sampler_state"), std::string::npos);
    EXPECT_NE(d.hlsl.find("static const float kHalf"), std::string::npos);
    EXPECT_EQ(std::count(d.hlsl.begin(), d.hlsl.end(), '\n'),
              std::count(kEffect, kEffect + std::strlen(kEffect), '\n'));
}

TEST(EffectParser, RefusesDamagedFilesWithTheirLine)
{
    const char* const kCases[] = {
        "float4 a",                                                      // no end
        "technique T { pass { VertexShader = } ",                        // unfinished pass
        "float4 a[99999];",                                              // huge array
        "float4 a[0];",                                                  // empty array
        "technique T { pass { VertexShader = compile vs_2_0 VS(1); } }", // entry point arguments
        "float4 f() { return 1; ",                                       // unbalanced
        "sampler2D s = sampler_state { Texture = <t>; ",                 // unfinished sampler
        "float4 a < float b = 1; ",                                      // unfinished annotations
        "float4 f(float a[2) { return 1; }",                             // closed by another kind
    };
    for (const char* text : kCases) {
        gpu::sEffectDescription d;
        std::string error;
        EXPECT_FALSE(gpu::ParseEffect(text, d, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Brackets that balance only in number crash the shader compiler's front end; they never reach it.
    const char* const kMismatched = "struct S {};\nS t(float[}}{}\ntechnique T { pass { VertexShader = compile "
                                    "vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }";
    std::string error;
    EXPECT_EQ(gpu::cGpuEffect::Create(kMismatched, error), nullptr);
    EXPECT_EQ(error, "line 2: '}' where ']' was expected");
}

TEST(EffectCompiler, GivesTheCompilerTextForBrokenShaders)
{
    ASSERT_TRUE(gpu::internal::EffectCompilerWorks());
    std::string errors;
    const char* const kBroken = "float4 VS(float4 p : POSITION) : POSITION { return undefinedThing * p; }\n"
                                "float4 PS() : COLOR0 { return 1; }\n"
                                "technique T { pass { VertexShader = compile vs_2_0 VS(); "
                                "PixelShader = compile ps_2_0 PS(); } }\n";
    EXPECT_EQ(gpu::cGpuEffect::Create(kBroken, errors), nullptr);
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
    EXPECT_EQ(gpu::cGpuEffect::Create("float4 x;", errors), nullptr); // no technique
    EXPECT_FALSE(errors.empty());
    // A parameter declared again with another type crashes the HLSL compiler's front end; it is refused first.
    for (const char* second : {"float4 g_a;\n", "float4x4 g_a : WORLD;\n"}) {
        const std::string twice = std::string("float4x4 g_a;\n") + second +
                                  "float4 VS(float4 p : POSITION) : POSITION { return p; }\n"
                                  "float4 PS() : COLOR0 { return 1; }\n"
                                  "technique T { pass { VertexShader = compile vs_2_0 VS(); "
                                  "PixelShader = compile ps_2_0 PS(); } }\n";
        EXPECT_EQ(gpu::cGpuEffect::Create(twice, errors), nullptr) << second;
        EXPECT_EQ(errors, "the parameter g_a is declared twice") << second;
    }
}

class GpuEffectTest : public GpuTest
{
protected:
    std::shared_ptr<gpu::cGpuEffect> Make(const char* text)
    {
        std::string errors;
        auto effect = gpu::cGpuEffect::Create(text, errors);
        EXPECT_TRUE(effect) << errors;
        if (effect) {
            effect->SetMatrix(effect->FindParameter("g_mWorldViewProj"), PixelProjection(kWidth, kHeight));
        }
        return effect;
    }

    // Runs every pass of the current technique over the quad; returns the draws made.
    int DrawThrough(gpu::cGpuEffect& effect, float x0, float y0, float x1, float y1)
    {
        std::uint32_t passes = 0;
        int draws = 0;
        if (!effect.Begin(passes)) {
            return 0;
        }
        for (std::uint32_t p = 0; effect.BeginPass(p); ++p) {
            DrawQuad(x0, y0, x1, y1);
            ++draws;
        }
        effect.End();
        return draws;
    }
};

TEST_F(GpuEffectTest, PassesDrawWithTheirParametersTexturesAndStatesAndEndRestoresTheDevice)
{
    auto effect = Make(kEffect);
    ASSERT_TRUE(effect);
    // Left half red, right half green: the texture comes out unmirrored.
    auto texture = gpu::cGpuTexture::Create(2, 1, gpu::eFormat::A8R8G8B8);
    std::uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    std::memcpy(texture->Lock(), texels, sizeof(texels));
    texture->Unlock();
    effect->SetTexture(effect->FindParameter("g_Texture0"), texture);
    effect->SetVector(effect->FindParameter("g_cColor"), {1, 1, 1, 1});

    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    auto other = SolidTexture(0xFF0000FF);
    gpu::SetTexture(0, other);
    gpu::sRenderState before = gpu::State();
    effect->SetTechnique(effect->FindTechnique("Main"));
    ASSERT_EQ(DrawThrough(*effect, 8, 8, 40, 24), 2);
    // Pass 0 drew the texture; pass 1 blended white at half over it (alpha blends the same way: 3/4).
    EXPECT_TRUE(NearColor(Pixel(10, 10), 0xBFFF7F7F, 2));
    EXPECT_TRUE(NearColor(Pixel(30, 20), 0xBF7FFF7F, 2));
    EXPECT_EQ(Pixel(50, 10), 0xFF000000U);
    EXPECT_TRUE(gpu::State() == before);
    EXPECT_EQ(gpu::Texture(0), other);

    // Fixed function draws as before once the sequence ended.
    DrawQuad(44, 40, 60, 60);
    EXPECT_EQ(Pixel(50, 50), 0xFF0000FFU);
}

TEST_F(GpuEffectTest, ClipPlanesInClipSpaceCutEffectDraws)
{
    auto effect = Make(kEffect);
    ASSERT_TRUE(effect);
    effect->SetTechnique(effect->FindTechnique("Other"));
    effect->SetVector(effect->FindParameter("g_cColor"), {1, 1, 1, 1});
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    // Keep clip x <= 0, the left half of the target.
    gpu::sRenderState& s = gpu::State();
    s.clipPlanes[0] = gpu::sPlane{-1, 0, 0, 0};
    s.clipPlaneMask = 1;
    s.clipPlanesInClipSpace = true;
    s.blend = false;
    ASSERT_EQ(DrawThrough(*effect, 0, 0, 64, 64), 1);
    EXPECT_TRUE(NearColor(Pixel(20, 30), 0x80FFFFFF));
    EXPECT_TRUE(NearColor(Pixel(31, 30), 0x80FFFFFF));
    EXPECT_EQ(Pixel(33, 30), 0xFF000000U);
}

TEST_F(GpuEffectTest, MatrixArraysAreCutToTheDeclaredSize)
{
    auto effect = Make(kEffect);
    ASSERT_TRUE(effect);
    int bones = effect->FindParameter("g_Bones");
    EXPECT_EQ(effect->ArraySize(bones), 3);
    std::vector<gpu::sMatrix> many(5);
    many[2].At(3, 0) = 7;
    many[4].At(3, 0) = 9;
    effect->SetMatrixArray(bones, many);
    std::vector<float> values = effect->Values(bones);
    ASSERT_EQ(values.size(), 48U);
    EXPECT_EQ(values[32 + 12], 7.0F);
    effect->SetMatrixArray(-1, many); // a missing parameter is ignored
}

} // namespace
} // namespace gpu_test
