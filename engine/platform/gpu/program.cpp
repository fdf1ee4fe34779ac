// Effect programs on the GL side: linking, the parameter blocks, and the draw-time application.

#include "engine/platform/gpu/effect.h"
#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <cstring>

namespace platform::gpu::internal {
namespace {

const cGpuEffect* g_effect = nullptr;
sEffectProgram* g_program = nullptr;

// Writes one parameter's values into a block at the member's place, in the member's layout. An HLSL row is a
// column of the translated code, so HLSL element (r, c) is column r, component c.
void WriteMember(const sBlockMember& m, const sEffectParameter& p, const std::vector<float>& values,
                 std::vector<std::uint8_t>& block)
{
    const auto rows = static_cast<std::uint32_t>(p.rows);
    const auto columns = static_cast<std::uint32_t>(p.columns);
    const std::uint32_t elements = m.arraySize > 0 ? m.arraySize : 1;
    const std::uint32_t perElement = rows * columns;
    for (std::uint32_t e = 0; e < elements; ++e) {
        for (std::uint32_t r = 0; r < rows && r < m.columns; ++r) {
            for (std::uint32_t c = 0; c < columns && c < m.vectorSize; ++c) {
                std::size_t index = static_cast<std::size_t>(e) * perElement + r * columns + c;
                if (index >= values.size()) {
                    return;
                }
                std::uint64_t at = m.offset + static_cast<std::uint64_t>(e) * m.arrayStride;
                if (m.columns > 1) {
                    at += m.rowMajor ? c * m.matrixStride + r * 4 : r * m.matrixStride + c * 4;
                } else {
                    at += c * 4;
                }
                if (at + 4 > block.size()) {
                    continue;
                }
                if (m.integer) {
                    auto v = static_cast<std::int32_t>(values[index]);
                    std::memcpy(block.data() + at, &v, 4);
                } else {
                    std::memcpy(block.data() + at, &values[index], 4);
                }
            }
        }
    }
}

} // namespace

sEffectProgram::~sEffectProgram()
{
    if (program != 0 && generation == Generation()) {
        QueueDelete(eGLKind::Program, program);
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

bool LinkEffectProgram(sEffectProgram& p, const cGpuEffect& effect, std::string& errors)
{
    if (p.program != 0 && p.generation == Generation()) {
        return true;
    }
    if (p.failed) {
        return false;
    }
    p.program = LinkProgram(p.stages[0].glsl, p.stages[1].glsl, errors);
    if (p.program == 0) {
        p.failed = true;
        return false;
    }
    p.generation = Generation();
    cGLCache& gl = Device().gl;
    gl.UseProgram(p.program);
    for (std::size_t s = 0; s < 2; ++s) {
        p.buffers[s] = 0;
        p.uploaded[s] = 0;
        p.memberSlots[s].clear();
        const sCompiledStage& stage = p.stages[s];
        if (!stage.blockName.empty()) {
            GLuint index = glGetUniformBlockIndex(p.program, stage.blockName.c_str());
            if (index != GL_INVALID_INDEX) {
                glUniformBlockBinding(p.program, index, static_cast<GLuint>(s));
                glGenBuffers(1, &p.buffers[s]);
            }
        }
        for (const sBlockMember& m : stage.members) {
            p.memberSlots[s].push_back(effect.FindParameter(m.name));
        }
        for (const std::string& sampler : stage.samplers) {
            int parameter = effect.FindParameter(sampler);
            GLint at = glGetUniformLocation(p.program, sampler.c_str());
            if (parameter >= 0 && at >= 0) {
                glUniform1i(at, effect.SamplerUnit(parameter));
            }
        }
    }
    p.pixelOffset = glGetUniformLocation(p.program, "uPixelOffset");
    p.clipPlanes = glGetUniformLocation(p.program, "uClipPlanes");
    p.clipMask = glGetUniformLocation(p.program, "uClipMask");
    return true;
}

void SetActiveEffect(const cGpuEffect* effect, sEffectProgram* program)
{
    g_effect = effect;
    g_program = program;
}

bool EffectPassActive()
{
    return g_effect != nullptr && g_program != nullptr && g_program->program != 0;
}

void ApplyEffect(const sRenderState& state, const sViewport& viewport)
{
    sEffectProgram& p = *g_program;
    const cGpuEffect& effect = *g_effect;
    sDeviceState& d = Device();
    ApplyGLState(state);
    d.gl.UseProgram(p.program);
    glUniform2f(p.pixelOffset, 1.0F / static_cast<float>(viewport.width > 0 ? viewport.width : 1),
                1.0F / static_cast<float>(viewport.height > 0 ? viewport.height : 1));
    glUniform1i(p.clipMask, static_cast<GLint>(state.clipPlaneMask & 15U));
    if (state.clipPlaneMask != 0) {
        float planes[16];
        for (std::size_t i = 0; i < kClipPlaneCount; ++i) {
            const sPlane& plane = state.clipPlanes[i];
            planes[i * 4] = plane.a;
            planes[i * 4 + 1] = plane.b;
            planes[i * 4 + 2] = plane.c;
            planes[i * 4 + 3] = plane.d;
        }
        glUniform4fv(p.clipPlanes, 4, planes);
    }
    const sEffectDescription& description = effect.Description();
    for (std::size_t s = 0; s < 2; ++s) {
        if (p.buffers[s] == 0) {
            continue;
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(s), p.buffers[s]);
        if (p.uploaded[s] == effect.Version()) {
            continue;
        }
        const sCompiledStage& stage = p.stages[s];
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
