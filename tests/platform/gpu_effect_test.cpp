// Effect files: the framework parser, the compiler's error text, and effect draws on the headless driver.

#include "engine/platform/gpu/effect.h"
#include "engine/platform/gpu/effect_compiler.h"
#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/report.h"
#include "gpu_fixture.h"

#include <algorithm>
#include <functional>

namespace gpu_test {
namespace {

// Feeds effect source text to the parser and to cGpuEffect::Create, checking what is accepted and
// the error text for what is refused. The parser and compiler tests work on strings without the
// device fixture. The tests on GpuTest go further: they compile an effect, set parameters by
// index, run its passes through Begin, BeginPass and End, and read pixels back. kEffect is the
// well-formed source several tests share, and the parser test pins its declaration order and
// counts. cReports gathers report lines in one static list, so it must be alive before the effect
// whose reports are wanted is created.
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
    // Five are g_mWorldViewProj, g_cColor, g_Bones, g_Texture0 and s0, indexed in declaration
    // order below. The static const kHalf does not count as a parameter; adding a global to
    // kEffect shifts these indices.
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
    // Annotation 1 is fScaleY, written as .25 in the source, so this also covers a number with no
    // digit before the point.
    EXPECT_FLOAT_EQ(main.passes[0].annotations[1].value.numbers.at(0), 0.25F);

    gpu::sRenderState state;
    // Pass 1 goes first onto a default state. Pass 0 is then applied over the same object, and
    // only the two states pass 0 names itself are checked after that.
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
    // Equal newline counts show that removed techniques and sampler blocks left their line breaks
    // behind, so a line number in the plain HLSL still points at the same line of the effect
    // source.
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
        "technique T { pass { Texture[2147483648] = <t>; } }",           // state index past an int
        "technique T { pass { Texture[1e30] = <t>; } }",
        "technique T { pass { Texture[-1] = <t>; } }",
        "float4 a[N];",                      // size from an unknown name
        "static int N = 4; float4 a[N];",    // a variable is no constant
        "float4 f(float a[2) { return 1; }", // closed by another kind
    };
    for (const char* text : kCases) {
        // A fresh description and error string for each text, so a message left by one case cannot
        // satisfy the check of the next.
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
    // On the second line of the text, the innermost bracket still open is the '[' after float, so
    // the first '}' is the mismatch reported. The line number counts from 1.
    EXPECT_EQ(error, "line 2: '}' where ']' was expected");
}

TEST(EffectParser, RefusesAnIncludeWithItsName)
{
    gpu::sEffectDescription d;
    std::string error;
    EXPECT_FALSE(gpu::ParseEffect("#include \"common.fxh\"\nfloat4 a;\n", d, error));
    // The message must carry the file name, so whoever reads it knows which include was refused.
    EXPECT_NE(error.find("common.fxh"), std::string::npos) << error;
}

// Nesting the compiler's front end would recurse through until its stack ran out is refused before it, however
// it is written; what real files nest is let through.
TEST(EffectParser, RefusesNestingPastTheCap)
{
    // Builds depth openers, a 1, then depth closers: nested("(", ")", 2) gives "((1))". The
    // brackets match, so nesting depth is the only thing wrong with the texts made from it.
    auto nested = [](const char* open, const char* close, int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) {
            s += open;
        }
        s += "1";
        for (int i = 0; i < depth; ++i) {
            s += close;
        }
        return s;
    };
    // Ends in the middle of an expression; kTechnique starts with the "; }" that closes it.
    // Whatever is placed between them becomes the right-hand factor of the return value.
    const std::string kFunction = "float4 VS(float4 p : POSITION) : POSITION { return p * ";
    const std::string kTechnique = "; }\nfloat4 PS() : COLOR0 { return 1; }\n"
                                   "technique T { pass { VertexShader = compile vs_2_0 VS(); "
                                   "PixelShader = compile ps_2_0 PS(); } }\n";
    // OPEN and CLOSE stand for ten parentheses each, so thirty uses nest 300 deep after expansion
    // although the function's own text shows hardly any. A depth count taken before macro
    // expansion would miss it.
    std::string macros = "#define OPEN ((((((((((\n#define CLOSE ))))))))))\nfloat4 VS(float4 p : POSITION) : "
                         "POSITION { return p * ";
    for (int i = 0; i < 30; ++i) {
        macros += "OPEN ";
    }
    macros += "1";
    for (int i = 0; i < 30; ++i) {
        macros += " CLOSE";
    }
    const std::string kRefused[] = {
        kFunction + nested("(", ")", 5000) + kTechnique, "void f() " + nested("{", "}", 5000) + "\n",
        "#if " + nested("(", ")", 100000) + "\nfloat4 a;\n#endif\n", // the preprocessor recurses too
        macros + kTechnique,                                         // nested only once expanded
    };
    for (const std::string& text : kRefused) {
        std::string errors;
        // Only the first 80 characters go into a failure message, since the longest of these texts
        // runs to over 200,000.
        EXPECT_EQ(gpu::cGpuEffect::Create(text, errors), nullptr) << text.substr(0, 80);
        EXPECT_NE(errors.find("nested deeper than"), std::string::npos) << errors;
    }
    std::string errors;
    // The other side of the cap: 200 parentheses must still compile, while the macro case at 300
    // must not. A changed cap has to stay between these two.
    EXPECT_NE(gpu::cGpuEffect::Create(kFunction + nested("(", ")", 200) + kTechnique, errors), nullptr) << errors;
}

TEST(EffectCompiler, GivesTheCompilerTextForBrokenShaders)
{
    // Stops here if the compiler itself does not work, because a null effect below would then say
    // nothing about the shader text.
    ASSERT_TRUE(gpu::internal::EffectCompilerWorks());
    std::string errors;
    const char* const kBroken = "float4 VS(float4 p : POSITION) : POSITION { return undefinedThing * p; }\n"
                                "float4 PS() : COLOR0 { return 1; }\n"
                                "technique T { pass { VertexShader = compile vs_2_0 VS(); "
                                "PixelShader = compile ps_2_0 PS(); } }\n";
    EXPECT_EQ(gpu::cGpuEffect::Create(kBroken, errors), nullptr);
    // The unknown identifier has to appear in the message, which shows that the compiler's own
    // text reaches the caller and not just a general failure.
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
    EXPECT_EQ(gpu::cGpuEffect::Create("float4 x;", errors), nullptr); // no technique
    EXPECT_FALSE(errors.empty());
    // A parameter declared again with another type crashes the HLSL compiler's front end; it is refused first.
    for (const char* second : {"float4 g_a;\n", "float4x4 g_a : WORLD;\n"}) {
        // The second spelling repeats the type float4x4 and adds only a semantic, so the refusal
        // must rest on the repeated name and not on a type difference alone.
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
    // Compiles the text and sets g_mWorldViewProj so that DrawQuad's pixel coordinates land on the
    // matching pixels. A failed compile is recorded with its errors but does not stop the test,
    // and null is returned, so callers assert the result before using it.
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
        // No sequence was opened when Begin fails, so End is not called, and the 0 returned fails
        // the caller's draw count.
        if (!effect.Begin(passes)) {
            return 0;
        }
        // BeginPass ends the loop by returning false for the first index past the last pass; the
        // count from Begin is not used. For Main, passes 0 and 1 draw and index 2 stops it, giving
        // 2.
        for (std::uint32_t p = 0; effect.BeginPass(p); ++p) {
            DrawQuad(x0, y0, x1, y1);
            ++draws;
        }
        // Has to run before the caller looks at the device state or draws without the effect,
        // since ending the sequence is what puts the state back.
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
    // The texture is a single row, so the two texels lie side by side and one copy fills it
    // without regard to a row pitch.
    std::memcpy(texture->Lock(), texels, sizeof(texels));
    texture->Unlock();
    effect->SetTexture(effect->FindParameter("g_Texture0"), texture);
    effect->SetVector(effect->FindParameter("g_cColor"), {1, 1, 1, 1});

    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    auto other = SolidTexture(0xFF0000FF);
    // Bound before the effect runs, and different from the effect's own texture, so the checks
    // after End can tell a restored stage 0 from one still holding g_Texture0.
    gpu::SetTexture(0, other);
    // A copy, not a reference: gpu::State() is compared with it after the draws, and a reference
    // would compare the state with itself.
    gpu::sRenderState before = gpu::State();
    effect->SetTechnique(effect->FindTechnique("Main"));
    ASSERT_EQ(DrawThrough(*effect, 8, 8, 40, 24), 2);
    // Pass 0 drew the texture; pass 1 blended white at half over it (alpha blends the same way: 3/4).
    EXPECT_TRUE(NearColor(Pixel(10, 10), 0xBFFF7F7F, 2));
    // The quad spans x 8 to 40, so the texture's halves meet at 24 and pixel 30 lies in the green
    // one. Blending white at half over green keeps green at 1 and lifts red and blue from 0 to
    // 0.5, about 0x7F.
    EXPECT_TRUE(NearColor(Pixel(30, 20), 0xBF7FFF7F, 2));
    EXPECT_EQ(Pixel(50, 10), 0xFF000000U);
    EXPECT_TRUE(gpu::State() == before);
    EXPECT_EQ(gpu::Texture(0), other);

    // Fixed function draws as before once the sequence ended.
    DrawQuad(44, 40, 60, 60);
    // Solid blue times DrawQuad's default white vertex colour: the texture bound before the effect
    // is in use again, and no effect shader is.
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
    // A point is kept where the plane's dot product is not negative; here that is -x, so x <= 0
    // stays.
    s.clipPlanes[0] = gpu::sPlane{-1, 0, 0, 0};
    s.clipPlaneMask = 1;
    // Makes the plane apply to clip coordinates, where x runs from -1 to 1 across the target. That
    // is why a plane through 0 cuts at the middle column.
    s.clipPlanesInClipSpace = true;
    // PSHalf outputs white with alpha 0.5. With blending off that is stored as it is, so the kept
    // pixels read 0x80FFFFFF, not a mix with the clear colour.
    s.blend = false;
    ASSERT_EQ(DrawThrough(*effect, 0, 0, 64, 64), 1);
    EXPECT_TRUE(NearColor(Pixel(20, 30), 0x80FFFFFF));
    EXPECT_TRUE(NearColor(Pixel(31, 30), 0x80FFFFFF));
    // PixelProjection maps x to x / 32 - 1: pixel 31 gives -1/32 and is kept, pixel 33 gives 1/32
    // and is cut. Column 32 falls exactly on the plane and is left unchecked.
    EXPECT_EQ(Pixel(33, 30), 0xFF000000U);
}

TEST_F(GpuEffectTest, MatrixArraysAreCutToTheDeclaredSize)
{
    auto effect = Make(kEffect);
    ASSERT_TRUE(effect);
    int bones = effect->FindParameter("g_Bones");
    EXPECT_EQ(effect->ArraySize(bones), 3);
    std::vector<gpu::sMatrix> many(5);
    // Marks one matrix inside the declared size of 3 and, below, one past it, so both the kept and
    // the dropped part are covered.
    many[2].At(3, 0) = 7;
    many[4].At(3, 0) = 9;
    effect->SetMatrixArray(bones, many);
    std::vector<float> values = effect->Values(bones);
    // Three matrices of 16 floats make 48; the fourth and fifth are dropped.
    ASSERT_EQ(values.size(), 48U);
    // Matrix 2 starts at 2 * 16 = 32, and row 3, column 0 is 3 * 4 = 12 floats into it, so values
    // are stored row by row.
    EXPECT_EQ(values[32 + 12], 7.0F);
    effect->SetMatrixArray(-1, many); // a missing parameter is ignored
}

// The layer's report lines while it lives.
class cReports
{
public:
    // The list is static and outlives each object, so it is emptied first; otherwise lines from an
    // earlier case would be counted. Only one object may live at a time: a second would clear the
    // first one's lines and, on destruction, remove the sink for both.
    cReports()
    {
        Lines().clear();
        gpu::SetReportSink([](gpu::eReportLevel, const char* text) { Lines().emplace_back(text); });
    }
    ~cReports() { gpu::SetReportSink(nullptr); }
    cReports(const cReports&) = delete;
    cReports& operator=(const cReports&) = delete;
    // The sink lambda captures nothing, so it needs a list it can reach without an object.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }
    // Counts lines that contain the text, not occurrences. The search is case-sensitive, which the
    // FillMode case below relies on.
    int Count(const std::string& part) const
    {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
};

// Sources built from this already have the matrix, the colour, VS and PS, so a case must not
// declare those names again.
const char* const kShaders = R"(float4x4 g_mWorldViewProj;
float4 g_cColor = {1, 1, 1, 1};
float4 VS(float4 pos : POSITION) : POSITION { return mul(pos, g_mWorldViewProj); }
float4 PS() : COLOR0 { return g_cColor; }
)";
const char* const kShaderPass = "VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS();";

// Puts the shared shaders before the text and swaps each SHADERS for the two compile lines. The 7
// is the length of that word. The search resumes where the replacement begins, which still ends
// because kShaderPass does not contain SHADERS in capitals.
std::string WithShaders(const std::string& text)
{
    std::string s = kShaders + text;
    std::size_t at = 0;
    while ((at = s.find("SHADERS", at)) != std::string::npos) {
        s.replace(at, 7, kShaderPass);
    }
    return s;
}

// Effect files written as the era's real ones are, each with what it must give.
TEST_F(GpuEffectTest, EffectFilesOfTheEraParseCompileAndDraw)
{
    struct sCase
    {
        const char* name;
        std::string text;
        std::function<void(gpu::cGpuEffect&, const cReports&)> check;
    };
    // Applies the first pass of the first technique to a default state, so a value that differs
    // from the default must come from the pass. The at() calls throw if there is no technique or
    // pass.
    auto firstPassState = [](gpu::cGpuEffect& effect) {
        gpu::sRenderState state;
        gpu::ApplyPassStates(effect.Description().techniques.at(0).passes.at(0).states, state, nullptr);
        return state;
    };
    const sCase kCases[] = {
        {"constant-sized array",
         WithShaders("static const int kBones = 4;\nfloat4x4 g_Bones[kBones];\n"
                     "float4 VSBones(float4 p : POSITION) : POSITION { return mul(p, g_Bones[kBones - 1]); }\n"
                     "technique T { pass { VertexShader = compile vs_2_0 VSBones(); "
                     "PixelShader = compile ps_2_0 PS(); } }\n"),
         [](gpu::cGpuEffect& effect, const cReports&) {
             int bones = effect.FindParameter("g_Bones");
             EXPECT_EQ(effect.ArraySize(bones), 4);
             // kBones is 4, so four matrices of 16 floats: 64 values.
             EXPECT_EQ(effect.Values(bones).size(), 64U);
         }},
        {"#define size",
         WithShaders("#define MAX_BONES 3\nfloat4x4 g_Bones[MAX_BONES];\ntechnique T { pass { SHADERS } }\n"),
         [](gpu::cGpuEffect& effect, const cReports&) {
             EXPECT_EQ(effect.ArraySize(effect.FindParameter("g_Bones")), 3);
         }},
        {"technique in a false #ifdef",
         WithShaders("#ifdef NOT_DEFINED\ntechnique Hidden { pass { SHADERS } }\n#else\n"
                     "technique Shown { pass { SHADERS } }\n#endif\n#if 0\ntechnique Gone { pass { } }\n#endif\n"),
         [](gpu::cGpuEffect& effect, const cReports&) {
             EXPECT_EQ(effect.FindTechnique("Hidden"), -1);
             EXPECT_EQ(effect.FindTechnique("Gone"), -1);
             // No technique was set, so this checks the default choice: the first one that
             // survived the preprocessor.
             EXPECT_EQ(effect.Technique(), effect.FindTechnique("Shown"));
             EXPECT_EQ(effect.Description().techniques.size(), 1U);
         }},
        {"alpha test Greater 128",
         WithShaders("technique T { pass { SHADERS AlphaTestEnable = true; AlphaFunc = Greater; AlphaRef = 128; "
                     "ZEnable = false; } }\n"),
         [this](gpu::cGpuEffect& effect, const cReports&) {
             // The reference 128 is on a 0 to 255 scale: alpha 0.25 is about 64 and fails Greater,
             // 0.75 is about 191 and passes.
             const struct
             {
                 float alpha;
                 bool drawn;
             } kAlphas[] = {{0.25F, false}, {0.75F, true}};
             for (const auto& a : kAlphas) {
                 gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
                 effect.SetVector(effect.FindParameter("g_cColor"), {0, 1, 0, a.alpha});
                 ASSERT_EQ(DrawThrough(effect, 8, 8, 24, 24), 1);
                 // Alpha is masked off because only the colour tells the outcome: green if the
                 // quad was drawn, the black of the clear if it was discarded.
                 EXPECT_EQ(Pixel(16, 16) & 0x00FFFFFFU, a.drawn ? 0x0000FF00U : 0U) << a.alpha;
             }
             // The test is the pass's alone: the device's own state is back as it was.
             EXPECT_FALSE(gpu::State().alphaTest);
         }},
        {"parenthesised texture",
         WithShaders("texture g_Texture0;\nsampler2D s0 = sampler_state { Texture = (g_Texture0); AddressU = 3; "
                     "MinFilter = 2; };\ntechnique T { pass { SHADERS } }\n"),
         [](gpu::cGpuEffect& effect, const cReports&) {
             const gpu::sEffectParameter& sampler =
                 effect.Description().parameters.at(static_cast<std::size_t>(effect.FindParameter("s0")));
             EXPECT_EQ(sampler.texture, "g_Texture0");
             // The file gives 3 for the address mode and 2 for the filter; plain numbers are read
             // as the Direct3D 9 enumeration values, here clamp and linear.
             EXPECT_EQ(sampler.sampler.addressU, gpu::eAddress::Clamp);
             EXPECT_EQ(sampler.sampler.minFilter, gpu::eFilter::Linear);
         }},
        {"numeric cull and blend",
         WithShaders("technique T { pass { SHADERS CullMode = 1; AlphaBlendEnable = 1; SrcBlend = 5; DestBlend = 6; "
                     "BlendOp = 2; ZFunc = 5; AlphaTestEnable = 1; AlphaFunc = 7; AlphaRef = 0x40; } }\n"),
         [&](gpu::cGpuEffect& effect, const cReports&) {
             // The numbers in the pass are Direct3D 9 enumeration values, each checked against its
             // named counterpart: SrcBlend 5 is SrcAlpha, DestBlend 6 is InvSrcAlpha, ZFunc 5 is
             // Greater and AlphaFunc 7 is GreaterEqual. AlphaRef also shows that hexadecimal is
             // accepted.
             gpu::sRenderState state = firstPassState(effect);
             EXPECT_EQ(state.cull, gpu::eCull::None);
             EXPECT_TRUE(state.blend);
             EXPECT_EQ(state.srcBlend, gpu::eBlend::SrcAlpha);
             EXPECT_EQ(state.destBlend, gpu::eBlend::InvSrcAlpha);
             EXPECT_EQ(state.blendOp, gpu::eBlendOp::Subtract);
             EXPECT_EQ(state.depthFunc, gpu::eCompare::Greater);
             EXPECT_TRUE(state.alphaTest);
             EXPECT_EQ(state.alphaFunc, gpu::eCompare::GreaterEqual);
             EXPECT_EQ(state.alphaRef, 0x40);
         }},
        {"fixed-function and shader techniques",
         WithShaders("technique Fixed { pass { Lighting = false; } }\n"
                     "technique VertexOnly { pass P0 { VertexShader = compile vs_2_0 VS(); } }\n"
                     "technique Shader { pass { SHADERS } }\n"),
         [](gpu::cGpuEffect& effect, const cReports& reports) {
             // Fixed has no shaders and VertexOnly has no pixel shader; both are dropped with a
             // report, yet the effect is still created because Shader remains. Shader is last in
             // the file but becomes the current technique.
             EXPECT_EQ(effect.FindTechnique("Fixed"), -1);
             EXPECT_EQ(effect.FindTechnique("VertexOnly"), -1);
             EXPECT_EQ(effect.Technique(), effect.FindTechnique("Shader"));
             EXPECT_EQ(effect.PassCount(effect.Technique()), 1U);
             EXPECT_EQ(reports.Count("technique Fixed is left out"), 1);
             EXPECT_EQ(reports.Count("technique VertexOnly is left out"), 1);
         }},
        {"unknown pass states",
         WithShaders("technique A { pass { SHADERS FillMode = Solid; StencilEnable = false; } "
                     "pass { SHADERS fillmode = Wireframe; } }\ntechnique B { pass { SHADERS FillMode = 3; } }\n"),
         [](gpu::cGpuEffect&, const cReports& reports) {
             // Three passes in two techniques set this state, once in lower case, yet it is
             // reported once, in the spelling met first. State names are therefore matched without
             // regard to case.
             EXPECT_EQ(reports.Count("state FillMode is not supported"), 1);
             EXPECT_EQ(reports.Count("state fillmode"), 0);
             EXPECT_EQ(reports.Count("state StencilEnable is not supported"), 1);
         }},
    };
    for (const sCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Created before the effect, since the reports counted by the checks are made while Create
        // runs.
        cReports reports;
        std::string errors;
        auto effect = gpu::cGpuEffect::Create(c.text, errors);
        // A failed assertion leaves the whole test, so the cases after this one do not run;
        // SCOPED_TRACE names the one that failed.
        ASSERT_TRUE(effect) << errors;
        effect->SetMatrix(effect->FindParameter("g_mWorldViewProj"), PixelProjection(kWidth, kHeight));
        c.check(*effect, reports);
    }
}

// Integer parameters reach the shader saturated, whatever number the file gives.
TEST_F(GpuEffectTest, IntegerDefaultsPastAnIntAreSaturated)
{
    auto effect = Make(R"(float4x4 g_mWorldViewProj;
int g_big = 1e20;
int g_small = -1e20;
float4 VS(float4 pos : POSITION) : POSITION { return mul(pos, g_mWorldViewProj); }
float4 PS() : COLOR0 { return float4(g_big > 0 ? 1 : 0, g_small < 0 ? 1 : 0, 0, 1); }
technique T { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); ZEnable = false; } }
)");
    ASSERT_TRUE(effect);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    ASSERT_EQ(DrawThrough(*effect, 8, 8, 24, 24), 1);
    // Red is 1 only if g_big stayed positive and green only if g_small stayed negative, so full
    // yellow shows that neither 1e20 nor -1e20 wrapped or turned to zero on its way to an int.
    EXPECT_EQ(Pixel(16, 16), 0xFFFFFF00U);
}

// A variant pays for the discard only where the test can fail.
TEST(EffectProgram, OnlyAnAlphaTestThatCanFailDiscards)
{
    gpu::internal::sCompiledStage pixel;
    // Marks the stage as one that writes a colour, whose alpha is what the test would look at.
    pixel.colorOutput = true;
    gpu::sRenderState state;
    EXPECT_EQ(gpu::internal::AlphaKey(state), 0U);
    state.alphaTest = true; // its function is Always by default
    EXPECT_EQ(gpu::internal::AlphaKey(state), 0U);
    EXPECT_EQ(gpu::internal::PixelMain(pixel, 0).find("discard"), std::string::npos);
    state.alphaFunc = gpu::eCompare::Never;
    // Never can fail, so the key is no longer 0, and PixelMain given key 1 writes a discard where
    // key 0 wrote none.
    EXPECT_EQ(gpu::internal::AlphaKey(state), 1U);
    EXPECT_NE(gpu::internal::PixelMain(pixel, 1).find("discard"), std::string::npos);
    // The function is still Never here, so the key drops to 0 only because the test is switched
    // off.
    state.alphaTest = false;
    EXPECT_EQ(gpu::internal::AlphaKey(state), 0U);
}

} // namespace
} // namespace gpu_test
