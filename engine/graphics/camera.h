#pragma once
// A projection and a view applied to the device together with a clip box and a depth switch, and the pick
// ray through a screen point.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/frustum.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/types.h"

// A ray from origin along direction (not normalised).
struct sRay
{
    cVector3d origin;
    cVector3d direction;
};

// The left-handed off-centre orthographic projection: x left..right, y bottom..top, z near..far onto 0..1.
cMatrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);
// The left-handed perspective projection with depth 0..1.
cMatrix PerspectiveFovLH(float fov, float aspect, float zNear, float zFar);
// Screen point (viewport pixels, z in the viewport's depth range) back to world space through the inverse
// of world x view x projection. A singular transform gives the point unchanged.
cVector3d Unproject(const cVector3d& point, const platform::gpu::sViewport& viewport, const cMatrix& projection,
                    const cMatrix& view, const cMatrix& world);

class cCamera : public cDirectXGraphicsObject
{
public:
    cCamera() = default;
    cCamera(const cCamera& other) : cDirectXGraphicsObject() { *this = other; }
    cCamera& operator=(const cCamera& other);

    void SetOrtho(float left, float top, float width, float height, float zNear, float zFar);
    void SetPerspective(float fov, float aspect, float zNear, float zFar);
    // The camera's placement in the world; the view becomes its inverse.
    void SetWorldMatrix(const cMatrix& placement);
    void SetClipRect(bool enable, const cAxisAlignedBox& box);
    // Whether what the camera draws tests and writes depth (on at construction).
    void EnableDepth(bool on) { m_depthOn = on; }
    // Makes the camera current: viewport, view, projection, clip planes and depth switch.
    void Apply();
    // The ray from the point at its own depth through the same point at depth 1.
    sRay GetPickRay(const cVector3d& point, const cMatrix& world) const;

    const cMatrix& GetProjection() const { return m_projection; }
    const cMatrix& GetView() const { return m_view; }
    const cAxisAlignedBox& GetClipBox() const { return m_clipBox; }
    bool IsClipEnabled() const { return m_clipEnabled; }
    bool IsDepthOn() const { return m_depthOn; }
    const cFrustum& GetFrustum() const { return m_frustum; }
    float GetFarDistance() const { return m_farDistance; }

private:
    void RebuildFrustum();

    cMatrix m_projection;
    cMatrix m_view;
    cAxisAlignedBox m_clipBox;
    bool m_clipEnabled = false;
    bool m_depthOn = true;
    cFrustum m_frustum;
    float m_farDistance = 0.0F;
};
