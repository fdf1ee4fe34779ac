// cCamera: projections, placement, applying to the device and the pick ray.

#include "engine/graphics/camera.h"

#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"

#include <cmath>

namespace gpu = platform::gpu;

// Vectors are rows multiplied from the left, so the _4x terms are the translation. With left 0 and
// right 800, x 400 gives 400 * 2/800 - 800/800 = 0, the middle of clip space. Each pair of bounds
// must differ, because every difference here is a divisor.
cMatrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
{
    cMatrix m;
    m._11 = 2.0F / (right - left);
    m._22 = 2.0F / (top - bottom);
    m._33 = 1.0F / (zFar - zNear);
    m._41 = (left + right) / (left - right);
    m._42 = (top + bottom) / (bottom - top);
    m._43 = zNear / (zNear - zFar);
    return m;
}

cMatrix PerspectiveFovLH(float fov, float aspect, float zNear, float zFar)
{
    // The cotangent of half the angle, which is in radians: a fov of pi/2 gives 1. A fov of 0
    // would divide by zero.
    const float h = std::cos(fov * 0.5F) / std::sin(fov * 0.5F);
    cMatrix m;
    m._11 = h / aspect;
    m._22 = h;
    m._33 = zFar / (zFar - zNear);
    // Copies view-space z into w, so that the later division by w shrinks distant things. _44 is
    // cleared so that w is z alone.
    m._34 = 1.0F;
    m._43 = -zNear * zFar / (zFar - zNear);
    m._44 = 0.0F;
    return m;
}

cVector3d Unproject(const cVector3d& point, const gpu::sViewport& viewport, const cMatrix& projection,
                    const cMatrix& view, const cMatrix& world)
{
    cMatrix inverse = world * view * projection;
    if (!inverse.Invert() || viewport.width <= 0 || viewport.height <= 0) {
        return point;
    }
    const float depthRange = viewport.maxZ - viewport.minZ;
    // Viewport pixels to normalised device coordinates: y grows downwards on screen, upwards in clip space.
    const float in[4] = {
        (point.x - static_cast<float>(viewport.x)) * 2.0F / static_cast<float>(viewport.width) - 1.0F,
        1.0F - (point.y - static_cast<float>(viewport.y)) * 2.0F / static_cast<float>(viewport.height),
        depthRange != 0.0F ? (point.z - viewport.minZ) / depthRange : 0.0F,
        1.0F,
    };
    float out[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int k = 0; k < 4; ++k) {
            out[column] += in[k] * inverse.m[k][column];
        }
    }
    // A zero w cannot be divided by, so the undivided coordinates go back.
    if (out[3] == 0.0F) {
        return {out[0], out[1], out[2]};
    }
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// The base class is not assigned: its copying is deleted, and a place in the device object list
// belongs to one object. The copy constructor comes through here too, so a new member has to be
// added to this list to be copied at all.
cCamera& cCamera::operator=(const cCamera& other)
{
    if (this != &other) {
        m_projection = other.m_projection;
        m_view = other.m_view;
        m_clipBox = other.m_clipBox;
        m_clipEnabled = other.m_clipEnabled;
        m_depthOn = other.m_depthOn;
        m_frustum = other.m_frustum;
        m_farDistance = other.m_farDistance;
    }
    return *this;
}

// The frustum depends on both matrices, so each setter that changes either one ends here.
void cCamera::RebuildFrustum()
{
    m_frustum.SetFromMatrix(m_view * m_projection);
}

void cCamera::SetOrtho(float left, float top, float width, float height, float zNear, float zFar)
{
    // The top value is passed as the bottom bound, so y grows upwards: with top 0 and height 600,
    // y 0 is the lower screen edge and y 600 the upper.
    m_projection = OrthoOffCenterLH(left, left + width, top, top + height, zNear, zFar);
    m_farDistance = zFar;
    RebuildFrustum();
}

void cCamera::SetPerspective(float fov, float aspect, float zNear, float zFar)
{
    m_projection = PerspectiveFovLH(fov, aspect, zNear, zFar);
    m_farDistance = zFar;
    RebuildFrustum();
}

void cCamera::SetWorldMatrix(const cMatrix& placement)
{
    m_view = placement;
    m_view.Invert();
    RebuildFrustum();
}

// Only stored here; the device sees it at the next Apply.
void cCamera::SetClipRect(bool enable, const cAxisAlignedBox& box)
{
    m_clipEnabled = enable;
    m_clipBox = box;
}

void cCamera::Apply()
{
    g_transforms.view = m_view;
    g_transforms.projection = m_projection;
    gpu::SetViewport(g_viewport);
    gpu::sRenderState& state = gpu::EditState(gpu::kStateTransforms);
    state.view = ToGpuMatrix(m_view);
    state.projection = ToGpuMatrix(m_projection);
    // The combined matrices use the world matrix that stands in g_transforms at this moment.
    g_transforms.viewProjection = m_view * m_projection;
    g_transforms.worldViewProjection = g_transforms.world * g_transforms.viewProjection;
    cGraphics& graphics = cGraphics::Instance();
    graphics.SetClipRect(m_clipEnabled, m_clipBox);
    graphics.EnableZBuffer(m_depthOn);
    graphics.SetCurrentCamera(this);
}

sRay cCamera::GetPickRay(const cVector3d& point, const cMatrix& world) const
{
    const cVector3d nearPoint = Unproject(point, g_viewport, m_projection, m_view, world);
    const cVector3d farPoint = Unproject(cVector3d(point.x, point.y, 1.0F), g_viewport, m_projection, m_view, world);
    // The direction spans the whole way between the two points, so origin + direction is the point
    // at depth 1. A point already at depth 1 gives a zero direction.
    return sRay{nearPoint, farPoint - nearPoint};
}
