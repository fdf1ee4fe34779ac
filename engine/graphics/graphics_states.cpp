// cGraphics: render states, clip planes, the render-target stack and drawing.

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/device.h"

#include <cmath>

namespace gpu = platform::gpu;

namespace {

// None, Point and unknown values all become point sampling.
gpu::eFilter FilterOf(int filter)
{
    switch (filter) {
    case kTextureFilterLinear:
        return gpu::eFilter::Linear;
    case kTextureFilterAnisotropic:
        return gpu::eFilter::Anisotropic;
    default:
        return gpu::eFilter::Point;
    }
}

gpu::sColorF ColorF(const sColor& c)
{
    return gpu::sColorF{c.r, c.g, c.b, c.a};
}

} // namespace

// A point is kept where a*x + b*y + c*z + d >= 0. With max x 110 the second plane is (-1, 0, 0,
// 110): x 50 gives 60 and stays, x 120 gives -10 and is cut.
std::array<gpu::sPlane, 4> BoxClipPlanes(const cAxisAlignedBox& box)
{
    // Built from the sides directly: planes through three corners need a box with depth.
    return {
        gpu::sPlane{0, 1, 0, -box.min.y},
        gpu::sPlane{-1, 0, 0, box.max.x},
        gpu::sPlane{0, -1, 0, box.max.y},
        gpu::sPlane{1, 0, 0, -box.min.x},
    };
}

// If viewProjection halves x, its inverse doubles it, and the plane (1, 0, 0, -10) becomes (2, 0,
// 0, -10). The edge point x 10 lands at 5, where 2*5 - 10 is again 0. A matrix without an inverse
// returns the plane unchanged.
gpu::sPlane TransformPlane(const gpu::sPlane& plane, const cMatrix& viewProjection)
{
    // A point p kept by the plane (p . plane >= 0) lands at p x VP; the plane that keeps it there is
    // plane x (VP^-1)^T.
    cMatrix inverse = viewProjection;
    if (!inverse.Invert()) {
        return plane;
    }
    inverse.Transpose();
    const float in[4] = {plane.a, plane.b, plane.c, plane.d};
    float out[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            out[column] += in[k] * inverse.m[k][column];
        }
    }
    return gpu::sPlane{out[0], out[1], out[2], out[3]};
}

// Vectors are rows, so world stands left of view x projection. The product uses the viewProjection
// cached at this moment; a later camera change does not update it here.
void cGraphics::SetWorldMatrix(const cMatrix& m)
{
    g_transforms.world = m;
    g_transforms.worldViewProjection = m * g_transforms.viewProjection;
    gpu::EditState(gpu::kStateTransforms).world = ToGpuMatrix(m);
}

void cGraphics::SetBlendMatrix(int /*index*/, const cMatrix& /*m*/) {}

void cGraphics::EnableVertexBlend(bool on)
{
    m_vertexBlend = on;
}

// Depth test and depth write switch together; this call offers no test without writing.
void cGraphics::EnableZBuffer(bool on)
{
    m_depth = on;
    gpu::sRenderState& state = gpu::EditState(gpu::kStateRaster);
    state.depthTest = on;
    state.depthWrite = on;
}

void cGraphics::EnableLighting(bool on)
{
    m_lighting = on;
    gpu::sRenderState& state = gpu::EditState(gpu::kStateMaterial | gpu::kStateStages);
    state.lighting = on;
    gpu::sStage& s = state.stages[0];
    // Stage 0 multiplies the texture by the lit vertex colour, or by the constant texture factor
    // when lighting is off. The draw methods below replace this second argument as they need.
    gpu::eStageArg second = on ? gpu::eStageArg::Diffuse : gpu::eStageArg::Factor;
    s.colorOp = gpu::eStageOp::Modulate;
    s.colorArg1 = gpu::eStageArg::Texture;
    s.colorArg2 = second;
    s.alphaOp = gpu::eStageOp::Modulate;
    s.alphaArg1 = gpu::eStageArg::Texture;
    s.alphaArg2 = second;
}

void cGraphics::SetAmbientColor(const sColor& color)
{
    // Kept in the member as well, because Reset writes it back after the state defaults.
    m_ambient = PackColor(color.a, color.r, color.g, color.b);
    gpu::EditState(gpu::kStateMaterial).ambient = m_ambient;
}

// Not remembered in a member, so a device reset returns it to the default.
void cGraphics::SetSeparateAlphaBlend(bool enable, gpu::eBlendOp alphaOperation)
{
    gpu::sRenderState& state = gpu::EditState(gpu::kStateRaster);
    state.separateAlpha = enable;
    state.blendOpAlpha = alphaOperation;
}

void cGraphics::SetTextureFilter(int filter)
{
    // Compared with the filter last applied, so a repeated request leaves the samplers and the
    // bound-stage flags untouched.
    if (filter == m_appliedFilter) {
        return;
    }
    m_textureFilter = filter;
    ApplyTextureFilter();
}

void cGraphics::ApplyTextureFilter()
{
    m_appliedFilter = m_textureFilter;
    // The stages above 0 are marked as having no bound texture; the flag of stage 0 is left alone.
    for (std::size_t stage = 1; stage < gpu::kStageCount; ++stage) {
        g_stageBound[stage] = false;
    }
    for (gpu::sSampler& sampler : gpu::EditState(gpu::kStateSamplers).samplers) {
        sampler.minFilter = FilterOf(m_textureFilter);
        sampler.magFilter = FilterOf(m_textureFilter);
    }
}

// Keeps the world planes in any case and, with shaders, their clip-space form as well, so that
// EnableClipPlanes can switch between the two later. The clip-space form is tied to the view and
// projection of this call; after a camera change the rectangle has to be set again. Switching off
// ignores the box and leaves the stored planes as they were.
void cGraphics::SetClipRect(bool enable, const cAxisAlignedBox& box)
{
    m_clipEnabled = enable;
    gpu::sRenderState& state = gpu::EditState(gpu::kStateClip);
    if (!enable) {
        state.clipPlaneMask = 0;
        return;
    }
    m_worldPlanes = BoxClipPlanes(box);
    if (g_shaderSupported) {
        for (std::size_t i = 0; i < m_worldPlanes.size(); ++i) {
            m_clipPlanes[i] = TransformPlane(m_worldPlanes[i], g_transforms.viewProjection);
        }
    }
    state.clipPlanes = g_shaderSupported ? m_clipPlanes : m_worldPlanes;
    state.clipPlanesInClipSpace = g_shaderSupported;
    // One bit per plane: 15 is binary 1111, all four sides.
    state.clipPlaneMask = 15;
}

// Reuses the planes of the last SetClipRect: clip space for an effect when shaders are supported,
// world space otherwise. It leaves m_clipEnabled alone, so IsClipEnabled still tells whether a
// rectangle is set while planes are switched for one draw.
void cGraphics::EnableClipPlanes(bool enable, bool forEffect)
{
    gpu::sRenderState& state = gpu::EditState(gpu::kStateClip);
    if (!enable) {
        state.clipPlaneMask = 0;
        return;
    }
    bool clipSpace = forEffect && g_shaderSupported;
    state.clipPlanes = clipSpace ? m_clipPlanes : m_worldPlanes;
    state.clipPlanesInClipSpace = clipSpace;
    state.clipPlaneMask = 15;
}

// Textures stay in the vector after a pop and are reused by depth: push, pop, push draws into the
// first one twice. Only a new texture gets the fill; a reused one still holds its earlier picture.
void cGraphics::PushRenderTarget()
{
    ++m_renderTargetTop;
    auto top = static_cast<std::size_t>(m_renderTargetTop);
    if (top >= m_renderTargets.size()) {
        m_renderTargets.push_back(CreateBackBufferTexture());
        m_renderTargets.back()->Fill(0x00303030);
    }
    m_renderTargets[top]->SetAsRenderTarget();
}

// The stack still owns the returned texture, and the next push to the same depth draws over it.
// Returns null when nothing was pushed.
cTexture* cGraphics::PopRenderTarget()
{
    if (m_renderTargetTop == -1) {
        return nullptr;
    }
    cTexture* popped = m_renderTargets[static_cast<std::size_t>(m_renderTargetTop)].get();
    // Lowered first, because SetRenderTarget(nullptr) then picks the texture below, or the back
    // buffer once the stack is empty.
    --m_renderTargetTop;
    SetRenderTarget(nullptr);
    return popped;
}

// Null means the top of the stack, and the back buffer only when the stack is empty. The stack
// itself does not change.
void cGraphics::SetRenderTarget(const cTexture* texture)
{
    if (texture == nullptr && m_renderTargetTop >= 0) {
        texture = m_renderTargets[static_cast<std::size_t>(m_renderTargetTop)].get();
    }
    if (texture != nullptr) {
        texture->SetAsRenderTarget();
    } else {
        gpu::SetRenderTarget(nullptr);
    }
}

void cGraphics::RestoreScreenViewport()
{
    gpu::SetViewport(g_viewport);
}

void cGraphics::DrawTriangles(std::uint32_t startVertex, std::uint32_t triangleCount)
{
    gpu::sRenderState& state = gpu::EditState(gpu::kStateMaterial | gpu::kStateStages);
    // Takes the colour from the vertices. These settings stay in force after the call.
    state.colorVertex = true;
    state.stages[0].colorArg2 = gpu::eStageArg::Diffuse;
    state.stages[0].alphaArg2 = gpu::eStageArg::Diffuse;
    g_triangleCount += static_cast<int>(triangleCount);
    ++g_drawCallCount;
    gpu::DrawTriangles(startVertex, triangleCount);
}

// Draws from vertex 0 and index 0 of the bound buffers. The colour operation is set as well, so a
// stage left on another one multiplies again.
void cGraphics::DrawIndexedTriangles(std::uint32_t /*vertexCount*/, std::uint32_t triangleCount)
{
    gpu::sRenderState& state = gpu::EditState(gpu::kStateMaterial | gpu::kStateStages);
    state.colorVertex = true;
    state.stages[0].colorOp = gpu::eStageOp::Modulate;
    state.stages[0].colorArg2 = gpu::eStageArg::Diffuse;
    state.stages[0].alphaArg2 = gpu::eStageArg::Diffuse;
    g_triangleCount += static_cast<int>(triangleCount);
    ++g_drawCallCount;
    gpu::DrawIndexedTriangles(0, 0, triangleCount);
}

void cGraphics::DrawIndexedTriangles(std::int32_t baseVertex, std::uint32_t /*vertexCount*/, std::uint32_t startIndex,
                                     std::uint32_t triangleCount)
{
    gpu::DrawIndexedTriangles(baseVertex, startIndex, triangleCount);
}

// One colour for the whole draw, by the route the lighting mode reads: the material when lit, the
// texture factor when not. The triangle and draw counters are not raised.
void cGraphics::DrawColoredTriangles(std::uint32_t startVertex, std::uint32_t triangleCount, const sColor& color)
{
    gpu::sRenderState& state = gpu::EditState(gpu::kStateMaterial | gpu::kStateStages);
    if (m_lighting) {
        // Starts from a default material, so nothing from an earlier one mixes in.
        state.material = gpu::sMaterial{};
        state.material.diffuse = ColorF(color);
        state.material.ambient = ColorF(color);
        // Otherwise the vertex colours could stand in for the material's. It stays off until
        // another draw turns it on.
        state.colorVertex = false;
        state.stages[0].colorArg2 = gpu::eStageArg::Diffuse;
        state.stages[0].alphaArg2 = gpu::eStageArg::Diffuse;
    } else {
        state.textureFactor = PackColor(color.a, color.r, color.g, color.b);
        state.stages[0].colorArg2 = gpu::eStageArg::Factor;
        state.stages[0].alphaArg2 = gpu::eStageArg::Factor;
    }
    gpu::DrawTriangles(startVertex, triangleCount);
}
