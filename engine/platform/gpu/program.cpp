// Effect programs on the GL side: linking, the parameter blocks, and the draw-time application.

#include "engine/platform/gpu/effect.h"
#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::gpu::internal {
namespace {

// Set and cleared as a pair, and not owned here. ApplyEffect dereferences both without a test, so
// EffectPassActive must hold before it runs.
const cGpuEffect* g_effect = nullptr;
sEffectProgram* g_program = nullptr;

// Writes one parameter's values into a block at the member's place, in the member's layout. An HLSL row is a
// column of the translated code, so HLSL element (r, c) is column r, component c.
void WriteMember(const sBlockMember& m, const sEffectParameter& p, const std::vector<float>& values,
                 std::vector<std::uint8_t>& block)
{
    const auto rows = static_cast<std::uint32_t>(p.rows);
    const auto columns = static_cast<std::uint32_t>(p.columns);
    // An arraySize of 0 marks a member that is no array, written as one element.
    const std::uint32_t elements = m.arraySize > 0 ? m.arraySize : 1;
    const std::uint32_t perElement = rows * columns;
    for (std::uint32_t e = 0; e < elements; ++e) {
        for (std::uint32_t r = 0; r < rows && r < m.columns; ++r) {
            for (std::uint32_t c = 0; c < columns && c < m.vectorSize; ++c) {
                // Values are packed without padding: in an array of 4x4 matrices, element 1, row
                // 2, column 3 is value 16 + 8 + 3 = 27.
                std::size_t index = static_cast<std::size_t>(e) * perElement + r * columns + c;
                // The index only grows through the loops, so once the values run out no later one
                // exists. The rest of the block keeps the zeros ApplyEffect put there.
                if (index >= values.size()) {
                    return;
                }
                std::uint64_t at = m.offset + static_cast<std::uint64_t>(e) * m.arrayStride;
                if (m.columns > 1) {
                    // With a matrixStride of 16, r = 1 and c = 2 land at 16 + 8 = 24, or at 32 + 4
                    // = 36 when the member is row-major.
                    at += m.rowMajor ? c * m.matrixStride + r * 4 : r * m.matrixStride + c * 4;
                } else {
                    at += c * 4;
                }
                // Skips instead of returning, because in a row-major member a later value can lie
                // at a lower offset: r = 0, c = 3 is at 48, r = 1, c = 0 at 4.
                if (at + 4 > block.size()) {
                    continue;
                }
                if (m.integer) {
                    // Saturated: a default such as 1e20 is no int, and converting it as it stands is undefined.
                    float f = values[index];
                    // The upper bound is 2^31 because INT32_MAX has no exact float. In-range
                    // values lose their fraction: 3.7 becomes 3.
                    std::int32_t v = f >= 2147483648.0F    ? INT32_MAX
                                     : f >= -2147483648.0F ? static_cast<std::int32_t>(f)
                                     : f < 0               ? INT32_MIN
                                                           : 0; // NaN
                    std::memcpy(block.data() + at, &v, 4);
                } else {
                    std::memcpy(block.data() + at, &values[index], 4);
                }
            }
        }
    }
}

} // namespace

// Picks the program variant: 0 draws untested, which also serves Always since it rejects nothing;
// otherwise the function's value plus one, so value 2 gives key 3.
unsigned AlphaKey(const sRenderState& state)
{
    return state.alphaTest && state.alphaFunc != eCompare::Always ? static_cast<unsigned>(state.alphaFunc) + 1 : 0;
}

sEffectProgram::~sEffectProgram()
{
    // Names from an earlier generation are dropped without a delete, as the same numbers may now
    // belong to other objects.
    if (generation == Generation()) {
        for (const sEffectVariant& v : variants) {
            if (v.program != 0) {
                QueueDelete(eGLKind::Program, v.program);
            }
        }
        for (unsigned buffer : buffers) {
            if (buffer != 0) {
                QueueDelete(eGLKind::Buffer, buffer);
            }
        }
    }
    if (g_program == this) {
        g_program = nullptr;
        g_effect = nullptr;
    }
}

// Links the variant for one alpha key on first request and returns at once afterwards. Variants
// share the stages, uniform buffers and member slots; only the pixel main differs. A failure is
// remembered, so the same sources are not linked again until the generation changes.
bool LinkEffectProgram(sEffectProgram& p, const cGpuEffect& effect, unsigned alphaKey, std::string& errors)
{
    if (p.generation != Generation()) {
        // The device was made again: the old names went with it.
        p.variants = {};
        p.buffers = {};
        p.uploaded = {};
        p.generation = Generation();
    }
    sEffectVariant& v = p.variants[std::min<std::size_t>(alphaKey, kAlphaKeyCount - 1)];
    if (v.program != 0) {
        return true;
    }
    if (v.failed) {
        return false;
    }
    v.program = LinkProgram(p.stages[0].glsl, p.stages[1].glsl + PixelMain(p.stages[1], alphaKey), errors);
    if (v.program == 0) {
        v.failed = true;
        return false;
    }
    cGLCache& gl = Device().gl;
    // glUniform1i below writes to the program in use, so this one must be current before the
    // sampler units are set.
    gl.UseProgram(v.program);
    for (std::size_t s = 0; s < 2; ++s) {
        // Each variant's link rebuilds this shared list; without the clear its entries would pile
        // up.
        p.memberSlots[s].clear();
        const sCompiledStage& stage = p.stages[s];
        if (!stage.blockName.empty()) {
            GLuint index = glGetUniformBlockIndex(v.program, stage.blockName.c_str());
            // The linker may drop a block nothing reads. If no variant has kept it, the stage has
            // no buffer and ApplyEffect passes over it.
            if (index != GL_INVALID_INDEX) {
                // The stage number doubles as the binding point; ApplyEffect binds the buffer to
                // the same one.
                glUniformBlockBinding(v.program, index, static_cast<GLuint>(s));
                if (p.buffers[s] == 0) {
                    glGenBuffers(1, &p.buffers[s]);
                    p.uploaded[s] = 0;
                }
            }
        }
        for (const sBlockMember& m : stage.members) {
            // A name that is not found is stored too, as a negative slot, to keep this list
            // parallel to stage.members.
            p.memberSlots[s].push_back(effect.FindParameter(m.name));
        }
        for (const std::string& sampler : stage.samplers) {
            int parameter = effect.FindParameter(sampler);
            GLint at = glGetUniformLocation(v.program, sampler.c_str());
            if (parameter >= 0 && at >= 0) {
                glUniform1i(at, effect.SamplerUnit(parameter));
            }
        }
    }
    // Locations belong to one linked program, so each variant keeps its own. An unused uniform
    // gives -1, which GL ignores when it is set.
    v.pixelOffset = glGetUniformLocation(v.program, "uPixelOffset");
    v.clipPlanes = glGetUniformLocation(v.program, "uClipPlanes");
    v.clipMask = glGetUniformLocation(v.program, "uClipMask");
    v.alphaRef = glGetUniformLocation(v.program, "uAlphaRef");
    return true;
}

void SetActiveEffect(const cGpuEffect* effect, sEffectProgram* program)
{
    g_effect = effect;
    g_program = program;
}

bool EffectPassActive()
{
    // Variant 0 is the one tested because ApplyEffect falls back to it when an alpha-tested
    // variant is not available.
    return g_effect != nullptr && g_program != nullptr && g_program->variants[0].program != 0;
}

// Readies GL for a draw with the active effect: fixed state first, then the variant, its per-draw
// uniforms, and last the parameter blocks, sent only if the effect's version has moved on.
void ApplyEffect(const sRenderState& state, const sViewport& viewport)
{
    sEffectProgram& p = *g_program;
    const cGpuEffect& effect = *g_effect;
    sDeviceState& d = Device();
    ApplyGLState(state);
    // The alpha test applies to what the pixel stage writes, as it does to fixed function.
    unsigned key = AlphaKey(state);
    std::string errors;
    // Testing the failed flag first keeps a broken variant from being reported at every draw.
    if (key != 0 && !p.variants[key].failed && !LinkEffectProgram(p, effect, key, errors)) {
        Report(eReportLevel::Error, "The alpha-tested effect program could not be linked, drawn untested: %s\n",
               errors.c_str());
    }
    const sEffectVariant& v = p.variants[p.variants[key].program != 0 ? key : 0];
    // Needed even right after a link, since the fallback may be another program; the uniforms
    // below go to whichever is current.
    d.gl.UseProgram(v.program);
    // Clip space spans 2 units, so 1/size is half a pixel: 800 x 600 gives 0.00125 and about
    // 0.00167. An empty viewport counts as 1 to avoid dividing by zero.
    glUniform2f(v.pixelOffset, 1.0F / static_cast<float>(viewport.width > 0 ? viewport.width : 1),
                1.0F / static_cast<float>(viewport.height > 0 ? viewport.height : 1));
    glUniform1i(v.clipMask, static_cast<GLint>(state.clipPlaneMask & 15U));
    if (v.alphaRef >= 0) {
        glUniform1f(v.alphaRef, static_cast<float>(state.alphaRef));
    }
    // With a mask of 0 the planes are not sent, and the program keeps those of an earlier draw.
    if (state.clipPlaneMask != 0) {
        float planes[16];
        for (std::size_t i = 0; i < kClipPlaneCount; ++i) {
            const sPlane& plane = state.clipPlanes[i];
            planes[i * 4] = plane.a;
            planes[i * 4 + 1] = plane.b;
            planes[i * 4 + 2] = plane.c;
            planes[i * 4 + 3] = plane.d;
        }
        glUniform4fv(v.clipPlanes, 4, planes);
    }
    const sEffectDescription& description = effect.Description();
    for (std::size_t s = 0; s < 2; ++s) {
        if (p.buffers[s] == 0) {
            continue;
        }
        // Comes before the version test because binding points belong to the context and another
        // effect may have taken them. It also sets the general GL_UNIFORM_BUFFER binding that
        // glBufferData writes through.
        glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(s), p.buffers[s]);
        if (p.uploaded[s] == effect.Version()) {
            continue;
        }
        const sCompiledStage& stage = p.stages[s];
        // Zeroed for each stage, so padding and members without a parameter do not carry bytes
        // from the previous block.
        p.scratch.assign(stage.blockSize, 0);
        for (std::size_t m = 0; m < stage.members.size(); ++m) {
            int slot = p.memberSlots[s][m];
            if (slot >= 0) {
                auto index = static_cast<std::size_t>(slot);
                WriteMember(stage.members[m], description.parameters[index], effect.Slots()[index].values, p.scratch);
            }
        }
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(p.scratch.size()), p.scratch.data(), GL_DYNAMIC_DRAW);
        p.uploaded[s] = effect.Version();
    }
}

} // namespace platform::gpu::internal
