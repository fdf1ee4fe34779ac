// The GL state cache: each setter calls GL only when the value differs from what GL holds.

#include "engine/platform/gpu/internal.h"

#include <epoxy/gl.h>

#include <cmath>

namespace platform::gpu::internal {
namespace {

// Maps a cap to its GL enum. The clip planes come last in eCap, so each maps by its distance from
// kClip0: kClip0 + 2 gives GL_CLIP_DISTANCE0 + 2.
GLenum CapOf(cGLCache::eCap cap)
{
    switch (cap) {
    case cGLCache::kDepthTest:
        return GL_DEPTH_TEST;
    case cGLCache::kBlend:
        return GL_BLEND;
    case cGLCache::kCull:
        return GL_CULL_FACE;
    case cGLCache::kScissor:
        return GL_SCISSOR_TEST;
    default:
        return static_cast<GLenum>(GL_CLIP_DISTANCE0 + (cap - cGLCache::kClip0));
    }
}

} // namespace

void cGLCache::Invalidate()
{
    // The small signed fields use -1 for unknown, since the setters store just 0 or 1 in them.
    m_caps.fill(-1);
    m_program = kUnknown;
    m_drawFramebuffer = kUnknown;
    m_readFramebuffer = kUnknown;
    // GL rejects a negative width or height, so no valid viewport or scissor box equals four times
    // -1.
    m_viewport.fill(-1);
    // NaN differs from every float, itself included, so the next DepthRange or ClearDepth is sure
    // to reach GL.
    m_depthRange.fill(NAN);
    m_scissor.fill(-1);
    m_depthFunc = kUnknown;
    m_depthMask = -1;
    m_colorMask = -1;
    m_stencilMask = -1;
    m_cullFace = kUnknown;
    m_blendFunc.fill(kUnknown);
    m_blendEquation.fill(kUnknown);
    // Each 32-bit value is a possible ARGB colour, which leaves none to mean unknown; a separate
    // flag says it instead.
    m_clearColorKnown = false;
    m_clearDepth = NAN;
    m_clearStencil = -1;
    m_activeUnit = kUnknown;
    m_textures.fill(kUnknown);
    m_samplers.fill(kUnknown);
    m_vertexArray = kUnknown;
    m_arrayBuffer = kUnknown;
    m_elementBuffer = kUnknown;
}

void cGLCache::Enable(eCap cap, bool on)
{
    auto want = static_cast<std::int8_t>(on ? 1 : 0);
    if (m_caps[cap] != want) {
        if (on) {
            glEnable(CapOf(cap));
        } else {
            glDisable(CapOf(cap));
        }
        m_caps[cap] = want;
    }
}

void cGLCache::UseProgram(unsigned program)
{
    if (m_program != program) {
        glUseProgram(program);
        m_program = program;
    }
}

void cGLCache::BindFramebuffer(unsigned framebuffer)
{
    // GL_FRAMEBUFFER sets both bindings, so one mismatch is enough to call. With 5 bound for
    // drawing and 3 for reading, binding 5 still has to reach GL to move the read side.
    if (m_drawFramebuffer != framebuffer || m_readFramebuffer != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        m_drawFramebuffer = framebuffer;
        m_readFramebuffer = framebuffer;
    }
}

void cGLCache::BindDrawFramebuffer(unsigned framebuffer)
{
    if (m_drawFramebuffer != framebuffer) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        m_drawFramebuffer = framebuffer;
    }
}

void cGLCache::BindReadFramebuffer(unsigned framebuffer)
{
    if (m_readFramebuffer != framebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        m_readFramebuffer = framebuffer;
    }
}

void cGLCache::Viewport(int x, int y, int width, int height)
{
    std::array<int, 4> want{x, y, width, height};
    if (m_viewport != want) {
        glViewport(x, y, width, height);
        m_viewport = want;
    }
}

void cGLCache::DepthRange(float minZ, float maxZ)
{
    // NaN never compares equal, so an unknown range is always set.
    if (!(m_depthRange[0] == minZ && m_depthRange[1] == maxZ)) {
        glDepthRange(minZ, maxZ);
        m_depthRange = {minZ, maxZ};
    }
}

void cGLCache::Scissor(int x, int y, int width, int height)
{
    std::array<int, 4> want{x, y, width, height};
    if (m_scissor != want) {
        glScissor(x, y, width, height);
        m_scissor = want;
    }
}

void cGLCache::DepthFunc(unsigned func)
{
    if (m_depthFunc != func) {
        glDepthFunc(func);
        m_depthFunc = func;
    }
}

void cGLCache::DepthMask(bool write)
{
    auto want = static_cast<std::int8_t>(write ? 1 : 0);
    if (m_depthMask != want) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        m_depthMask = want;
    }
}

void cGLCache::ColorMaskAll()
{
    // The cache can only open the mask fully, so it needs just two states: 1 for open and -1 for
    // unknown.
    if (m_colorMask != 1) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_colorMask = 1;
    }
}

void cGLCache::StencilMaskAll()
{
    if (m_stencilMask != 1) {
        // 0xFF opens all eight bits of the GL_DEPTH24_STENCIL8 surfaces.
        glStencilMask(0xFF);
        m_stencilMask = 1;
    }
}

void cGLCache::CullFace(unsigned face)
{
    if (m_cullFace != face) {
        glCullFace(face);
        m_cullFace = face;
    }
}

void cGLCache::BlendFunc(unsigned src, unsigned dest, unsigned srcAlpha, unsigned destAlpha)
{
    // The four factors are compared and sent together, so a change in alpha alone sends the colour
    // factors again too.
    std::array<unsigned, 4> want{src, dest, srcAlpha, destAlpha};
    if (m_blendFunc != want) {
        glBlendFuncSeparate(src, dest, srcAlpha, destAlpha);
        m_blendFunc = want;
    }
}

void cGLCache::BlendEquation(unsigned color, unsigned alpha)
{
    std::array<unsigned, 2> want{color, alpha};
    if (m_blendEquation != want) {
        glBlendEquationSeparate(color, alpha);
        m_blendEquation = want;
    }
}

void cGLCache::ClearColor(std::uint32_t argb)
{
    if (!m_clearColorKnown || m_clearColor != argb) {
        // Splits ARGB into GL's red, green, blue, alpha order and scales each byte to 0..1.
        // 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128/255, about 0.5.
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0F, static_cast<float>((argb >> 8) & 0xFF) / 255.0F,
                     static_cast<float>(argb & 0xFF) / 255.0F, static_cast<float>(argb >> 24) / 255.0F);
        m_clearColor = argb;
        m_clearColorKnown = true;
    }
}

void cGLCache::ClearDepth(float depth)
{
    // Written as a negated equality so that the NaN left by Invalidate counts as different.
    if (!(m_clearDepth == depth)) {
        glClearDepth(depth);
        m_clearDepth = depth;
    }
}

void cGLCache::ClearStencil(int stencil)
{
    if (m_clearStencil != stencil) {
        glClearStencil(stencil);
        m_clearStencil = stencil;
    }
}

void cGLCache::ActiveTexture(int unit)
{
    auto want = static_cast<unsigned>(unit);
    if (m_activeUnit != want) {
        glActiveTexture(GL_TEXTURE0 + want);
        m_activeUnit = want;
    }
}

void cGLCache::BindTexture(int unit, unsigned name)
{
    auto at = static_cast<std::size_t>(unit);
    if (m_textures[at] != name) {
        // glBindTexture acts on the active unit, so the unit must be switched first. When the name
        // already matches, neither call is made and another unit may stay active.
        ActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, name);
        m_textures[at] = name;
    }
}

void cGLCache::SelectTexture(int unit, unsigned name)
{
    // BindTexture may return without touching the active unit, so it is set here first. Without
    // this, a following glTexParameter or glTexImage call could change a texture on another unit.
    ActiveTexture(unit);
    BindTexture(unit, name);
}

void cGLCache::BindSampler(int unit, unsigned name)
{
    auto at = static_cast<std::size_t>(unit);
    if (m_samplers[at] != name) {
        // glBindSampler takes the unit as an argument, so the active unit does not matter here.
        // Samplers exist for the stages only: unit kStageCount has a texture slot but no sampler
        // slot.
        glBindSampler(static_cast<GLuint>(unit), name);
        m_samplers[at] = name;
    }
}

void cGLCache::BindVertexArray(unsigned name)
{
    if (m_vertexArray != name) {
        glBindVertexArray(name);
        m_vertexArray = name;
        m_elementBuffer = kUnknown; // element buffers belong to the vertex array
    }
}

void cGLCache::BindArrayBuffer(unsigned name)
{
    if (m_arrayBuffer != name) {
        glBindBuffer(GL_ARRAY_BUFFER, name);
        m_arrayBuffer = name;
    }
}

void cGLCache::BindElementBuffer(unsigned name)
{
    if (m_elementBuffer != name) {
        // GL records this binding in the current vertex array, so the vertex array must be bound
        // before its element buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        m_elementBuffer = name;
    }
}

void cGLCache::ForgetTexture(unsigned name)
{
    // The same name may sit on several units, so all of them are searched. If an entry stayed, a
    // new texture given the same name would look bound already and BindTexture would skip it.
    for (unsigned& bound : m_textures) {
        if (bound == name) {
            bound = kUnknown;
        }
    }
}

void cGLCache::ForgetBuffer(unsigned name)
{
    if (m_arrayBuffer == name) {
        m_arrayBuffer = kUnknown;
    }
    if (m_elementBuffer == name) {
        m_elementBuffer = kUnknown;
    }
}

} // namespace platform::gpu::internal
