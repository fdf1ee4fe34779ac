// The uber-shader that draws with the classic fixed-function pipeline's rules, driven by the state block.

#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace platform::gpu::internal {
namespace {

struct sLocations
{
    GLint world, view, proj, normalMatrix, pixelOffset, clipPlanes, clipInClipSpace;
    GLint texCoordIndex, texTransform, texDims, texMatrix;
    GLint lighting, normalize, hasDiffuse, colorVertex, diffuseSource, ambientSource, emissiveSource;
    GLint ambient, matDiffuse, matAmbient, matEmissive;
    GLint lightOn, lightType, lightDiffuse, lightAmbient, lightPosition, lightDirection, lightAttenuation, lightSpot;
    GLint textured, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, factor, alphaFunc, alphaRef;
};

// Uniform groups, uploaded to a program only when their version differs from the one it last received.
enum eGroup : std::uint8_t
{
    kTransforms,
    kClip,
    kStages,
    kAlpha,
    kMaterial,
    kLights,
    kInputs,
    kPixelOffset,
    kTextured,
    kGroupCount,
};

struct sProgram
{
    GLuint program = 0;
    sLocations at{};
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

GLint At(GLuint program, const char* name)
{
    return glGetUniformLocation(program, name);
}

std::array<float, 4> ColorOf(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0F, static_cast<float>((argb >> 8) & 0xFF) / 255.0F,
            static_cast<float>(argb & 0xFF) / 255.0F, static_cast<float>(argb >> 24) / 255.0F};
}

// Inverse-transpose of the upper 3x3 of world x view, for normals (row-major, row vectors).
std::array<float, 9> NormalMatrix(const sMatrix& worldView)
{
    auto m = [&](int r, int c) { return worldView.At(r, c); };
    float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    if (std::fabs(det) < 1e-20F) {
        return {0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    float inv = 1.0F / det;
    // Cofactor matrix / det is the inverse-transpose.
    return {(m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv, -(m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) * inv,
            (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv, -(m(0, 1) * m(2, 2) - m(0, 2) * m(2, 1)) * inv,
            (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv, -(m(0, 0) * m(2, 1) - m(0, 1) * m(2, 0)) * inv,
            (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv, -(m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0)) * inv,
            (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv};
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

void SetColor(GLint at, const sColorF& c)
{
    glUniform4f(at, c.r, c.g, c.b, c.a);
}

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

void UploadTransforms(const sLocations& at, const sRenderState& s)
{
    glUniformMatrix4fv(at.world, 1, GL_FALSE, s.world.m.data());
    glUniformMatrix4fv(at.view, 1, GL_FALSE, s.view.m.data());
    glUniformMatrix4fv(at.proj, 1, GL_FALSE, s.projection.m.data());
    if (at.normalMatrix >= 0) {
        std::array<float, 9> normal = NormalMatrix(Multiply(s.world, s.view));
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, normal.data());
    }
}

void UploadClip(const sLocations& at, const sRenderState& s)
{
    std::array<float, 16> planes{};
    for (int i = 0; i < kClipPlaneCount; ++i) {
        // An unused plane keeps everything, whether or not the driver honours the disabled distance.
        bool used = (s.clipPlaneMask & (1U << i)) != 0;
        const sPlane p = used ? s.clipPlanes[static_cast<std::size_t>(i)] : sPlane{0, 0, 0, 1};
        planes[static_cast<std::size_t>(i * 4)] = p.a;
        planes[static_cast<std::size_t>(i * 4 + 1)] = p.b;
        planes[static_cast<std::size_t>(i * 4 + 2)] = p.c;
        planes[static_cast<std::size_t>(i * 4 + 3)] = p.d;
    }
    if (at.clipPlanes >= 0) {
        glUniform4fv(at.clipPlanes, 4, planes.data());
    }
    if (at.clipInClipSpace >= 0) {
        glUniform1i(at.clipInClipSpace, s.clipPlanesInClipSpace ? 1 : 0);
    }
}

void UploadStages(const sLocations& at, const sRenderState& s)
{
    if (at.texMatrix >= 0) {
        std::array<float, 16 * 8> matrices{};
        for (std::size_t i = 0; i < kStageCount; ++i) {
            for (std::size_t k = 0; k < 16; ++k) {
                matrices[i * 16 + k] = s.stages[i].texMatrix.m[k];
            }
        }
        glUniformMatrix4fv(at.texMatrix, 8, GL_FALSE, matrices.data());
    }
    if (at.factor >= 0) {
        std::array<float, 4> factor = ColorOf(s.textureFactor);
        glUniform4fv(at.factor, 1, factor.data());
    }
    if (at.colorOp < 0 && at.texCoordIndex < 0) {
        return; // a variant: the rest is written into its code
    }
    std::array<GLint, 8> coordIndex{}, transform{}, colorOp{}, colorArg1{}, colorArg2{}, alphaOp{}, alphaArg1{},
        alphaArg2{};
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const sStage& st = s.stages[i];
        coordIndex[i] = st.texCoordIndex >= 0 && st.texCoordIndex < kStageCount ? st.texCoordIndex : 0;
        transform[i] = st.texTransformCount;
        colorOp[i] = static_cast<GLint>(st.colorOp);
        colorArg1[i] = static_cast<GLint>(st.colorArg1);
        colorArg2[i] = static_cast<GLint>(st.colorArg2);
        alphaOp[i] = static_cast<GLint>(st.alphaOp);
        alphaArg1[i] = static_cast<GLint>(st.alphaArg1);
        alphaArg2[i] = static_cast<GLint>(st.alphaArg2);
    }
    glUniform1iv(at.texCoordIndex, 8, coordIndex.data());
    glUniform1iv(at.texTransform, 8, transform.data());
    glUniform1iv(at.colorOp, 8, colorOp.data());
    glUniform1iv(at.colorArg1, 8, colorArg1.data());
    glUniform1iv(at.colorArg2, 8, colorArg2.data());
    glUniform1iv(at.alphaOp, 8, alphaOp.data());
    glUniform1iv(at.alphaArg1, 8, alphaArg1.data());
    glUniform1iv(at.alphaArg2, 8, alphaArg2.data());
}

void UploadAlpha(const sLocations& at, const sRenderState& s)
{
    if (at.alphaFunc >= 0) {
        glUniform1i(at.alphaFunc, s.alphaTest ? static_cast<GLint>(s.alphaFunc) : static_cast<GLint>(eCompare::Always));
    }
    if (at.alphaRef >= 0) {
        glUniform1f(at.alphaRef, static_cast<float>(s.alphaRef));
    }
}

void UploadMaterial(const sLocations& at, const sRenderState& s)
{
    if (at.lighting >= 0) {
        glUniform1i(at.lighting, s.lighting ? 1 : 0);
        glUniform1i(at.normalize, s.normalizeNormals ? 1 : 0);
        glUniform1i(at.colorVertex, s.colorVertex ? 1 : 0);
        glUniform1i(at.diffuseSource, static_cast<GLint>(s.diffuseSource));
        glUniform1i(at.ambientSource, static_cast<GLint>(s.ambientSource));
        glUniform1i(at.emissiveSource, static_cast<GLint>(s.emissiveSource));
    }
    if (at.ambient < 0) {
        return; // unlit
    }
    std::array<float, 4> ambient = ColorOf(s.ambient);
    glUniform4fv(at.ambient, 1, ambient.data());
    SetColor(at.matDiffuse, s.material.diffuse);
    SetColor(at.matAmbient, s.material.ambient);
    SetColor(at.matEmissive, s.material.emissive);
}

void UploadLights(const sLocations& at, const sRenderState& s)
{
    if (at.lightDiffuse < 0) {
        return; // unlit
    }
    std::array<GLint, 4> on{}, type{};
    std::array<float, 16> diffuse{}, ambientLight{}, attenuation{};
    std::array<float, 12> position{}, direction{}, spot{};
    for (std::size_t i = 0; i < kLightCount; ++i) {
        const sLight& l = s.lights[i];
        on[i] = s.lightOn[i] ? 1 : 0;
        type[i] = static_cast<GLint>(l.type);
        diffuse[i * 4] = l.diffuse.r;
        diffuse[i * 4 + 1] = l.diffuse.g;
        diffuse[i * 4 + 2] = l.diffuse.b;
        diffuse[i * 4 + 3] = l.diffuse.a;
        ambientLight[i * 4] = l.ambient.r;
        ambientLight[i * 4 + 1] = l.ambient.g;
        ambientLight[i * 4 + 2] = l.ambient.b;
        ambientLight[i * 4 + 3] = l.ambient.a;
        attenuation[i * 4] = l.attenuation0;
        attenuation[i * 4 + 1] = l.attenuation1;
        attenuation[i * 4 + 2] = l.attenuation2;
        attenuation[i * 4 + 3] = l.range;
        position[i * 3] = l.position.x;
        position[i * 3 + 1] = l.position.y;
        position[i * 3 + 2] = l.position.z;
        direction[i * 3] = l.direction.x;
        direction[i * 3 + 1] = l.direction.y;
        direction[i * 3 + 2] = l.direction.z;
        spot[i * 3] = std::cos(l.theta / 2.0F);
        spot[i * 3 + 1] = std::cos(l.phi / 2.0F);
        spot[i * 3 + 2] = l.falloff;
    }
    if (at.lightOn >= 0) {
        glUniform1iv(at.lightOn, 4, on.data());
        glUniform1iv(at.lightType, 4, type.data());
    }
    glUniform4fv(at.lightDiffuse, 4, diffuse.data());
    glUniform4fv(at.lightAmbient, 4, ambientLight.data());
    glUniform4fv(at.lightAttenuation, 4, attenuation.data());
    glUniform3fv(at.lightPosition, 4, position.data());
    glUniform3fv(at.lightDirection, 4, direction.data());
    glUniform3fv(at.lightSpot, 4, spot.data());
}

void Upload(eGroup group, const sLocations& at, const sFixedFunction& f)
{
    const sRenderState& s = f.last;
    switch (group) {
    case kTransforms:
        UploadTransforms(at, s);
        break;
    case kClip:
        UploadClip(at, s);
        break;
    case kStages:
        UploadStages(at, s);
        break;
    case kAlpha:
        UploadAlpha(at, s);
        break;
    case kMaterial:
        UploadMaterial(at, s);
        break;
    case kLights:
        UploadLights(at, s);
        break;
    case kInputs:
        if (at.hasDiffuse >= 0) {
            glUniform1i(at.hasDiffuse, f.inputs.hasDiffuse ? 1 : 0);
            glUniform1iv(at.texDims, 8, f.inputs.texDims.data());
        }
        break;
    case kPixelOffset:
        glUniform2f(at.pixelOffset, 1.0F / static_cast<float>(f.viewport.width > 0 ? f.viewport.width : 1),
                    1.0F / static_cast<float>(f.viewport.height > 0 ? f.viewport.height : 1));
        break;
    case kTextured:
        if (at.textured >= 0) {
            std::array<GLint, 8> flags{};
            for (std::size_t i = 0; i < kStageCount; ++i) {
                flags[i] = f.textured[i] ? 1 : 0;
            }
            glUniform1iv(at.textured, 8, flags.data());
        }
        break;
    case kGroupCount:
        break;
    }
}

// Links a vertex and a fragment shader; 0 on failure.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource, std::string& error)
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

sLocations LocationsOf(GLuint p)
{
    return sLocations{At(p, "uWorld"),
                      At(p, "uView"),
                      At(p, "uProj"),
                      At(p, "uNormalMatrix"),
                      At(p, "uPixelOffset"),
                      At(p, "uClipPlanes"),
                      At(p, "uClipInClipSpace"),
                      At(p, "uTexCoordIndex"),
                      At(p, "uTexTransform"),
                      At(p, "uTexDims"),
                      At(p, "uTexMatrix"),
                      At(p, "uLighting"),
                      At(p, "uNormalize"),
                      At(p, "uHasDiffuse"),
                      At(p, "uColorVertex"),
                      At(p, "uDiffuseSource"),
                      At(p, "uAmbientSource"),
                      At(p, "uEmissiveSource"),
                      At(p, "uAmbient"),
                      At(p, "uMatDiffuse"),
                      At(p, "uMatAmbient"),
                      At(p, "uMatEmissive"),
                      At(p, "uLightOn"),
                      At(p, "uLightType"),
                      At(p, "uLightDiffuse"),
                      At(p, "uLightAmbient"),
                      At(p, "uLightPosition"),
                      At(p, "uLightDirection"),
                      At(p, "uLightAttenuation"),
                      At(p, "uLightSpot"),
                      At(p, "uTextured"),
                      At(p, "uColorOp"),
                      At(p, "uColorArg1"),
                      At(p, "uColorArg2"),
                      At(p, "uAlphaOp"),
                      At(p, "uAlphaArg1"),
                      At(p, "uAlphaArg2"),
                      At(p, "uFactor"),
                      At(p, "uAlphaFunc"),
                      At(p, "uAlphaRef")};
}

// Builds the program of a key and keeps it; null when it does not build (a log line says why).
sProgram* MakeProgram(sFixedFunction& f, const sVariantKey& key, std::string& error)
{
    GLuint program = Link(FixedVertexSource(key), FixedFragmentSource(key), error);
    if (program == 0) {
        return nullptr;
    }
    sProgram made{program, LocationsOf(program), {}};
    Device().gl.UseProgram(program);
    for (int i = 0; i < kStageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        glUniform1i(At(program, name.c_str()), i);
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
    auto bump = [&](eGroup group) { f.version[group] = f.nextVersion++; };
    if (!f.valid) {
        for (int g = 0; g < kGroupCount; ++g) {
            bump(static_cast<eGroup>(g));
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
            Upload(static_cast<eGroup>(g), program.at, f);
            program.sent[g] = f.version[g];
        }
    }
}

} // namespace platform::gpu::internal
