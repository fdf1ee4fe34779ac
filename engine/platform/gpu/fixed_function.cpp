// The programs that draw with the classic fixed-function pipeline's rules: one variant per setup of the states
// that change the code, made on first use; GL state and uniform groups applied only when they change.

#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::gpu::internal {
namespace {

// A linked program with its uniform locations and, for each uniform group, the version it was last
// sent. Uniform values belong to a GL program, so each one has to remember this for itself.
struct sProgram
{
    GLuint program = 0;
    sUniformLocations at{};
    // Starts at 0 while versions are handed out from 1, so a new program receives every group on
    // its first draw.
    std::array<std::uint64_t, kGroupCount> sent{};
};

// Counts every entry of the programs map, the general program included, so at most 127 others are
// kept beside it.
constexpr std::size_t kMaxVariants = 128;

} // namespace

// What fixed function keeps between draws: the programs made, the one in use, and a copy of the
// state last applied with a version for each uniform group.
struct sFixedFunction
{
    // The g_allowVariants setting under which current was chosen; a mismatch makes the next draw
    // choose again.
    bool variants = true;
    // Owns the GL programs. general and current point into this map, which works because an
    // unordered_map keeps its elements in place when it grows.
    std::unordered_map<sVariantKey, sProgram, sVariantKeyHash> programs;
    sProgram* general = nullptr;
    // Null until the first draw; it may be the same program as general.
    sProgram* current = nullptr;
    // The key last asked for, which is not the key of current when ProgramFor fell back to the
    // general program.
    sVariantKey currentKey;
    std::size_t made = 0;
    // What the last draw applied, by group.
    bool valid = false;
    // Uniforms are uploaded from this copy. Sampler changes are not tracked here: samplers are
    // copied only when the whole state is taken.
    sRenderState last;
    sVertexInputs inputs;
    sViewport viewport;
    std::array<bool, kStageCount> textured{};
    std::array<std::uint64_t, kGroupCount> version{};
    // One counter serves all groups and only goes up, so a version number never stands for two
    // different contents.
    std::uint64_t nextVersion = 1;
    std::uint32_t edited = kStateAll; // groups written since fixed function last drew
};

namespace {

bool g_allowVariants = true; // a test switch that outlives devices

// Needs a successful CreateFixedFunction first, since the pointer is not checked here.
sFixedFunction& Fixed()
{
    return *Device().fixed;
}

// Returns a shader the caller must delete, or 0 with the compiler's log in error, cut to 2047
// characters; a failed shader is already deleted.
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
    // The enum's number picks the entry, so this table must stay in the order of eCompare; the
    // blend tables below depend on their enums in the same way.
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

// Sends the raster fields and the clip plane switches to GL. Details of a disabled feature are
// left as they were, so turning the feature on has to pass through here again, which it does
// because the switch is itself a compared field.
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
            // Without separate alpha the colour factors and equation are repeated for alpha, so
            // values from an earlier separate setup do not linger.
            gl.BlendFunc(BlendOf(s.srcBlend), BlendOf(s.destBlend), BlendOf(s.srcBlend), BlendOf(s.destBlend));
            gl.BlendEquation(BlendOpOf(s.blendOp), BlendOpOf(s.blendOp));
        }
    }
    for (int i = 0; i < kClipPlaneCount; ++i) {
        // Bit i switches plane i: a mask of 5 enables planes 0 and 2 and disables the rest. The
        // kClip values must be consecutive for this sum to work.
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
    // Once linked, the program no longer needs its shaders. Detaching them lets the deletes below
    // free them at once, whether or not the link succeeded.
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
    // The key must not be in the map yet: emplace would keep the old entry and nothing would own
    // this new program.
    GLuint program = LinkProgram(FixedVertexSource(key), FixedFragmentSource(key), error);
    if (program == 0) {
        return nullptr;
    }
    sProgram made{program, UniformLocationsOf(program), {}};
    // glUniform1i writes to the program in use, so this one has to be bound before its samplers
    // are set.
    Device().gl.UseProgram(program);
    for (int i = 0; i < kStageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        // Ties sampler uTex0 to texture unit 0, uTex1 to unit 1 and so on, once for the program's
        // life. A sampler the program does not use has location -1, which GL ignores.
        glUniform1i(glGetUniformLocation(program, name.c_str()), i);
    }
    ++f.made;
    return &f.programs.emplace(key, made).first->second;
}

// The program for a key: made on first use; the general one when variants are off or too many.
sProgram* ProgramFor(sFixedFunction& f, const sVariantKey& key)
{
    // The general key is found here too, since CreateFixedFunction stored its program in the same
    // map.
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
    // Reached with null either at the limit or after a failed build; the general program then
    // draws instead.
    return made != nullptr ? made : f.general;
}

// Must list the same fields as CopyRaster. A field compared but not copied would seem changed on
// every later check; one copied but not compared could change unnoticed. The clip mask is left to
// the clip group.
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

// Pairs with CopyMaterial under the same rule: both must cover the same fields.
bool MaterialEqual(const sRenderState& a, const sRenderState& b)
{
    return a.lighting == b.lighting && a.normalizeNormals == b.normalizeNormals && a.colorVertex == b.colorVertex &&
           a.diffuseSource == b.diffuseSource && a.ambientSource == b.ambientSource &&
           a.emissiveSource == b.emissiveSource && a.ambient == b.ambient && a.material == b.material;
}

void CopyMaterial(sRenderState& to, const sRenderState& from)
{
    to.lighting = from.lighting;
    to.normalizeNormals = from.normalizeNormals;
    to.colorVertex = from.colorVertex;
    to.diffuseSource = from.diffuseSource;
    to.ambientSource = from.ambientSource;
    to.emissiveSource = from.emissiveSource;
    to.ambient = from.ambient;
    to.material = from.material;
}

// Takes the state's groups that differ into what the last draw applied, giving each a new version. Returns
// whether anything the program's code depends on changed; raster tells of GL state.
bool TakeChanges(sFixedFunction& f, const sRenderState& state, std::uint32_t changed, bool& raster)
{
    auto bump = [&](eUniformGroup group) { f.version[group] = f.nextVersion++; };
    sRenderState& l = f.last;
    bool code = false;
    // New matrices only need an upload; they do not influence which program is chosen, so code
    // stays as it is.
    if ((changed & kStateTransforms) != 0) {
        l.world = state.world;
        l.view = state.view;
        l.projection = state.projection;
        bump(kTransforms);
    }
    if ((changed & kStateClip) != 0) {
        // Has to come before the mask is copied below. Only the mask concerns GL state; the plane
        // equations travel as uniforms.
        raster = raster || l.clipPlaneMask != state.clipPlaneMask;
        l.clipPlanes = state.clipPlanes;
        l.clipPlaneMask = state.clipPlaneMask;
        l.clipPlanesInClipSpace = state.clipPlanesInClipSpace;
        bump(kClip);
        code = true;
    }
    if ((changed & kStateStages) != 0) {
        l.stages = state.stages;
        l.textureFactor = state.textureFactor;
        bump(kStages);
        code = true;
    }
    if ((changed & kStateAlpha) != 0) {
        l.alphaTest = state.alphaTest;
        l.alphaFunc = state.alphaFunc;
        l.alphaRef = state.alphaRef;
        bump(kAlpha);
        code = true;
    }
    if ((changed & kStateMaterial) != 0) {
        CopyMaterial(l, state);
        bump(kMaterial);
        code = true;
    }
    if ((changed & kStateLights) != 0) {
        l.lights = state.lights;
        l.lightOn = state.lightOn;
        bump(kLights);
        code = true;
    }
    // Raster state has no uniform group, so no version is raised; the flag alone makes the caller
    // run ApplyGLState.
    if ((changed & kStateRaster) != 0) {
        CopyRaster(l, state);
        raster = true;
    }
    return code;
}

// Compares the groups of the state written since the last draw with what that draw applied, and the inputs
// and viewport; each changed group gets a new version. Returns whether anything the program's code depends on
// changed; raster tells of GL state.
bool TrackChanges(sFixedFunction& f, const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                  const std::array<bool, kStageCount>& textured, bool& raster)
{
    auto bump = [&](eUniformGroup group) { f.version[group] = f.nextVersion++; };
    // Reading and clearing the marks together means edits noted after this draw count towards the
    // next one.
    const std::uint32_t edited = std::exchange(f.edited, 0U);
    // Nothing applied earlier can be relied on, so all groups get new versions and the whole state
    // is copied, samplers included.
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
#ifndef NDEBUG
    // Debug builds also compare the groups nobody marked, since a difference there would otherwise
    // be missed. Samplers are excluded because TakeChanges never copies them.
    if (std::uint32_t unmarked = DifferingGroups(f.last, state, kStateAll & ~kStateSamplers & ~edited)) {
        StopAtUnmarkedChange(unmarked);
    }
#endif
    // Marked groups are still compared, so writing the same value again causes no upload.
    bool code = TakeChanges(f, state, DifferingGroups(f.last, state, edited), raster);
    if (!(f.inputs == inputs)) {
        f.inputs = inputs;
        bump(kInputs);
        code = true;
    }
    // Only the size matters to this group: going from 800x600 to 1024x768 renews it, while moving
    // the viewport does not.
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

// Builds the general program up front, because every later fallback relies on it; if it fails,
// nothing is kept and error holds the log. Calling it again after success does nothing.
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

// The general program is in the map like the others, so the loop deletes it once with them. The GL
// context must still be current.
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

// Touches no GL; the next ApplyFixedFunction notices the difference from its stored setting.
void AllowVariants(bool allow)
{
    g_allowVariants = allow;
}

// Keeps the programs and drops only the trust in what was applied, so the next draw sends GL state
// and uniforms afresh.
void InvalidateFixedFunction()
{
    if (Device().fixed != nullptr) {
        Fixed().valid = false;
    }
}

// Marks add up until the next draw takes them. Marks made before creation can be dropped, because
// a new sFixedFunction starts with every group marked and nothing valid.
void NoteStateEdits(std::uint32_t groups)
{
    if (Device().fixed != nullptr) {
        Fixed().edited |= groups;
    }
}

// Returns the subset of groups in which a and b differ; differences outside the requested groups
// are not reported.
std::uint32_t DifferingGroups(const sRenderState& a, const sRenderState& b, std::uint32_t groups)
{
    std::uint32_t differ = 0;
    // Each comparison is passed as a lambda so that groups not asked for cost no comparing.
    auto check = [&](std::uint32_t group, auto equal) {
        if ((groups & group) != 0 && !equal()) {
            differ |= group;
        }
    };
    check(kStateTransforms, [&] { return a.world == b.world && a.view == b.view && a.projection == b.projection; });
    check(kStateClip, [&] {
        return a.clipPlanes == b.clipPlanes && a.clipPlaneMask == b.clipPlaneMask &&
               a.clipPlanesInClipSpace == b.clipPlanesInClipSpace;
    });
    check(kStateStages, [&] { return a.stages == b.stages && a.textureFactor == b.textureFactor; });
    check(kStateAlpha,
          [&] { return a.alphaTest == b.alphaTest && a.alphaFunc == b.alphaFunc && a.alphaRef == b.alphaRef; });
    check(kStateMaterial, [&] { return MaterialEqual(a, b); });
    check(kStateLights, [&] { return a.lights == b.lights && a.lightOn == b.lightOn; });
    check(kStateRaster, [&] { return RasterEqual(a, b); });
    check(kStateSamplers, [&] { return a.samplers == b.samplers; });
    return differ;
}

void StopAtUnmarkedChange(std::uint32_t groups)
{
    Report(eReportLevel::Error, "The render state changed in groups 0x%x without EditState marking them\n", groups);
    std::abort();
}

// Counts successful builds, the general program included; drawing again with a known key does not
// raise it.
std::size_t FixedProgramCount()
{
    return Device().fixed != nullptr ? Fixed().made : 0;
}

// Prepares GL for one draw in a fixed order: find the changes, choose the program, apply GL state,
// bind, then upload. It needs CreateFixedFunction to have succeeded.
void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured)
{
    sFixedFunction& f = Fixed();
    bool raster = false;
    bool code = TrackChanges(f, state, inputs, viewport, textured, raster);
    // The key is worked out again only when something that shapes the code changed, so a draw with
    // new matrices alone keeps its program.
    if (code || f.current == nullptr || f.variants != g_allowVariants) {
        f.variants = g_allowVariants;
        sVariantKey key;
        key.general = true;
        if (f.variants) {
            key = VariantKeyOf(state, inputs, textured);
        }
        if (f.current == nullptr || !(key == f.currentKey)) {
            f.current = ProgramFor(f, key);
            // Stores the requested key even after a fallback, so repeated draws with a key that
            // failed do not compile it each time.
            f.currentKey = key;
        }
    }
    if (raster) {
        ApplyGLState(state);
    }
    sProgram& program = *f.current;
    Device().gl.UseProgram(program.program);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        // Suppose lights are at version 12 when program A draws, then become 13 while B draws.
        // Back on A, 12 differs from 13, so A gets the new lights although nothing changed since
        // B's draw.
        if (program.sent[g] != f.version[g]) {
            UploadUniforms(static_cast<eUniformGroup>(g), program.at, f.last, f.inputs, f.viewport, f.textured);
            program.sent[g] = f.version[g];
        }
    }
}

} // namespace platform::gpu::internal
