// The sources of the shader that stands in for fixed function.

#include "engine/platform/gpu/effect_compiler.h"
#include "engine/platform/gpu/internal.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform::gpu::internal {
namespace {

// The general program: uniforms choose every feature, so one program serves every state.
const char* const kGeneralVertexSource = R"(#version 330 core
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

// Must come first in the assembled fragment shader, because GLSL allows nothing but whitespace and
// comments before #version. FixedFragmentSource searches for the exact text "vTex[8]" to resize
// that array, so the declaration has to keep this spelling. The per-stage operation uniforms are
// declared for variants too, but a variant never reads them, so GL reports no location for them.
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
)";

const char* const kFragmentOps = R"(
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

void main()
{
    vec4 current = vDiffuse;
    vec4 tex;
)";

// The stage fields of a variant key, packed.
constexpr int kOpBits = 4;
// Two bits are enough for the four selectors, 0 to 3, that Arg tells apart.
constexpr int kArgBits = 2;
// The unpacked form of one entry in sVariantKey::stages. It holds just what changes the generated
// text, and PackStage and UnpackStage convert it to and from 24 bits.
struct sStageKey
{
    // Operations must lie in 0..15 and arguments in 0..3 to fit their packed fields.
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    bool textured;
    // coordSet is 0..7, transformed is 0 or 1, and dims is the component count of that coordinate
    // set, with 0 for an absent one. All three stay zero for an untextured stage.
    int coordSet, transformed, dims;
};

// Packs from the lowest bit up: colour operation in bits 0-3, its arguments in 4-7, alpha
// operation in 8-11, its arguments in 12-15, textured in 16, set in 17-19, transformed in 20, dims
// in 21-23. For example, colour operation 3 with arguments 2 and 0, alpha operation 1 with
// arguments 2 and 0, textured, set 0, untransformed and two components gives 0x412123.
std::uint32_t PackStage(const sStageKey& k)
{
    std::uint32_t v = static_cast<std::uint32_t>(k.colorOp);
    int shift = kOpBits;
    // Values are not masked, so one too large for its field would spill into the next field and
    // change its meaning.
    auto put = [&](int value, int bits) {
        v |= static_cast<std::uint32_t>(value) << shift;
        shift += bits;
    };
    put(k.colorArg1, kArgBits);
    put(k.colorArg2, kArgBits);
    put(k.alphaOp, kOpBits);
    put(k.alphaArg1, kArgBits);
    put(k.alphaArg2, kArgBits);
    put(k.textured ? 1 : 0, 1);
    put(k.coordSet, 3);
    put(k.transformed, 1);
    put(k.dims, 3);
    return v;
}

// Reads the fields back in exactly the order and widths PackStage wrote them. A field added, moved
// or widened in one function needs the same change in the other, or every later field decodes
// wrongly.
sStageKey UnpackStage(std::uint32_t v)
{
    int shift = 0;
    auto take = [&](int bits) {
        // The mask keeps the low bits of the shifted value: for a width of 3 it is (1 << 3) - 1 =
        // 7.
        int value = static_cast<int>((v >> shift) & ((1U << bits) - 1));
        shift += bits;
        return value;
    };
    sStageKey k{};
    k.colorOp = take(kOpBits);
    k.colorArg1 = take(kArgBits);
    k.colorArg2 = take(kArgBits);
    k.alphaOp = take(kOpBits);
    k.alphaArg1 = take(kArgBits);
    k.alphaArg2 = take(kArgBits);
    k.textured = take(1) != 0;
    k.coordSet = take(3);
    k.transformed = take(1);
    k.dims = take(3);
    return k;
}

// Lighting bits: 1 on, 2 normalise, 4/8/16 diffuse/ambient/emissive from the vertex colour, then 2 bits per light
// (0 off, else eLightType + 1).
constexpr std::uint32_t kLit = 1;
constexpr std::uint32_t kNormalize = 2;
constexpr std::uint32_t kDiffuseFromVertex = 4;
constexpr std::uint32_t kAmbientFromVertex = 8;
constexpr std::uint32_t kEmissiveFromVertex = 16;
// The first light field sits just above the five flag bits, so light i occupies bits 5 + 2i and 6
// + 2i, and light 3 ends at bit 12.
constexpr int kLightShift = 5;
// The first bit above the four plane bits in sVariantKey::clipPlanes, so one byte holds both the
// mask and the space the planes are tested in.
constexpr std::uint8_t kClipInClipSpace = 16;

std::string N(int value)
{
    return std::to_string(value);
}

// Coordinates are extended with a 1 after the last one, then zeros, before the texture matrix.
std::string ExtendedCoord(int set, int dims)
{
    std::string a = "aTex" + N(set);
    switch (dims) {
    case 0:
        // The attribute must not be named here, because FixedVertexSource declares no input for a
        // set with zero components.
        return "vec4(0.0, 0.0, 0.0, 1.0)"; // an absent set reads as the attribute default
    case 1:
        return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + a + ".xyz, 1.0)";
    default:
        return a;
    }
}

// Emits the GLSL for one enabled light, with the type tests of the general program already
// decided. Type 2 uses only a direction, type 1 adds a cone to a positioned light, and type 0 is a
// position alone. The text relies on eye, n, diffuse and ambient being declared earlier in main()
// by FixedVertexSource.
std::string LightCode(int i, int type)
{
    // Builds the subscript for the uniform arrays, so light 2 gives "[2]". The "vec4 at" in the
    // emitted text is a separate GLSL variable.
    std::string at = "[";
    at += N(i);
    at += ']';
    // The one-pass do block lets break skip the rest of this light, as continue does in the
    // general program's loop. It also scopes the locals, so several lights can be emitted one
    // after another without their names clashing.
    std::string c = "    do {\n";
    c += "        vec3 toLight;\n        float factor = 1.0;\n";
    c += "        vec3 direction = (uView * vec4(uLightDirection" + at + ", 0.0)).xyz;\n";
    if (type != 0) {
        c += "        if (dot(direction, direction) == 0.0) break; // no direction: no light rather than NaN\n";
        c += "        direction = normalize(direction);\n";
    }
    if (type == 2) {
        c += "        toLight = -direction;\n";
    } else {
        c += "        vec3 delta = (uView * vec4(uLightPosition" + at + ", 1.0)).xyz - eye.xyz;\n";
        c += "        float d = length(delta);\n";
        c += "        vec4 at = uLightAttenuation" + at + ";\n";
        // The w component carries the light's range, and a vertex beyond it gets neither diffuse
        // nor ambient from this light.
        c += "        if (d > at.w) break;\n";
        // A vertex exactly at the light would divide by zero. The zero vector gives it no diffuse
        // while ambient still counts.
        c += "        toLight = d > 0.0 ? delta / d : vec3(0.0);\n";
        c += "        float denominator = at.x + at.y * d + at.z * d * d;\n";
        // With attenuation (0, 0.5, 0) and a distance of 4 the denominator is 2 and the factor
        // 0.5. If all three terms are zero, the light stays at full strength instead of becoming
        // infinite.
        c += "        factor = denominator > 0.0 ? 1.0 / denominator : 1.0;\n";
        if (type == 1) {
            c += "        float rho = dot(direction, -toLight);\n";
            c += "        vec3 spot = uLightSpot" + at + ";\n";
            // rho is the cosine of the angle off the spot's axis, and cosines shrink as angles
            // grow, so at or below spot.y means outside the outer cone. With spot.x 0.9, spot.y
            // 0.5, spot.z 2 and rho 0.7, the fade is (0.2 / 0.4) squared, or 0.25.
            c += "        if (rho <= spot.y) {\n            factor = 0.0;\n        } else if (rho < spot.x) {\n";
            c += "            factor *= pow((rho - spot.y) / max(spot.x - spot.y, 1e-6), spot.z);\n        }\n";
        }
    }
    c += "        diffuse += factor * uLightDiffuse" + at + ".rgb * max(dot(n, toLight), 0.0);\n";
    c += "        ambient += factor * uLightAmbient" + at + ".rgb;\n";
    c += "    } while (false);\n";
    return c;
}

} // namespace

// Spells the key as readable text: seven hex digits and a bar for each stage, then the alpha,
// clip, lighting and diffuse fields. A single stage packed as 0x412123 starts the name with
// "0412123|". The general key is just "*", as its other fields do not affect the program.
std::string sVariantKey::Name() const
{
    if (general) {
        return "*";
    }
    std::string name;
    for (int s = 0; s < stageCount; ++s) {
        char text[16];
        std::snprintf(text, sizeof(text), "%07x|", static_cast<unsigned>(stages[static_cast<std::size_t>(s)]));
        name += text;
    }
    char text[64];
    // Lighting is printed in hex because it is a bit field: lit with only light 0 on, at stored
    // type 1, is 1 + (1 << 5), shown as l21.
    std::snprintf(text, sizeof(text), "a%u c%u l%x d%u", static_cast<unsigned>(alphaFunc),
                  static_cast<unsigned>(clipPlanes), static_cast<unsigned>(lighting), hasDiffuse ? 1U : 0U);
    return name + text;
}

// Folds in each field by xor and then a multiply by the 64-bit FNV prime, one whole value at a
// time. A field added to the key that changes the program should be mixed in here as well, or keys
// that differ only in it will collide.
std::size_t sVariantKeyHash::operator()(const sVariantKey& key) const
{
    std::size_t h = key.general ? 1469598103U : 0U;
    auto mix = [&](std::uint32_t v) { h = (h ^ v) * 1099511628211ULL; };
    mix(key.stageCount);
    // Only live stages are mixed. VariantKeyOf writes nothing past stageCount, so the remaining
    // entries say nothing about the program.
    for (int s = 0; s < key.stageCount; ++s) {
        mix(key.stages[static_cast<std::size_t>(s)]);
    }
    mix(key.alphaFunc);
    mix(key.clipPlanes);
    mix(key.lighting);
    mix(key.hasDiffuse ? 1U : 0U);
    return h;
}

// Reduces the render state to what changes the generated code. State that cannot matter is left
// out on purpose, so that draws differing only there share one compiled program. Values such as
// colours, matrices and the alpha reference stay out too, as they travel as uniforms.
sVariantKey VariantKeyOf(const sRenderState& state, const sVertexInputs& inputs,
                         const std::array<bool, kStageCount>& textured)
{
    sVariantKey key;
    for (std::size_t s = 0; s < kStageCount; ++s) {
        const sStage& stage = state.stages[s];
        // The first disabled stage ends the chain, even if later ones are set up. With stages 0, 1
        // and 3 enabled, stageCount becomes 2.
        if (stage.colorOp == eStageOp::Disable) {
            break;
        }
        sStageKey k{};
        k.colorOp = static_cast<int>(stage.colorOp);
        k.colorArg1 = static_cast<int>(stage.colorArg1);
        k.colorArg2 = static_cast<int>(stage.colorArg2);
        k.alphaOp = static_cast<int>(stage.alphaOp);
        // A disabled alpha operation passes the current alpha through, so its arguments are left
        // at zero rather than splitting identical programs into several variants.
        if (stage.alphaOp != eStageOp::Disable) {
            k.alphaArg1 = static_cast<int>(stage.alphaArg1);
            k.alphaArg2 = static_cast<int>(stage.alphaArg2);
        }
        // Coordinates are read only where a texture is sampled.
        k.textured = textured[s];
        if (k.textured) {
            // An index outside the valid sets falls back to set 0, which also keeps it within
            // three bits. UploadStages applies the same rule for the general program.
            k.coordSet = stage.texCoordIndex >= 0 && stage.texCoordIndex < kStageCount ? stage.texCoordIndex : 0;
            // Only whether a transform applies is kept, because the shader multiplies by the whole
            // matrix whatever the count is.
            k.transformed = stage.texTransformCount != 0 ? 1 : 0;
            k.dims = inputs.texDims[static_cast<std::size_t>(k.coordSet)];
        }
        key.stages[s] = PackStage(k);
        key.stageCount = static_cast<std::uint8_t>(s + 1);
    }
    // Zero is reserved for no test, so the function is stored one higher and FixedFragmentSource
    // subtracts it again. A test that always passes counts as no test.
    if (state.alphaTest && state.alphaFunc != eCompare::Always) {
        key.alphaFunc = static_cast<std::uint8_t>(static_cast<int>(state.alphaFunc) + 1);
    }
    key.clipPlanes = static_cast<std::uint8_t>(state.clipPlaneMask & 15U);
    // The space matters only when some plane is on. Setting the bit without planes would make a
    // second key for the same program.
    if (key.clipPlanes != 0 && state.clipPlanesInClipSpace) {
        key.clipPlanes |= kClipInClipSpace;
    }
    if (state.lighting) {
        // The vertex colour replaces a material colour only if the state allows it and the mesh
        // supplies one, the same condition as Source() in the general program.
        bool vertexColor = state.colorVertex && inputs.hasDiffuse;
        key.lighting = kLit | (state.normalizeNormals ? kNormalize : 0U);
        if (vertexColor && state.diffuseSource == eMaterialSource::Diffuse) {
            key.lighting |= kDiffuseFromVertex;
        }
        if (vertexColor && state.ambientSource == eMaterialSource::Diffuse) {
            key.lighting |= kAmbientFromVertex;
        }
        if (vertexColor && state.emissiveSource == eMaterialSource::Diffuse) {
            key.lighting |= kEmissiveFromVertex;
        }
        for (int i = 0; i < kLightCount; ++i) {
            if (state.lightOn[static_cast<std::size_t>(i)]) {
                // Adding 1 leaves 0 free to mean off. Light 1 with type value 2 stores 3 << 7, or
                // 0x180. The sum must stay within 3, or it would run into the next light's bits.
                auto type = static_cast<std::uint32_t>(state.lights[static_cast<std::size_t>(i)].type) + 1;
                key.lighting |= type << (kLightShift + 2 * i);
            }
        }
    } else {
        // Needed only when unlit. With lighting on, the three from-vertex bits already say whether
        // the colour is read.
        key.hasDiffuse = inputs.hasDiffuse;
    }
    return key;
}

// Writes the vertex shader for a key by appending GLSL in order: inputs, uniforms, outputs, then
// main(). Names, attribute locations and arithmetic have to stay in step with the general program,
// since the same vertex data and the same uniform uploads serve both.
std::string FixedVertexSource(const sVariantKey& key)
{
    if (key.general) {
        return kGeneralVertexSource;
    }
    bool lit = (key.lighting & kLit) != 0;
    std::uint32_t fromVertex = key.lighting & (kDiffuseFromVertex | kAmbientFromVertex | kEmissiveFromVertex);
    // aDiffuse is declared only if something reads it. A lit variant that takes every colour from
    // the material gets the constant white, which then goes unused.
    bool readsDiffuse = lit ? fromVertex != 0 : key.hasDiffuse;
    std::array<int, kStageCount> setDims{};
    std::array<bool, kStageCount> setUsed{};
    for (int s = 0; s < key.stageCount; ++s) {
        sStageKey k = UnpackStage(key.stages[static_cast<std::size_t>(s)]);
        // Several stages may share one set. They agree on its dims because VariantKeyOf takes the
        // count from the set, not from the stage.
        if (k.textured && k.dims != 0) {
            setUsed[static_cast<std::size_t>(k.coordSet)] = true;
            setDims[static_cast<std::size_t>(k.coordSet)] = k.dims;
        }
    }
    std::string v = "#version 330 core\nlayout(location = 0) in vec3 aPosition;\n";
    if (lit) {
        v += "layout(location = 1) in vec3 aNormal;\n";
    }
    if (readsDiffuse) {
        v += "layout(location = 2) in vec4 aDiffuse;\n";
    }
    for (int set = 0; set < kStageCount; ++set) {
        if (setUsed[static_cast<std::size_t>(set)]) {
            // Texture sets follow position, normal and diffuse, so set 2 is at location 5, as in
            // the general program.
            v += "layout(location = " + N(3 + set) + ") in vec4 aTex" + N(set) + ";\n";
        }
    }
    v += "uniform mat4 uWorld;\nuniform mat4 uView;\nuniform mat4 uProj;\nuniform vec2 uPixelOffset;\n";
    v += "uniform vec4 uClipPlanes[4];\nuniform mat4 uTexMatrix[8];\n";
    if (lit) {
        v += "uniform mat3 uNormalMatrix;\nuniform vec4 uAmbient;\nuniform vec4 uMatDiffuse;\nuniform vec4 "
             "uMatAmbient;\n"
             "uniform vec4 uMatEmissive;\nuniform vec4 uLightDiffuse[4];\nuniform vec4 uLightAmbient[4];\n"
             "uniform vec3 uLightPosition[4];\nuniform vec3 uLightDirection[4];\nuniform vec4 uLightAttenuation[4];\n"
             "uniform vec3 uLightSpot[4];\n";
    }
    // The size must equal the one FixedFragmentSource writes, or the two shaders will not link. It
    // is at least 1 because GLSL has no zero-length arrays.
    v += "out vec4 vDiffuse;\nout vec4 vTex[" + N(std::max<int>(1, key.stageCount)) + "];\n";
    if ((key.clipPlanes & 15U) != 0) {
        v += "out float gl_ClipDistance[4];\n";
    }
    v += "\nvoid main()\n{\n    vec4 world = uWorld * vec4(aPosition, 1.0);\n    vec4 eye = uView * world;\n"
         "    vec4 clip = uProj * eye;\n";
    v += std::string("    vec4 vertexColor = ") + (readsDiffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
    if (lit) {
        v += "    vec3 n = uNormalMatrix * aNormal;\n";
        if ((key.lighting & kNormalize) != 0) {
            v += "    if (dot(n, n) > 0.0) n = normalize(n);\n";
        }
        v += std::string("    vec4 cd = ") +
             ((key.lighting & kDiffuseFromVertex) != 0 ? "vertexColor" : "uMatDiffuse") + ";\n";
        v += std::string("    vec4 ca = ") +
             ((key.lighting & kAmbientFromVertex) != 0 ? "vertexColor" : "uMatAmbient") + ";\n";
        v += std::string("    vec4 ce = ") +
             ((key.lighting & kEmissiveFromVertex) != 0 ? "vertexColor" : "uMatEmissive") + ";\n";
        v += "    vec3 diffuse = vec3(0.0);\n    vec3 ambient = vec3(0.0);\n";
        for (int i = 0; i < kLightCount; ++i) {
            // Extracts the two bits for light i. Zero is off, and the type LightCode expects is
            // one less than the stored value.
            auto type = static_cast<int>((key.lighting >> (kLightShift + 2 * i)) & 3U);
            if (type != 0) {
                v += LightCode(i, type - 1);
            }
        }
        v += "    vec3 color = ce.rgb + ca.rgb * (uAmbient.rgb + ambient) + cd.rgb * diffuse;\n"
             "    vDiffuse = vec4(clamp(color, 0.0, 1.0), clamp(cd.a, 0.0, 1.0));\n";
    } else {
        v += "    vDiffuse = vertexColor;\n";
    }
    for (int s = 0; s < key.stageCount; ++s) {
        sStageKey k = UnpackStage(key.stages[static_cast<std::size_t>(s)]);
        // An untextured stage leaves its vTex element unwritten, as the fragment variant takes
        // constant white there instead of sampling.
        if (!k.textured) {
            continue;
        }
        std::string coord = ExtendedCoord(k.coordSet, k.dims);
        // The matrix belongs to the stage while the attribute belongs to the set. Stage 1 reading
        // two-component set 0 with a transform becomes vTex[1] = uTexMatrix[1] * vec4(aTex0.xy,
        // 1.0, 0.0).
        v += "    vTex[" + N(s) + "] = " + (k.transformed != 0 ? "uTexMatrix[" + N(s) + "] * " : std::string()) +
             coord + ";\n";
    }
    // "clip" and "world" are the names of the locals declared at the top of the emitted main().
    // The closing brace is added here, after the epilogue, so its text still falls inside main().
    v += VertexEpilogue((key.clipPlanes & 15U) | ((key.clipPlanes & kClipInClipSpace) != 0 ? 16U : 0U), "clip",
                        "world") +
         "}\n";
    return v;
}

// Unrolled so that each stage names its own sampler (GLSL 3.30 indexes sampler arrays only by constants).
// A variant writes its stage operations in as constants, and the compiler drops every operation not in use,
// which matters on software rasterisers. The general program reads them from uniforms.
std::string FixedFragmentSource(const sVariantKey& key)
{
    std::string source = kFragmentHead;
    if (!key.general) {
        // Relies on the search succeeding, as replace throws if handed the not-found position. The
        // 7 is the length of "vTex[8]".
        source.replace(source.find("vTex[8]"), 7, "vTex[" + N(std::max<int>(1, key.stageCount)) + "]");
    }
    // kFragmentOps goes last because it leaves main() open for the stage code below.
    source += std::string(kAlphaTestSource) + kFragmentOps;
    int stages = key.general ? kStageCount : key.stageCount;
    // With the stages unrolled there is no loop to leave, so a one-pass do block gives the break
    // at a disabled stage somewhere to go.
    if (key.general) {
        source += "    do {\n";
    }
    for (int s = 0; s < stages; ++s) {
        std::string i = N(s);
        // These strings start out as uniform reads for the general program. A variant replaces
        // them with literals, so the emission below serves both.
        std::string colorOp = "uColorOp[" + i + "]";
        std::string colorArg1 = "uColorArg1[" + i + "]";
        std::string colorArg2 = "uColorArg2[" + i + "]";
        std::string alphaOp = "uAlphaOp[" + i + "]";
        std::string alphaArg1 = "uAlphaArg1[" + i + "]";
        std::string alphaArg2 = "uAlphaArg2[" + i + "]";
        std::string isTextured = "uTextured[" + i + "] != 0";
        if (!key.general) {
            sStageKey k = UnpackStage(key.stages[static_cast<std::size_t>(s)]);
            colorOp = N(k.colorOp);
            colorArg1 = N(k.colorArg1);
            colorArg2 = N(k.colorArg2);
            alphaOp = N(k.alphaOp);
            alphaArg1 = N(k.alphaArg1);
            alphaArg2 = N(k.alphaArg2);
            isTextured = k.textured ? "true" : "false";
        } else {
            source += "        if (" + colorOp + " == 0) break;\n";
        }
        // Without a texture the stage sees white, so modulating by it leaves the other argument
        // unchanged. Only xy is used, with no division by a later component.
        source += "        tex = " + isTextured + " ? texture(uTex" + i + ", vTex[" + i + "].xy) : vec4(1.0);\n";
        source += "        {\n";
        // Colour and alpha are both computed from the previous stage's current, which is why
        // neither is written back until both are done.
        source += "            vec3 c = Op(" + colorOp + ", Arg(" + colorArg1 + ", current, tex), Arg(" + colorArg2 +
                  ", current, tex), current, tex).rgb;\n";
        source += "            float a = " + alphaOp + " == 0 ? current.a : Op(" + alphaOp + ", Arg(" + alphaArg1 +
                  ", current, tex), Arg(" + alphaArg2 + ", current, tex), current, tex).a;\n";
        // Clamping after each stage keeps an overshoot out of the next one: 0.8 * 0.8 * 2 = 1.28
        // is passed on as 1.0.
        source += "            current = clamp(vec4(c, a), 0.0, 1.0);\n";
        source += "        }\n";
    }
    if (key.general) {
        source += "    } while (false);\n";
        // The general program cannot know whether a test is on, so it always runs one. UploadAlpha
        // sends the always-passing function when the test is off.
        source += "    if (!AlphaPasses(current.a, uAlphaFunc)) discard;\n";
    } else if (key.alphaFunc != 0) {
        // Only an alpha test that can fail pays for the discard (it costs early depth testing).
        source += "    if (!AlphaPasses(current.a, " + N(key.alphaFunc - 1) + ")) discard;\n";
    }
    source += "    fragColor = current;\n}\n";
    return source;
}

} // namespace platform::gpu::internal
