// The fixed-function programs' uniforms, sent by group.

#include "engine/platform/gpu/internal.h"

#include <epoxy/gl.h>

#include <cmath>

namespace platform::gpu::internal {
namespace {

// Sends render state to the fixed-function programs, both the general one and the generated
// variants. UniformLocationsOf looks the names up once for a program, and UploadUniforms then
// sends one group at a time through the matching helper. GL gives location -1 for a uniform the
// program does not use, and the helpers treat that as a sign that a feature is absent or already
// written into the code. The glUniform calls act on the program in use, so the one the locations
// came from must be bound first.
GLint At(GLuint program, const char* name)
{
    return glGetUniformLocation(program, name);
}

// Unpacks a colour with alpha in the top byte into the red, green, blue, alpha order GLSL expects.
// 0x80FF4000 becomes about (1.0, 0.251, 0.0, 0.502).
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
    // A flattened transform has no inverse, so normals become zero instead of infinite. The shader
    // skips normalising a zero normal, and such a vertex is left with emissive and ambient light
    // only.
    if (std::fabs(det) < 1e-20F) {
        return {0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    // For a uniform scale of 2 the determinant is 8 and each diagonal cofactor 4, so the diagonal
    // comes out as 0.5.
    float inv = 1.0F / det;
    // Cofactor matrix / det is the inverse-transpose.
    return {(m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv, -(m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) * inv,
            (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv, -(m(0, 1) * m(2, 2) - m(0, 2) * m(2, 1)) * inv,
            (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv, -(m(0, 0) * m(2, 1) - m(0, 1) * m(2, 0)) * inv,
            (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv, -(m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0)) * inv,
            (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv};
}

void SetColor(GLint at, const sColorF& c)
{
    glUniform4f(at, c.r, c.g, c.b, c.a);
}

// Sends the matrices without a transpose. They are row-major for row vectors, and GL reads the
// same floats as columns, so uWorld * v in the shader gives the intended product.
void UploadTransforms(const sUniformLocations& at, const sRenderState& s)
{
    glUniformMatrix4fv(at.world, 1, GL_FALSE, s.world.m.data());
    glUniformMatrix4fv(at.view, 1, GL_FALSE, s.view.m.data());
    glUniformMatrix4fv(at.proj, 1, GL_FALSE, s.projection.m.data());
    // Only lit programs use the normal matrix, so the others skip the inversion.
    if (at.normalMatrix >= 0) {
        // With row vectors the world transform is the left factor, which makes it apply first.
        std::array<float, 9> normal = NormalMatrix(Multiply(s.world, s.view));
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, normal.data());
    }
}

void UploadClip(const sUniformLocations& at, const sRenderState& s)
{
    std::array<float, 16> planes{};
    for (int i = 0; i < kClipPlaneCount; ++i) {
        // An unused plane keeps everything, whether or not the driver honours the disabled distance.
        bool used = (s.clipPlaneMask & (1U << i)) != 0;
        // The substitute plane (0, 0, 0, 1) gives a world-space point with w = 1 a distance of 1,
        // which is never clipped.
        const sPlane p = used ? s.clipPlanes[static_cast<std::size_t>(i)] : sPlane{0, 0, 0, 1};
        planes[static_cast<std::size_t>(i * 4)] = p.a;
        planes[static_cast<std::size_t>(i * 4 + 1)] = p.b;
        planes[static_cast<std::size_t>(i * 4 + 2)] = p.c;
        planes[static_cast<std::size_t>(i * 4 + 3)] = p.d;
    }
    if (at.clipPlanes >= 0) {
        glUniform4fv(at.clipPlanes, 4, planes.data());
    }
    // Only the general program has this switch. A variant has the choice of space in its key.
    if (at.clipInClipSpace >= 0) {
        glUniform1i(at.clipInClipSpace, s.clipPlanesInClipSpace ? 1 : 0);
    }
}

// Texture matrices and the factor are values, so any program that reads them gets them here. The
// operations, arguments and coordinate choices go only to the general program.
void UploadStages(const sUniformLocations& at, const sRenderState& s)
{
    if (at.texMatrix >= 0) {
        std::array<float, 16 * 8> matrices{};
        for (std::size_t i = 0; i < kStageCount; ++i) {
            for (std::size_t k = 0; k < 16; ++k) {
                // Lays the matrices end to end, 16 floats each, so that one call fills the array:
                // stage 2 starts at float 32.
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
        // Same fallback as in VariantKeyOf, so both kinds of program pick the same set. It also
        // keeps the shader's uTexDims lookup within its eight entries.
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

// The function and the reference are checked separately, because a variant has the function in its
// code but can still read the reference as a uniform.
void UploadAlpha(const sUniformLocations& at, const sRenderState& s)
{
    if (at.alphaFunc >= 0) {
        // The general program has no on/off switch for the test, so off is expressed as a
        // comparison that always passes.
        glUniform1i(at.alphaFunc, s.alphaTest ? static_cast<GLint>(s.alphaFunc) : static_cast<GLint>(eCompare::Always));
    }
    if (at.alphaRef >= 0) {
        // Converted to float but not scaled to 0..1, so the shader receives the state's own units.
        glUniform1f(at.alphaRef, static_cast<float>(s.alphaRef));
    }
}

void UploadMaterial(const sUniformLocations& at, const sRenderState& s)
{
    // One location stands for the whole set of switches, which only the general program reads.
    // Variants carry these choices in their lighting bits.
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
    // A lit variant that takes one of these from the vertex colour has no location for it, and GL
    // silently ignores a write to location -1.
    SetColor(at.matDiffuse, s.material.diffuse);
    SetColor(at.matAmbient, s.material.ambient);
    SetColor(at.matEmissive, s.material.emissive);
}

// Packs the lights into flat arrays, one call per property. Positions and directions go out in
// world space and the shader applies uView itself, so a camera change alone does not require
// sending them again.
void UploadLights(const sUniformLocations& at, const sRenderState& s)
{
    // This also holds for a lit variant with every light off, since nothing in its code reads the
    // array.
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
        // The range travels in the fourth attenuation component, which the shader compares with
        // the distance.
        attenuation[i * 4 + 3] = l.range;
        position[i * 3] = l.position.x;
        position[i * 3 + 1] = l.position.y;
        position[i * 3 + 2] = l.position.z;
        direction[i * 3] = l.direction.x;
        direction[i * 3 + 1] = l.direction.y;
        direction[i * 3 + 2] = l.direction.z;
        // The angles span the full cone, so half of each is measured from the axis. A theta of 60
        // degrees, in radians, gives cos(30°), about 0.866. Taking cosines here lets the shader
        // compare them directly with a dot product.
        spot[i * 3] = std::cos(l.theta / 2.0F);
        spot[i * 3 + 1] = std::cos(l.phi / 2.0F);
        spot[i * 3 + 2] = l.falloff;
    }
    // Only the general program tests these at run time. A variant contains code for just the
    // lights that are on.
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

} // namespace

// The program must already be linked, or the lookups fail. The initialisers are positional and all
// of one type, so their order must follow the fields of sUniformLocations. The compiler would not
// notice a swapped pair.
sUniformLocations UniformLocationsOf(unsigned p)
{
    return sUniformLocations{At(p, "uWorld"),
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

// Sends exactly one group, so a caller can resend only what changed. Not every group reads every
// argument: inputs, viewport and textured each serve a single case.
void UploadUniforms(eUniformGroup group, const sUniformLocations& at, const sRenderState& s,
                    const sVertexInputs& inputs, const sViewport& viewport,
                    const std::array<bool, kStageCount>& textured)
{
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
        // uHasDiffuse and uTexDims belong to the general program alone, so one check covers both.
        if (at.hasDiffuse >= 0) {
            glUniform1i(at.hasDiffuse, inputs.hasDiffuse ? 1 : 0);
            glUniform1iv(at.texDims, 8, inputs.texDims.data());
        }
        break;
    case kPixelOffset:
        // Clip space is 2 units wide, so 1 / width is half a pixel: at 800 pixels, 0.00125 against
        // a pixel of 0.0025. The shader multiplies it by w so that it survives the perspective
        // divide. An empty viewport counts as 1 to avoid dividing by zero.
        glUniform2f(at.pixelOffset, 1.0F / static_cast<float>(viewport.width > 0 ? viewport.width : 1),
                    1.0F / static_cast<float>(viewport.height > 0 ? viewport.height : 1));
        break;
    case kTextured:
        // Variants have these flags in their stage keys, so only the general program needs them as
        // uniforms.
        if (at.textured >= 0) {
            std::array<GLint, 8> flags{};
            for (std::size_t i = 0; i < kStageCount; ++i) {
                flags[i] = textured[i] ? 1 : 0;
            }
            glUniform1iv(at.textured, 8, flags.data());
        }
        break;
    // The count is not a group of its own, so nothing is sent for it.
    case kGroupCount:
        break;
    }
}

} // namespace platform::gpu::internal
