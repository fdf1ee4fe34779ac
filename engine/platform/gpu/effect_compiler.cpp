// The HLSL front end's API guards its HLSL-only members with this switch; the installed library has them.
#define ENABLE_HLSL 1

#include "engine/platform/gpu/effect_compiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cstring>
#include <mutex>

namespace platform::gpu::internal {
namespace {

// Held only while glslang runs. CompileEntry releases it before ToGlsl, which works in a
// translator context of its own, so the GLSL halves of several compiles may overlap.
std::mutex g_compileMutex; // the front end keeps global tables; compile one entry point at a time

// CompileEntry and PreprocessHlsl both call this before they touch a TShader. With call_once,
// threads that arrive during the first call wait until glslang is ready.
void InitializeOnce()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { glslang::InitializeProcess(); });
}

// Location of a vertex input by its semantic; -1 for semantics the layer does not feed.
int InputLocation(std::string semantic)
{
    for (char& c : semantic) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Matches the prefix followed by nothing or by a single digit: "TEXCOORD" gives 0, "TEXCOORD7"
    // gives 7, "TEXCOORD12" and "POSITIONT" give false. The index is written only on a match.
    auto indexAfter = [&](const char* prefix, int& index) {
        std::size_t n = std::strlen(prefix);
        if (semantic.compare(0, n, prefix) != 0) {
            return false;
        }
        std::string rest = semantic.substr(n);
        if (rest.empty()) {
            index = 0;
            return true;
        }
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
            index = rest[0] - '0';
            return true;
        }
        return false;
    };
    int i = 0;
    if (indexAfter("TEXCOORD", i)) {
        // TEXCOORD7 lands on 10 and TEXCOORD8 is refused, because 11 already belongs to the blend
        // weights.
        return i < 8 ? 3 + i : -1;
    }
    if (indexAfter("POSITION", i) || indexAfter("SV_POSITION", i)) {
        return i == 0 ? 0 : -1;
    }
    if (indexAfter("NORMAL", i)) {
        return i == 0 ? 1 : -1;
    }
    if (indexAfter("COLOR", i)) {
        return i == 0 ? 2 : -1;
    }
    // The order here is the location order, 11 for BLENDWEIGHT up to 14 for BINORMAL, so moving an
    // entry moves the attribute.
    static const char* const kExtra[] = {"BLENDWEIGHT", "BLENDINDICES", "TANGENT", "BINORMAL"};
    for (int k = 0; k < 4; ++k) {
        if (indexAfter(kExtra[k], i) && i == 0) {
            return 11 + k;
        }
    }
    return -1;
}

// HLSL semantics ignore case while GLSL names do not. Folding both stages to upper case lets a
// vertex output "TexCoord0" meet a pixel input "TEXCOORD0". Null becomes an empty string.
std::string Upper(const char* text)
{
    std::string s = text != nullptr ? text : "";
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Read the text as HLSL, with the older Direct3D 9 meaning of samplers and semantics, under the
// rules for SPIR-V output.
const auto kMessages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);

// The same input settings for the preprocessor and the compile, so that both see the same predefined macros.
void SetInput(glslang::TShader& shader, EShLanguage language, std::string_view hlsl, const char*& text, int& length)
{
    text = hlsl.data();
    length = static_cast<int>(hlsl.size());
    // The shader keeps the two addresses, not a copy, so text and length are variables of the
    // caller that must live until parsing or preprocessing is over. The length is passed because a
    // string_view need not end in a zero.
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
}

// Parses, links and maps one entry point, then emits its SPIR-V words. When parsing or linking
// fails, the log of that step goes to errors. The caller must hold g_compileMutex.
bool ToSpirv(std::string_view hlsl, const std::string& entry, eStage stage, std::vector<unsigned>& spirv,
             std::string& errors)
{
    EShLanguage language = stage == eStage::Vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char* text = nullptr;
    int length = 0;
    SetInput(shader, language, hlsl, text, length);
    shader.setEntryPoint(entry.c_str());
    shader.setEnvTargetHlslFunctionality1(); // keeps the semantics on the inputs and outputs
    // Effect files need not number their inputs, outputs or resources, yet SPIR-V needs numbers.
    // mapIO hands some out, and ToGlsl later replaces or removes them.
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    const EShMessages messages = kMessages;
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        errors = shader.getInfoLog();
        return false;
    }
    // Declared after the shader so that it is destroyed first: glslang wants a linked program gone
    // before the shaders in it.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO()) {
        errors = program.getInfoLog();
        return false;
    }
    glslang::GlslangToSpv(*program.getIntermediate(language), spirv);
    return !spirv.empty();
}

// Owns the SPIRV-Cross context, and with it the handles, lists and strings obtained from it.
// Whatever must outlast ToGlsl has to be copied out before this is destroyed.
struct sCrossContext
{
    spvc_context context = nullptr;
    std::string errors;
    ~sCrossContext()
    {
        if (context != nullptr) {
            spvc_context_destroy(context);
        }
    }
};

// The library's error callback; user is the sCrossContext given at registration. Messages are
// appended, since one failing call may report several.
void CrossError(void* user, const char* error)
{
    auto* c = static_cast<sCrossContext*>(user);
    c->errors += error;
    c->errors += '\n';
}

using ResourceList = std::pair<const spvc_reflected_resource*, std::size_t>;
// The list belongs to the translator's context. If the query yields nothing the pair stays null
// and 0, so the callers' loops do not run.
ResourceList Resources(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    std::size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return {list, count};
}

// Records the layout of the parameter block, so that values can be written to the right bytes, and
// prepares the block for GLSL output. It must run before the GLSL is generated, because it changes
// names and decorations.
void DescribeBlock(spvc_compiler c, const spvc_reflected_resource& block, const char* name, sCompiledStage& out)
{
    spvc_type type = spvc_compiler_get_type_handle(c, block.base_type_id);
    // The name differs per stage because GL treats blocks of the same name in one program as the
    // same block, and the two stages may lay out different members.
    spvc_compiler_set_name(c, block.base_type_id, name);
    // GLSL 330 has no binding qualifier for blocks, so the block has to be found by its name.
    spvc_compiler_unset_decoration(c, block.id, SpvDecorationBinding);
    std::size_t size = 0;
    spvc_compiler_get_declared_struct_size(c, type, &size);
    out.blockName = name;
    out.blockSize = static_cast<std::uint32_t>(size);
    for (unsigned k = 0; k < spvc_type_get_num_member_types(type); ++k) {
        sBlockMember m;
        const char* memberName = spvc_compiler_get_member_name(c, block.base_type_id, k);
        m.name = memberName != nullptr ? memberName : "";
        spvc_type member = spvc_compiler_get_type_handle(c, spvc_type_get_member_type(type, k));
        spvc_compiler_type_struct_member_offset(c, type, k, &m.offset);
        m.vectorSize = spvc_type_get_vector_size(member);
        m.columns = spvc_type_get_columns(member);
        spvc_basetype base = spvc_type_get_basetype(member);
        // Bools count as integers: a uniform block stores them as 32-bit whole numbers, not as
        // floats.
        m.integer = base == SPVC_BASETYPE_INT32 || base == SPVC_BASETYPE_UINT32 || base == SPVC_BASETYPE_BOOLEAN;
        // Only arrays have this stride. In std140, float4 a[8] gives an arraySize of 8 and a
        // stride of 16 bytes.
        if (spvc_type_get_num_array_dimensions(member) > 0) {
            m.arraySize = spvc_type_get_array_dimension(member, 0);
            spvc_compiler_type_struct_member_array_stride(c, type, k, &m.arrayStride);
        }
        // A float4x3 arrives here with 4 columns and a vectorSize of 3. Stride and row order exist
        // only for matrices, hence the test.
        if (m.columns > 1) {
            spvc_compiler_type_struct_member_matrix_stride(c, type, k, &m.matrixStride);
            m.rowMajor = spvc_compiler_has_member_decoration(c, block.base_type_id, k, SpvDecorationRowMajor) != 0;
        }
        out.members.push_back(std::move(m));
    }
}

// Translates SPIR-V to GLSL in four steps: rename and renumber the stage's inputs and outputs,
// describe its uniforms, generate the text, wrap its main. The changes to names and decorations
// must all come before spvc_compiler_compile, which bakes them into the text.
bool ToGlsl(const std::vector<unsigned>& spirv, eStage stage, sCompiledStage& out, std::string& errors)
{
    sCrossContext cross;
    if (spvc_context_create(&cross.context) != SPVC_SUCCESS) {
        errors = "the shader translator could not start";
        return false;
    }
    spvc_context_set_error_callback(cross.context, CrossError, &cross);
    spvc_parsed_ir ir = nullptr;
    spvc_compiler c = nullptr;
    spvc_compiler_options options = nullptr;
    spvc_resources resources = nullptr;
    // Each call needs the handle the one before it produced, and || stops at the first failure.
    // The compiler takes over ir, which is not used again.
    if (spvc_context_parse_spirv(cross.context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(cross.context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &c) !=
            SPVC_SUCCESS ||
        spvc_compiler_create_compiler_options(c, &options) != SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources(c, &resources) != SPVC_SUCCESS) {
        errors = cross.errors;
        return false;
    }
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    spvc_compiler_install_compiler_options(c, options);

    const bool vertex = stage == eStage::Vertex;
    auto [inputs, inputCount] = Resources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT);
    for (std::size_t i = 0; i < inputCount; ++i) {
        std::string semantic =
            Upper(spvc_compiler_get_decoration_string(c, inputs[i].id, SpvDecorationHlslSemanticGOOGLE));
        if (vertex) {
            // Fixed locations let one vertex layout serve different effects. A semantic without a
            // location fails the compile here.
            int location = InputLocation(semantic);
            if (location < 0) {
                errors = "vertex input semantic " + semantic + " is not supported";
                return false;
            }
            spvc_compiler_set_decoration(c, inputs[i].id, SpvDecorationLocation, static_cast<unsigned>(location));
        } else {
            // GLSL 330 matches varyings between stages by name and allows no location on them. So
            // a TEXCOORD0 is called qd_v_TEXCOORD0 on both sides.
            spvc_compiler_unset_decoration(c, inputs[i].id, SpvDecorationLocation);
            spvc_compiler_set_name(c, inputs[i].id, ("qd_v_" + semantic).c_str());
        }
    }
    auto [outputs, outputCount] = Resources(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT);
    bool hasPosition = false;
    for (std::size_t i = 0; i < outputCount; ++i) {
        std::string semantic =
            Upper(spvc_compiler_get_decoration_string(c, outputs[i].id, SpvDecorationHlslSemanticGOOGLE));
        if (vertex) {
            spvc_compiler_unset_decoration(c, outputs[i].id, SpvDecorationLocation);
            // The position leaves the translated code as a plain output, qd_Position, which the
            // added main reads to compute gl_Position.
            bool position = semantic == "POSITION" || semantic == "POSITION0" || semantic == "SV_POSITION";
            hasPosition = hasPosition || position;
            spvc_compiler_set_name(c, outputs[i].id, position ? "qd_Position" : ("qd_v_" + semantic).c_str());
        } else if (semantic == "COLOR" || semantic == "COLOR0" || semantic == "SV_TARGET" || semantic == "SV_TARGET0") {
            spvc_compiler_set_name(c, outputs[i].id, "qd_Color"); // what the alpha test reads
            out.colorOutput = true;
        }
    }
    // Without a position output, the main added below would refer to a qd_Position that was never
    // declared.
    if (vertex && !hasPosition) {
        errors = "the vertex shader writes no POSITION";
        return false;
    }
    auto [blocks, blockCount] = Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    // sCompiledStage has room for one block only.
    if (blockCount > 1) {
        errors = "more than one parameter block";
        return false;
    }
    if (blockCount == 1) {
        DescribeBlock(c, blocks[0], vertex ? "qd_VertexParameters" : "qd_PixelParameters", out);
    }
    auto [samplers, samplerCount] = Resources(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
    for (std::size_t i = 0; i < samplerCount; ++i) {
        spvc_compiler_unset_decoration(c, samplers[i].id, SpvDecorationBinding);
        out.samplers.emplace_back(samplers[i].name);
    }
    const char* glsl = nullptr;
    if (spvc_compiler_compile(c, &glsl) != SPVC_SUCCESS || glsl == nullptr) {
        errors = cross.errors;
        return false;
    }
    // Copies the text, which belongs to the context and goes away with cross.
    out.glsl = glsl;
    // The translated main becomes a function; ours runs it, and ends with the layer's epilogue (vertex) or the
    // alpha test (pixel, added when the program is linked).
    const std::string main = "\nvoid main()\n";
    // The search relies on the exact form in which SPIRV-Cross prints main, on a line of its own.
    std::size_t at = out.glsl.find(main);
    if (at == std::string::npos) {
        errors = "the translated shader has no main";
        return false;
    }
    out.glsl.replace(at, main.size(), "\nvoid qd_EffectMain()\n");
    if (vertex) {
        std::size_t version = out.glsl.find('\n');
        // GLSL wants #version first, so the declarations go right after the first line.
        // gl_ClipDistance is sized 4 for the four writes below.
        out.glsl.insert(version + 1, "out float gl_ClipDistance[4];\nuniform vec2 uPixelOffset;\n"
                                     "uniform vec4 uClipPlanes[4];\nuniform int uClipMask;\n");
        out.glsl += "\nvoid main()\n{\n    qd_EffectMain();\n    vec4 clip = qd_Position;\n";
        // The mask is tested at run time, so one program serves any set of planes. For i = 2 the
        // bit is 4, and a plane that is off yields 1.0, which clips nothing.
        for (int i = 0; i < 4; ++i) {
            out.glsl += "    gl_ClipDistance[" + std::to_string(i) + "] = (uClipMask & " + std::to_string(1 << i) +
                        ") != 0 ? dot(uClipPlanes[" + std::to_string(i) + "], clip) : 1.0;\n";
        }
        // Mask 0 makes the epilogue write gl_Position alone, as the clip distances are already set
        // above.
        out.glsl += VertexEpilogue(0, "clip", "clip") + "}\n";
    }
    return true;
}

} // namespace

// An alpha of 0.5 becomes floor(128.0) = 128 before it is compared with uAlphaRef.
const char* const kAlphaTestSource = R"(uniform float uAlphaRef;

// f: the comparison's number (never 0 .. always 7); the alpha is compared in 0..255 steps, as the reference.
bool AlphaPasses(float alpha, int f)
{
    float a = floor(alpha * 255.0 + 0.5);
    return f == 7 || (f == 1 && a < uAlphaRef) || (f == 2 && a == uAlphaRef) || (f == 3 && a <= uAlphaRef)
        || (f == 4 && a > uAlphaRef) || (f == 5 && a != uAlphaRef) || (f == 6 && a >= uAlphaRef);
}
)";

// A stage that writes no colour 0 has no qd_Color to test, so it gets the plain main whatever the
// key. Key 5 generates AlphaPasses(qd_Color.a, 4), the "greater" test.
std::string PixelMain(const sCompiledStage& stage, unsigned alphaKey)
{
    if (alphaKey == 0 || !stage.colorOutput) {
        return "\nvoid main()\n{\n    qd_EffectMain();\n}\n";
    }
    return std::string("\n") + kAlphaTestSource +
           "\nvoid main()\n{\n    qd_EffectMain();\n    if (!AlphaPasses(qd_Color.a, " + std::to_string(alphaKey - 1) +
           ")) discard;\n}\n";
}

// clip and world are GLSL expressions pasted into the text. Bits 0 to 3 of clipMask select planes
// and bit 4 selects the space: 19 tests planes 0 and 1 against clip, 3 tests the same planes
// against world.
std::string VertexEpilogue(unsigned clipMask, const char* clip, const char* world)
{
    std::string v;
    for (unsigned i = 0; i < 4; ++i) {
        if ((clipMask & (1U << i)) != 0) {
            v += "    gl_ClipDistance[" + std::to_string(i) + "] = dot(uClipPlanes[" + std::to_string(i) + "], " +
                 ((clipMask & 16U) != 0 ? clip : world) + ");\n";
        }
    }
    // The offset is multiplied by w because the GPU divides by w afterwards, which keeps the shift
    // constant on screen. For w = 1, z = 0 becomes -1 and z = 1 stays 1.
    v += std::string("    // Depth 0..1 to GL's -1..1, rows counted from the top, texel centres on integer "
                     "coordinates.\n    gl_Position = vec4(") +
         clip + ".x + " + clip + ".w * uPixelOffset.x, -" + clip + ".y + " + clip + ".w * uPixelOffset.y,\n" +
         "                       2.0 * " + clip + ".z - " + clip + ".w, " + clip + ".w);\n";
    return v;
}

// out is cleared first, so nothing of an earlier compile survives. After a false return it may be
// partly filled and should not be used.
bool CompileEntry(std::string_view hlsl, const std::string& entry, eStage stage, sCompiledStage& out,
                  std::string& errors)
{
    InitializeOnce();
    out = {};
    std::vector<unsigned> spirv;
    {
        std::lock_guard<std::mutex> lock(g_compileMutex);
        if (!ToSpirv(hlsl, entry, stage, spirv, errors)) {
            return false;
        }
    }
    return ToGlsl(spirv, stage, out, errors);
}

bool PreprocessHlsl(std::string_view hlsl, std::string& out, std::string& errors)
{
    InitializeOnce();
    out.clear();
    std::lock_guard<std::mutex> lock(g_compileMutex);
    glslang::TShader shader(EShLangFragment);
    const char* text = nullptr;
    int length = 0;
    SetInput(shader, EShLangFragment, hlsl, text, length);
    // No include handler: an #include fails with the header's name in the text.
    glslang::TShader::ForbidIncluder includer;
    if (!shader.preprocess(GetDefaultResources(), 100, ENoProfile, false, false, kMessages, &out, includer)) {
        errors = shader.getInfoLog();
        // Drops whatever was produced before the failure, so that a false return comes with empty
        // text.
        out.clear();
        return false;
    }
    return true;
}

// Compiles a tiny effect through both stages, with a matrix parameter read in each. The static
// keeps the first answer, success or failure, for the life of the process, and threads arriving
// meanwhile wait for it.
bool EffectCompilerWorks()
{
    static const bool s_works = [] {
        const char* const kProbe = "float4x4 m; float4 VS(float4 p : POSITION) : POSITION { return mul(p, m); }\n"
                                   "float4 PS() : COLOR0 { return m[0]; }\n";
        sCompiledStage stage;
        std::string errors;
        return CompileEntry(kProbe, "VS", eStage::Vertex, stage, errors) &&
               CompileEntry(kProbe, "PS", eStage::Pixel, stage, errors);
    }();
    return s_works;
}

} // namespace platform::gpu::internal
