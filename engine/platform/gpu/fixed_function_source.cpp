// The sources of the shader that stands in for fixed function.

#include "engine/platform/gpu/internal.h"

#include <string>

namespace platform::gpu::internal {

const char* const kFixedVertexSource = R"(#version 330 core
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

namespace {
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
} // namespace

// Unrolled so that each stage names its own sampler (GLSL 3.30 indexes sampler arrays only by constants).
// With a state block, the stage operations are written in as constants: the compiler then drops every
// operation not in use, which matters on software rasterisers. Without one, uniforms choose them.
std::string FixedFragmentSource(const sRenderState* state, const std::array<bool, kStageCount>& textured)
{
    std::string source = kFragmentHead;
    source += "    do {\n";
    for (int s = 0; s < kStageCount; ++s) {
        std::string i = std::to_string(s);
        std::string colorOp = "uColorOp[" + i + "]";
        std::string colorArg1 = "uColorArg1[" + i + "]";
        std::string colorArg2 = "uColorArg2[" + i + "]";
        std::string alphaOp = "uAlphaOp[" + i + "]";
        std::string alphaArg1 = "uAlphaArg1[" + i + "]";
        std::string alphaArg2 = "uAlphaArg2[" + i + "]";
        std::string isTextured = "uTextured[" + i + "] != 0";
        if (state != nullptr) {
            const sStage& stage = state->stages[static_cast<std::size_t>(s)];
            if (stage.colorOp == eStageOp::Disable) {
                break;
            }
            auto n = [](auto value) { return std::to_string(static_cast<int>(value)); };
            colorOp = n(stage.colorOp);
            colorArg1 = n(stage.colorArg1);
            colorArg2 = n(stage.colorArg2);
            alphaOp = n(stage.alphaOp);
            alphaArg1 = n(stage.alphaArg1);
            alphaArg2 = n(stage.alphaArg2);
            isTextured = textured[static_cast<std::size_t>(s)] ? "true" : "false";
        }
        source += "        if (" + colorOp + " == 0) break;\n";
        source += "        tex = " + isTextured + " ? texture(uTex" + i + ", vTex[" + i + "].xy) : vec4(1.0);\n";
        source += "        {\n";
        source += "            vec3 c = Op(" + colorOp + ", Arg(" + colorArg1 + ", current, tex), Arg(" + colorArg2 +
                  ", current, tex), current, tex).rgb;\n";
        source += "            float a = " + alphaOp + " == 0 ? current.a : Op(" + alphaOp + ", Arg(" + alphaArg1 +
                  ", current, tex), Arg(" + alphaArg2 + ", current, tex), current, tex).a;\n";
        source += "            current = clamp(vec4(c, a), 0.0, 1.0);\n";
        source += "        }\n";
    }
    source += "    } while (false);\n";
    source += kFragmentTail;
    return source;
}

// Names the specialised program a state block needs.
std::string FixedVariantKey(const sRenderState& state, const std::array<bool, kStageCount>& textured)
{
    std::string key;
    for (std::size_t s = 0; s < kStageCount; ++s) {
        const sStage& stage = state.stages[s];
        if (stage.colorOp == eStageOp::Disable) {
            break;
        }
        const int parts[] = {static_cast<int>(stage.colorOp),
                             static_cast<int>(stage.colorArg1),
                             static_cast<int>(stage.colorArg2),
                             static_cast<int>(stage.alphaOp),
                             static_cast<int>(stage.alphaArg1),
                             static_cast<int>(stage.alphaArg2),
                             textured[s] ? 1 : 0};
        for (int part : parts) {
            key += static_cast<char>('a' + part);
        }
        key += '|';
    }
    return key;
}

} // namespace platform::gpu::internal
