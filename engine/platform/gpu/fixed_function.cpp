// The uber-shader that draws with the classic fixed-function pipeline's rules, driven by the state block.

#include "engine/platform/gpu/internal.h"

#include <epoxy/gl.h>

#include <cmath>
#include <optional>
#include <string>

namespace platform::gpu::internal {
namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aTex0;
layout(location = 4) in vec4 aTex1;
layout(location = 5) in vec4 aTex2;
layout(location = 6) in vec4 aTex3;
layout(location = 7) in vec4 aTex4;
layout(location = 8) in vec4 aTex5;
layout(location = 9) in vec4 aTex6;
layout(location = 10) in vec4 aTex7;

uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform vec2 uPixelOffset;
uniform vec4 uClipPlanes[4];
uniform bool uClipInClipSpace;
uniform int uTexCoordIndex[8];
uniform int uTexTransform[8];
uniform int uTexDims[8];
uniform mat4 uTexMatrix[8];

uniform bool uLighting;
uniform bool uNormalize;
uniform bool uHasDiffuse;
uniform bool uColorVertex;
uniform int uDiffuseSource;
uniform int uAmbientSource;
uniform int uEmissiveSource;
uniform vec4 uAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatEmissive;
uniform int uLightOn[4];
uniform int uLightType[4];
uniform vec4 uLightDiffuse[4];
uniform vec4 uLightAmbient[4];
uniform vec3 uLightPosition[4];
uniform vec3 uLightDirection[4];
uniform vec4 uLightAttenuation[4];
uniform vec3 uLightSpot[4];

out vec4 vDiffuse;
out vec4 vTex[8];
out float gl_ClipDistance[4];

vec4 Coord(int set)
{
    vec4 c = set == 0 ? aTex0 : set == 1 ? aTex1 : set == 2 ? aTex2 : set == 3 ? aTex3
           : set == 4 ? aTex4 : set == 5 ? aTex5 : set == 6 ? aTex6 : aTex7;
    int dims = uTexDims[set];
    // Coordinates are extended with a 1 after the last one, then zeros, before the texture matrix.
    if (dims == 1) return vec4(c.x, 1.0, 0.0, 0.0);
    if (dims == 2) return vec4(c.xy, 1.0, 0.0);
    if (dims == 3) return vec4(c.xyz, 1.0);
    return c;
}

vec4 Source(int source, vec4 material, vec4 vertex)
{
    return (source == 1 && uColorVertex && uHasDiffuse) ? vertex : material;
}

void main()
{
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vec4 eye = uView * world;
    vec4 clip = uProj * eye;
    for (int i = 0; i < 4; ++i) {
        gl_ClipDistance[i] = dot(uClipPlanes[i], uClipInClipSpace ? clip : world);
    }

    vec4 vertexColor = uHasDiffuse ? aDiffuse : vec4(1.0);
    if (uLighting) {
        vec3 n = uNormalMatrix * aNormal;
        if (uNormalize && dot(n, n) > 0.0) n = normalize(n);
        vec4 cd = Source(uDiffuseSource, uMatDiffuse, vertexColor);
        vec4 ca = Source(uAmbientSource, uMatAmbient, vertexColor);
        vec4 ce = Source(uEmissiveSource, uMatEmissive, vertexColor);
        vec3 diffuse = vec3(0.0);
        vec3 ambient = vec3(0.0);
        for (int i = 0; i < 4; ++i) {
            if (uLightOn[i] == 0) continue;
            vec3 toLight;
            float factor = 1.0;
            vec3 direction = (uView * vec4(uLightDirection[i], 0.0)).xyz;
            if (uLightType[i] != 0) {
                if (dot(direction, direction) == 0.0) continue; // no direction: no light rather than NaN
                direction = normalize(direction);
            }
            if (uLightType[i] == 2) {
                toLight = -direction;
            } else {
                vec3 delta = (uView * vec4(uLightPosition[i], 1.0)).xyz - eye.xyz;
                float d = length(delta);
                vec4 at = uLightAttenuation[i];
                if (d > at.w) continue;
                toLight = d > 0.0 ? delta / d : vec3(0.0);
                float denominator = at.x + at.y * d + at.z * d * d;
                factor = denominator > 0.0 ? 1.0 / denominator : 1.0;
                if (uLightType[i] == 1) {
                    float rho = dot(direction, -toLight);
                    vec3 spot = uLightSpot[i];
                    if (rho <= spot.y) {
                        factor = 0.0;
                    } else if (rho < spot.x) {
                        factor *= pow((rho - spot.y) / max(spot.x - spot.y, 1e-6), spot.z);
                    }
                }
            }
            diffuse += factor * uLightDiffuse[i].rgb * max(dot(n, toLight), 0.0);
            ambient += factor * uLightAmbient[i].rgb;
        }
        vec3 color = ce.rgb + ca.rgb * (uAmbient.rgb + ambient) + cd.rgb * diffuse;
        vDiffuse = vec4(clamp(color, 0.0, 1.0), clamp(cd.a, 0.0, 1.0));
    } else {
        vDiffuse = vertexColor;
    }

    for (int s = 0; s < 8; ++s) {
        vec4 c = Coord(uTexCoordIndex[s]);
        vTex[s] = uTexTransform[s] != 0 ? uTexMatrix[s] * c : c;
    }

    // Depth 0..1 to GL's -1..1, rows counted from the top, texel centres on integer coordinates.
    gl_Position = vec4(clip.x + clip.w * uPixelOffset.x, -clip.y + clip.w * uPixelOffset.y,
                       2.0 * clip.z - clip.w, clip.w);
}
)";

const char* const kFragmentHead = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vTex[8];
out vec4 fragColor;

uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
uniform sampler2D uTex4;
uniform sampler2D uTex5;
uniform sampler2D uTex6;
uniform sampler2D uTex7;
uniform int uTextured[8];
uniform int uColorOp[8];
uniform int uColorArg1[8];
uniform int uColorArg2[8];
uniform int uAlphaOp[8];
uniform int uAlphaArg1[8];
uniform int uAlphaArg2[8];
uniform vec4 uFactor;
uniform int uAlphaFunc;
uniform float uAlphaRef;

vec4 Arg(int which, vec4 current, vec4 tex)
{
    return which == 0 ? vDiffuse : which == 1 ? current : which == 2 ? tex : uFactor;
}

// Operation numbers follow eStageOp.
vec4 Op(int op, vec4 a1, vec4 a2, vec4 current, vec4 tex)
{
    if (op == 1) return a1;
    if (op == 2) return a2;
    if (op == 3) return a1 * a2;
    if (op == 4) return a1 * a2 * 2.0;
    if (op == 5) return a1 * a2 * 4.0;
    if (op == 6) return a1 + a2;
    if (op == 7) return a1 + a2 - 0.5;
    if (op == 8) return a1 - a2;
    float f = op == 9 ? vDiffuse.a : op == 10 ? tex.a : op == 11 ? uFactor.a : current.a;
    return a1 * f + a2 * (1.0 - f);
}

bool AlphaPasses(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    int f = uAlphaFunc;
    return f == 7 || (f == 1 && a < uAlphaRef) || (f == 2 && a == uAlphaRef) || (f == 3 && a <= uAlphaRef)
        || (f == 4 && a > uAlphaRef) || (f == 5 && a != uAlphaRef) || (f == 6 && a >= uAlphaRef);
}

void main()
{
    vec4 current = vDiffuse;
    vec4 tex;
)";

const char* const kFragmentTail = R"(    if (!AlphaPasses(current.a)) discard;
    fragColor = current;
}
)";

// Unrolled so that each stage names its own sampler (GLSL 3.30 indexes sampler arrays only by constants).
std::string FragmentSource()
{
    std::string source = kFragmentHead;
    source += "    do {\n";
    for (int s = 0; s < kStageCount; ++s) {
        std::string i = std::to_string(s);
        source += "        if (uColorOp[" + i + "] == 0) break;\n";
        source += "        tex = uTextured[" + i + "] != 0 ? texture(uTex" + i + ", vTex[" + i + "].xy) : vec4(1.0);\n";
        source += "        {\n";
        source += "            vec3 c = Op(uColorOp[" + i + "], Arg(uColorArg1[" + i +
                  "], current, tex), Arg(uColorArg2[" + i + "], current, tex), current, tex).rgb;\n";
        source += "            float a = uAlphaOp[" + i + "] == 0 ? current.a : Op(uAlphaOp[" + i +
                  "], Arg(uAlphaArg1[" + i + "], current, tex), Arg(uAlphaArg2[" + i +
                  "], current, tex), current, tex).a;\n";
        source += "            current = clamp(vec4(c, a), 0.0, 1.0);\n";
        source += "        }\n";
    }
    source += "    } while (false);\n";
    source += kFragmentTail;
    return source;
}

struct sLocations
{
    GLint world, view, proj, normalMatrix, pixelOffset, clipPlanes, clipInClipSpace;
    GLint texCoordIndex, texTransform, texDims, texMatrix;
    GLint lighting, normalize, hasDiffuse, colorVertex, diffuseSource, ambientSource, emissiveSource;
    GLint ambient, matDiffuse, matAmbient, matEmissive;
    GLint lightOn, lightType, lightDiffuse, lightAmbient, lightPosition, lightDirection, lightAttenuation, lightSpot;
    GLint textured, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, factor, alphaFunc, alphaRef;
};

GLuint g_program = 0;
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

GLint At(const char* name)
{
    return glGetUniformLocation(g_program, name);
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

} // namespace

bool CreateFixedFunction(std::string& error)
{
    if (g_program != 0) {
        return true;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (vs == 0) {
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource(), error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    g_program = glCreateProgram();
    glAttachShader(g_program, vs);
    glAttachShader(g_program, fs);
    glLinkProgram(g_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g_program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(g_program, sizeof(log), nullptr, log);
        error = log;
        glDeleteProgram(g_program);
        g_program = 0;
        return false;
    }
    g_at = sLocations{At("uWorld"),
                      At("uView"),
                      At("uProj"),
                      At("uNormalMatrix"),
                      At("uPixelOffset"),
                      At("uClipPlanes"),
                      At("uClipInClipSpace"),
                      At("uTexCoordIndex"),
                      At("uTexTransform"),
                      At("uTexDims"),
                      At("uTexMatrix"),
                      At("uLighting"),
                      At("uNormalize"),
                      At("uHasDiffuse"),
                      At("uColorVertex"),
                      At("uDiffuseSource"),
                      At("uAmbientSource"),
                      At("uEmissiveSource"),
                      At("uAmbient"),
                      At("uMatDiffuse"),
                      At("uMatAmbient"),
                      At("uMatEmissive"),
                      At("uLightOn"),
                      At("uLightType"),
                      At("uLightDiffuse"),
                      At("uLightAmbient"),
                      At("uLightPosition"),
                      At("uLightDirection"),
                      At("uLightAttenuation"),
                      At("uLightSpot"),
                      At("uTextured"),
                      At("uColorOp"),
                      At("uColorArg1"),
                      At("uColorArg2"),
                      At("uAlphaOp"),
                      At("uAlphaArg1"),
                      At("uAlphaArg2"),
                      At("uFactor"),
                      At("uAlphaFunc"),
                      At("uAlphaRef")};
    glUseProgram(g_program);
    for (int i = 0; i < kStageCount; ++i) {
        std::string name = "uTex" + std::to_string(i);
        glUniform1i(At(name.c_str()), i);
    }
    g_valid = false;
    return true;
}

void DestroyFixedFunction()
{
    if (g_program != 0) {
        glDeleteProgram(g_program);
        g_program = 0;
    }
    g_state.reset();
    g_valid = false;
}

void InvalidateFixedFunction()
{
    g_valid = false;
}

void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured)
{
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
