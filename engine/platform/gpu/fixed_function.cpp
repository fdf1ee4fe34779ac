// The uber-shader that draws with the classic fixed-function pipeline's rules, driven by the state block.

#include "engine/platform/gpu/internal.h"

#include <epoxy/gl.h>

#include <cmath>
#include <optional>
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

struct sProgram
{
    GLuint program = 0;
    sLocations at{};
};

constexpr const char* kGeneralKey = "*";
constexpr std::size_t kMaxVariants = 64;
bool g_variants = true;
GLuint g_vertexShader = 0;
std::unordered_map<std::string, sProgram> g_programs; // by variant key; kGeneralKey is the uniform-driven one
GLuint g_program = 0;                                 // the one in use
sLocations g_at{};
std::optional<sRenderState> g_state;
sVertexInputs g_inputs;
sViewport g_viewport;
std::array<bool, kStageCount> g_textured{};
bool g_valid = false;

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
    if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareOf(s.depthFunc));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    // Rows run top-down in our targets, so a clockwise screen triangle is counter-clockwise to GL.
    glFrontFace(GL_CCW);
    if (s.cull == eCull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == eCull::CounterClockwise ? GL_BACK : GL_FRONT);
    }
    if (s.blend) {
        glEnable(GL_BLEND);
        if (s.separateAlpha) {
            glBlendFuncSeparate(BlendOf(s.srcBlend), BlendOf(s.destBlend), BlendOf(s.srcBlendAlpha),
                                BlendOf(s.destBlendAlpha));
            glBlendEquationSeparate(BlendOpOf(s.blendOp), BlendOpOf(s.blendOpAlpha));
        } else {
            glBlendFunc(BlendOf(s.srcBlend), BlendOf(s.destBlend));
            glBlendEquation(BlendOpOf(s.blendOp));
        }
    } else {
        glDisable(GL_BLEND);
    }
    for (int i = 0; i < kClipPlaneCount; ++i) {
        if ((s.clipPlaneMask & (1U << i)) != 0) {
            glEnable(static_cast<GLenum>(GL_CLIP_DISTANCE0 + i));
        } else {
            glDisable(static_cast<GLenum>(GL_CLIP_DISTANCE0 + i));
        }
    }
}

void ApplyUniforms(const sRenderState& s)
{
    glUniformMatrix4fv(g_at.world, 1, GL_FALSE, s.world.m.data());
    glUniformMatrix4fv(g_at.view, 1, GL_FALSE, s.view.m.data());
    glUniformMatrix4fv(g_at.proj, 1, GL_FALSE, s.projection.m.data());
    std::array<float, 9> normal = NormalMatrix(Multiply(s.world, s.view));
    glUniformMatrix3fv(g_at.normalMatrix, 1, GL_FALSE, normal.data());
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
    glUniform4fv(g_at.clipPlanes, 4, planes.data());
    glUniform1i(g_at.clipInClipSpace, s.clipPlanesInClipSpace ? 1 : 0);

    std::array<GLint, 8> coordIndex{}, transform{}, colorOp{}, colorArg1{}, colorArg2{}, alphaOp{}, alphaArg1{},
        alphaArg2{};
    std::array<float, 16 * 8> matrices{};
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const sStage& st = s.stages[i];
        coordIndex[i] = st.texCoordIndex >= 0 && st.texCoordIndex < kStageCount ? st.texCoordIndex : 0;
        transform[i] = st.texTransformCount;
        for (std::size_t k = 0; k < 16; ++k) {
            matrices[i * 16 + k] = st.texMatrix.m[k];
        }
        colorOp[i] = static_cast<GLint>(st.colorOp);
        colorArg1[i] = static_cast<GLint>(st.colorArg1);
        colorArg2[i] = static_cast<GLint>(st.colorArg2);
        alphaOp[i] = static_cast<GLint>(st.alphaOp);
        alphaArg1[i] = static_cast<GLint>(st.alphaArg1);
        alphaArg2[i] = static_cast<GLint>(st.alphaArg2);
    }
    glUniform1iv(g_at.texCoordIndex, 8, coordIndex.data());
    glUniform1iv(g_at.texTransform, 8, transform.data());
    glUniformMatrix4fv(g_at.texMatrix, 8, GL_FALSE, matrices.data());
    glUniform1iv(g_at.colorOp, 8, colorOp.data());
    glUniform1iv(g_at.colorArg1, 8, colorArg1.data());
    glUniform1iv(g_at.colorArg2, 8, colorArg2.data());
    glUniform1iv(g_at.alphaOp, 8, alphaOp.data());
    glUniform1iv(g_at.alphaArg1, 8, alphaArg1.data());
    glUniform1iv(g_at.alphaArg2, 8, alphaArg2.data());
    std::array<float, 4> factor = ColorOf(s.textureFactor);
    glUniform4fv(g_at.factor, 1, factor.data());
    glUniform1i(g_at.alphaFunc, s.alphaTest ? static_cast<GLint>(s.alphaFunc) : static_cast<GLint>(eCompare::Always));
    glUniform1f(g_at.alphaRef, static_cast<float>(s.alphaRef));

    glUniform1i(g_at.lighting, s.lighting ? 1 : 0);
    glUniform1i(g_at.normalize, s.normalizeNormals ? 1 : 0);
    glUniform1i(g_at.colorVertex, s.colorVertex ? 1 : 0);
    glUniform1i(g_at.diffuseSource, static_cast<GLint>(s.diffuseSource));
    glUniform1i(g_at.ambientSource, static_cast<GLint>(s.ambientSource));
    glUniform1i(g_at.emissiveSource, static_cast<GLint>(s.emissiveSource));
    std::array<float, 4> ambient = ColorOf(s.ambient);
    glUniform4fv(g_at.ambient, 1, ambient.data());
    SetColor(g_at.matDiffuse, s.material.diffuse);
    SetColor(g_at.matAmbient, s.material.ambient);
    SetColor(g_at.matEmissive, s.material.emissive);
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
    glUniform1iv(g_at.lightOn, 4, on.data());
    glUniform1iv(g_at.lightType, 4, type.data());
    glUniform4fv(g_at.lightDiffuse, 4, diffuse.data());
    glUniform4fv(g_at.lightAmbient, 4, ambientLight.data());
    glUniform4fv(g_at.lightAttenuation, 4, attenuation.data());
    glUniform3fv(g_at.lightPosition, 4, position.data());
    glUniform3fv(g_at.lightDirection, 4, direction.data());
    glUniform3fv(g_at.lightSpot, 4, spot.data());
}

// Links the shared vertex shader with a fragment shader; 0 on failure.
GLuint Link(const std::string& fragmentSource, std::string& error)
{
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, g_vertexShader);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, g_vertexShader);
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

sProgram MakeProgram(GLuint program)
{
    sProgram made{program, LocationsOf(program)};
    glUseProgram(program);
    for (int i = 0; i < kStageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        glUniform1i(At(program, name.c_str()), i);
    }
    return made;
}

// The program for a state block: its specialised variant, made on first use, or the general one.
const sProgram& ProgramFor(const sRenderState& state, const std::array<bool, kStageCount>& textured)
{
    std::string key = g_variants ? FixedVariantKey(state, textured) : kGeneralKey;
    auto found = g_programs.find(key);
    if (found != g_programs.end()) {
        return found->second;
    }
    if (g_programs.size() < kMaxVariants) {
        std::string error;
        GLuint program = Link(FixedFragmentSource(&state, textured), error);
        if (program != 0) {
            return g_programs.emplace(key, MakeProgram(program)).first->second;
        }
    }
    return g_programs.at(kGeneralKey);
}

} // namespace

bool CreateFixedFunction(std::string& error)
{
    if (g_vertexShader != 0) {
        return true;
    }
    g_vertexShader = Compile(GL_VERTEX_SHADER, kFixedVertexSource, error);
    if (g_vertexShader == 0) {
        return false;
    }
    std::array<bool, kStageCount> textured{};
    GLuint general = Link(FixedFragmentSource(nullptr, textured), error);
    if (general == 0) {
        glDeleteShader(g_vertexShader);
        g_vertexShader = 0;
        return false;
    }
    g_programs.emplace(kGeneralKey, MakeProgram(general));
    g_program = 0;
    g_valid = false;
    return true;
}

void DestroyFixedFunction()
{
    for (auto& [key, program] : g_programs) {
        glDeleteProgram(program.program);
    }
    g_programs.clear();
    if (g_vertexShader != 0) {
        glDeleteShader(g_vertexShader);
        g_vertexShader = 0;
    }
    g_program = 0;
    g_state.reset();
    g_valid = false;
}

void AllowVariants(bool allow)
{
    g_variants = allow;
    g_valid = false;
}

void InvalidateFixedFunction()
{
    g_valid = false;
}

void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured)
{
    bool changed = !g_valid || !g_state || !(*g_state == state) || g_textured != textured;
    if (changed) {
        const sProgram& program = ProgramFor(state, textured);
        if (program.program != g_program) {
            // Uniforms belong to a program: a switch sends them all again.
            g_program = program.program;
            g_at = program.at;
            g_valid = false;
        }
    }
    glUseProgram(g_program);
    if (!g_valid || !g_state || !(*g_state == state)) {
        ApplyGLState(state);
        ApplyUniforms(state);
        g_state = state;
    }
    if (!g_valid || !(g_inputs == inputs)) {
        glUniform1i(g_at.hasDiffuse, inputs.hasDiffuse ? 1 : 0);
        glUniform1iv(g_at.texDims, 8, inputs.texDims.data());
        g_inputs = inputs;
    }
    if (!g_valid || !(g_viewport == viewport)) {
        glUniform2f(g_at.pixelOffset, 1.0F / static_cast<float>(viewport.width > 0 ? viewport.width : 1),
                    1.0F / static_cast<float>(viewport.height > 0 ? viewport.height : 1));
        g_viewport = viewport;
    }
    if (!g_valid || g_textured != textured) {
        std::array<GLint, 8> flags{};
        for (std::size_t i = 0; i < kStageCount; ++i) {
            flags[i] = textured[i] ? 1 : 0;
        }
        glUniform1iv(g_at.textured, 8, flags.data());
        g_textured = textured;
    }
    g_valid = true;
}

} // namespace platform::gpu::internal
