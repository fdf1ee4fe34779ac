// The programs that draw with the classic fixed-function pipeline's rules: one variant per setup of the states
// that change the code, made on first use; GL state and uniform groups applied only when they change.

#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace platform::gpu::internal {
namespace {

struct sProgram
{
    GLuint program = 0;
    sUniformLocations at{};
    std::array<std::uint64_t, kGroupCount> sent{};
};

constexpr std::size_t kMaxVariants = 128;

} // namespace

struct sFixedFunction
{
    bool variants = true;
    std::unordered_map<sVariantKey, sProgram, sVariantKeyHash> programs;
    sProgram* general = nullptr;
    sProgram* current = nullptr;
    sVariantKey currentKey;
    std::size_t made = 0;
    // What the last draw applied, by group.
    bool valid = false;
    sRenderState last;
    sVertexInputs inputs;
    sViewport viewport;
    std::array<bool, kStageCount> textured{};
    std::array<std::uint64_t, kGroupCount> version{};
    std::uint64_t nextVersion = 1;
};

namespace {

bool g_allowVariants = true; // a test switch that outlives devices

sFixedFunction& Fixed()
{
    return *Device().fixed;
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum CompareOf(eCompare c)
{
    static const GLenum kTable[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kTable[static_cast<int>(c)];
}

GLenum BlendOf(eBlend b)
{
    static const GLenum kTable[] = {GL_ZERO,      GL_ONE,
                                    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return kTable[static_cast<int>(b)];
}

GLenum BlendOpOf(eBlendOp op)
{
    static const GLenum kTable[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return kTable[static_cast<int>(op)];
}

} // namespace

void ApplyGLState(const sRenderState& s)
{
    cGLCache& gl = Device().gl;
    gl.Enable(cGLCache::kDepthTest, s.depthTest);
    if (s.depthTest) {
        gl.DepthFunc(CompareOf(s.depthFunc));
    }
    gl.DepthMask(s.depthWrite);
    gl.Enable(cGLCache::kCull, s.cull != eCull::None);
    if (s.cull != eCull::None) {
        gl.CullFace(s.cull == eCull::CounterClockwise ? GL_BACK : GL_FRONT);
    }
    gl.Enable(cGLCache::kBlend, s.blend);
    if (s.blend) {
        if (s.separateAlpha) {
            gl.BlendFunc(BlendOf(s.srcBlend), BlendOf(s.destBlend), BlendOf(s.srcBlendAlpha),
                         BlendOf(s.destBlendAlpha));
            gl.BlendEquation(BlendOpOf(s.blendOp), BlendOpOf(s.blendOpAlpha));
        } else {
            gl.BlendFunc(BlendOf(s.srcBlend), BlendOf(s.destBlend), BlendOf(s.srcBlend), BlendOf(s.destBlend));
            gl.BlendEquation(BlendOpOf(s.blendOp), BlendOpOf(s.blendOp));
        }
    }
    for (int i = 0; i < kClipPlaneCount; ++i) {
        gl.Enable(static_cast<cGLCache::eCap>(cGLCache::kClip0 + i), (s.clipPlaneMask & (1U << i)) != 0);
    }
}

// Links a vertex and a fragment shader; 0 on failure.
unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

namespace {

// Builds the program of a key and keeps it; null when it does not build (a log line says why).
sProgram* MakeProgram(sFixedFunction& f, const sVariantKey& key, std::string& error)
{
    GLuint program = LinkProgram(FixedVertexSource(key), FixedFragmentSource(key), error);
    if (program == 0) {
        return nullptr;
    }
    sProgram made{program, UniformLocationsOf(program), {}};
    Device().gl.UseProgram(program);
    for (int i = 0; i < kStageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        glUniform1i(glGetUniformLocation(program, name.c_str()), i);
    }
    ++f.made;
    return &f.programs.emplace(key, made).first->second;
}

// The program for a key: made on first use; the general one when variants are off or too many.
sProgram* ProgramFor(sFixedFunction& f, const sVariantKey& key)
{
    auto found = f.programs.find(key);
    if (found != f.programs.end()) {
        return &found->second;
    }
    sProgram* made = nullptr;
    if (f.programs.size() < kMaxVariants) {
        std::string error;
        made = MakeProgram(f, key, error);
        if (made == nullptr) {
            Report(eReportLevel::Error, "Fixed-function program %s failed: %s\n", key.Name().c_str(), error.c_str());
        }
    }
    return made != nullptr ? made : f.general;
}

bool RasterEqual(const sRenderState& a, const sRenderState& b)
{
    return a.depthTest == b.depthTest && a.depthWrite == b.depthWrite && a.depthFunc == b.depthFunc &&
           a.cull == b.cull && a.blend == b.blend && a.srcBlend == b.srcBlend && a.destBlend == b.destBlend &&
           a.blendOp == b.blendOp && a.separateAlpha == b.separateAlpha && a.srcBlendAlpha == b.srcBlendAlpha &&
           a.destBlendAlpha == b.destBlendAlpha && a.blendOpAlpha == b.blendOpAlpha;
}

void CopyRaster(sRenderState& to, const sRenderState& from)
{
    to.depthTest = from.depthTest;
    to.depthWrite = from.depthWrite;
    to.depthFunc = from.depthFunc;
    to.cull = from.cull;
    to.blend = from.blend;
    to.srcBlend = from.srcBlend;
    to.destBlend = from.destBlend;
    to.blendOp = from.blendOp;
    to.separateAlpha = from.separateAlpha;
    to.srcBlendAlpha = from.srcBlendAlpha;
    to.destBlendAlpha = from.destBlendAlpha;
    to.blendOpAlpha = from.blendOpAlpha;
}

// Compares the state with what the last draw applied, group by group, and gives each changed group a new
// version. Returns whether anything the program's code depends on changed; raster tells of GL state.
bool TrackChanges(sFixedFunction& f, const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                  const std::array<bool, kStageCount>& textured, bool& raster)
{
    auto bump = [&](eUniformGroup group) { f.version[group] = f.nextVersion++; };
    if (!f.valid) {
        for (int g = 0; g < kGroupCount; ++g) {
            bump(static_cast<eUniformGroup>(g));
        }
        f.last = state;
        f.inputs = inputs;
        f.viewport = viewport;
        f.textured = textured;
        f.valid = true;
        raster = true;
        return true;
    }
    bool code = false;
    sRenderState& l = f.last;
    if (!(l.world == state.world && l.view == state.view && l.projection == state.projection)) {
        l.world = state.world;
        l.view = state.view;
        l.projection = state.projection;
        bump(kTransforms);
    }
    if (!(l.clipPlanes == state.clipPlanes && l.clipPlaneMask == state.clipPlaneMask &&
          l.clipPlanesInClipSpace == state.clipPlanesInClipSpace)) {
        raster = raster || l.clipPlaneMask != state.clipPlaneMask;
        l.clipPlanes = state.clipPlanes;
        l.clipPlaneMask = state.clipPlaneMask;
        l.clipPlanesInClipSpace = state.clipPlanesInClipSpace;
        bump(kClip);
        code = true;
    }
    if (!(l.stages == state.stages && l.textureFactor == state.textureFactor)) {
        l.stages = state.stages;
        l.textureFactor = state.textureFactor;
        bump(kStages);
        code = true;
    }
    if (!(l.alphaTest == state.alphaTest && l.alphaFunc == state.alphaFunc && l.alphaRef == state.alphaRef)) {
        l.alphaTest = state.alphaTest;
        l.alphaFunc = state.alphaFunc;
        l.alphaRef = state.alphaRef;
        bump(kAlpha);
        code = true;
    }
    if (!(l.lighting == state.lighting && l.normalizeNormals == state.normalizeNormals &&
          l.colorVertex == state.colorVertex && l.diffuseSource == state.diffuseSource &&
          l.ambientSource == state.ambientSource && l.emissiveSource == state.emissiveSource &&
          l.ambient == state.ambient && l.material == state.material)) {
        l.lighting = state.lighting;
        l.normalizeNormals = state.normalizeNormals;
        l.colorVertex = state.colorVertex;
        l.diffuseSource = state.diffuseSource;
        l.ambientSource = state.ambientSource;
        l.emissiveSource = state.emissiveSource;
        l.ambient = state.ambient;
        l.material = state.material;
        bump(kMaterial);
        code = true;
    }
    if (!(l.lights == state.lights && l.lightOn == state.lightOn)) {
        l.lights = state.lights;
        l.lightOn = state.lightOn;
        bump(kLights);
        code = true;
    }
    if (!RasterEqual(l, state)) {
        CopyRaster(l, state);
        raster = true;
    }
    if (!(f.inputs == inputs)) {
        f.inputs = inputs;
        bump(kInputs);
        code = true;
    }
    if (f.viewport.width != viewport.width || f.viewport.height != viewport.height) {
        bump(kPixelOffset);
    }
    f.viewport = viewport;
    if (f.textured != textured) {
        f.textured = textured;
        bump(kTextured);
        code = true;
    }
    return code;
}

} // namespace

bool CreateFixedFunction(std::string& error)
{
    sDeviceState& d = Device();
    if (d.fixed != nullptr) {
        return true;
    }
    d.fixed = new sFixedFunction;
    sVariantKey general;
    general.general = true;
    d.fixed->general = MakeProgram(*d.fixed, general, error);
    if (d.fixed->general == nullptr) {
        delete d.fixed;
        d.fixed = nullptr;
        return false;
    }
    return true;
}

void DestroyFixedFunction()
{
    sDeviceState& d = Device();
    if (d.fixed == nullptr) {
        return;
    }
    for (auto& [key, program] : d.fixed->programs) {
        glDeleteProgram(program.program);
    }
    delete d.fixed;
    d.fixed = nullptr;
}

void AllowVariants(bool allow)
{
    g_allowVariants = allow;
}

void InvalidateFixedFunction()
{
    if (Device().fixed != nullptr) {
        Fixed().valid = false;
    }
}

std::size_t FixedProgramCount()
{
    return Device().fixed != nullptr ? Fixed().made : 0;
}

void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured)
{
    sFixedFunction& f = Fixed();
    bool raster = false;
    bool code = TrackChanges(f, state, inputs, viewport, textured, raster);
    if (code || f.current == nullptr || f.variants != g_allowVariants) {
        f.variants = g_allowVariants;
        sVariantKey key;
        key.general = true;
        if (f.variants) {
            key = VariantKeyOf(state, inputs, textured);
        }
        if (f.current == nullptr || !(key == f.currentKey)) {
            f.current = ProgramFor(f, key);
            f.currentKey = key;
        }
    }
    if (raster) {
        ApplyGLState(state);
    }
    sProgram& program = *f.current;
    Device().gl.UseProgram(program.program);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        if (program.sent[g] != f.version[g]) {
            UploadUniforms(static_cast<eUniformGroup>(g), program.at, f.last, f.inputs, f.viewport, f.textured);
            program.sent[g] = f.version[g];
        }
    }
}

} // namespace platform::gpu::internal
