/*
 * Ties one drawable to a shared model, chooses the animator its data calls for, and tests rays
 * against its triangles. SetModel and CopyFrom set up buffers and materials before they build an
 * animator, since the animator receives this controller. The drawing buffer pointer refers either
 * to the model's own buffer or to the private copy, and both hit tests follow that choice through
 * ForEachTriangle. They first reject rays by the model's box, then differ in the triangle test
 * they use and in whether they stop at the first hit.
 */
#include "engine/graphics/model_controller_base.h"

#include "engine/graphics/morphing_animator.h"
#include "engine/graphics/skeletal_animator.h"
#include "engine/graphics/texture_animator.h"

#include <cmath>
#include <cstring>

namespace {

// PickPoint starts its search for the nearest hit here, so this is also how far along the ray the
// point lies when no triangle is hit.
constexpr float kPickMiss = 100000.0f;

// Copies the bytes because a vertex inside a byte array need not be aligned for floats. At least
// 12 bytes must be readable, which the stride check in ForEachTriangle ensures.
cVector3d ReadPosition(const std::uint8_t* vertex)
{
    float xyz[3];
    std::memcpy(xyz, vertex, sizeof(xyz));
    return {xyz[0], xyz[1], xyz[2]};
}

bool SegmentMissesBox(const cModel& model, const sRay& ray)
{
    return !model.m_box.IntersectsSegment(sSegment{ray.origin, ray.direction});
}

float Axis(const cVector3d& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The plane hit of the first hit test: the hit point must lie inside the triangle, found in the
// coordinate plane of the two axes other than the normal's dominant one.
bool HitsTriangle(const cVector3d& a, const cVector3d& b, const cVector3d& c, const sRay& ray)
{
    // The plane is the set of points x with n.Dot(x) + p = 0, so p must be divided by the same
    // length as n below.
    cVector3d n = (b - a).Cross(c - a);
    float p = -n.Dot(a);
    float length = n.Length();
    // A nearly flat triangle keeps its short normal rather than being divided by almost nothing.
    // It can then pass the parallel test only if the direction is longer than 1.
    if (length >= 0.0001f) {
        n = n * (1.0f / length);
        p /= length;
    }
    float denom = ray.direction.Dot(n);
    if (std::fabs(denom) < 0.0001f) {
        return false;
    }
    float t = -(ray.origin.Dot(n) + p) / denom;
    // Written as a negation so that NaN is refused too, along with planes at or behind the origin.
    if (!(t > 0)) {
        return false;
    }
    cVector3d h = ray.origin + ray.direction * t;
    float ax = std::fabs(n.x);
    float ay = std::fabs(n.y);
    float az = std::fabs(n.z);
    float largest = std::fmax(ax, std::fmax(ay, az));
    // Dropping the axis where the normal is largest keeps the projected triangle from collapsing
    // to a line. A normal of (0, 0, 1) gives dominant 2 and works in x-y; (0, 1, 0) gives dominant
    // 1 and works in x-z. Near ties go to the lower axis.
    int dominant = largest - ax <= 0.0001f ? 0 : largest - ay <= 0.0001f ? 1 : 2;
    int first = dominant == 0 ? 1 : 0;
    int second = dominant == 2 ? 1 : 2;
    float bx = Axis(b, first) - Axis(a, first);
    float by = Axis(b, second) - Axis(a, second);
    float cx = Axis(c, first) - Axis(a, first);
    float cy = Axis(c, second) - Axis(a, second);
    float hx = Axis(h, first) - Axis(a, first);
    float hy = Axis(h, second) - Axis(a, second);
    float alpha = 0;
    float beta = 0;
    // Solves h = alpha * b + beta * c, all relative to corner a. With b = (2, 0), c = (0, 2) and h
    // = (0.5, 1), beta is 2 / 4 = 0.5 and alpha is 0.5 / 2 = 0.25; the sum 0.75 is at most 1, so
    // the point is inside.
    if (std::fabs(bx) >= 0.0001f) {
        beta = (bx * hy - hx * by) / (cy * bx - cx * by);
        if (!(beta >= 0 && beta <= 1)) {
            return false;
        }
        alpha = (hx - beta * cx) / bx;
    } else {
        // With bx close to 0 the first equation loses its alpha term, so beta follows from it
        // alone and alpha from the second, without dividing by bx.
        beta = hx / cx;
        if (!(beta >= 0 && beta <= 1)) {
            return false;
        }
        alpha = (hy - beta * cy) / by;
    }
    // Points on an edge or a corner count as hits.
    return alpha >= 0 && alpha + beta <= 1;
}

// A ray in the triangle's plane: the nearest crossing of its x-y line with an edge, the first edge on ties.
bool EdgeDistance(const cVector3d (&corners)[3], const sRay& ray, float& distance)
{
    constexpr float kEpsilon = 0.00001f;
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    bool hit = false;
    for (const auto& edge : kEdges) {
        const cVector3d& p = corners[edge[0]];
        const cVector3d& q = corners[edge[1]];
        float ex = q.x - p.x;
        float ey = q.y - p.y;
        float denom = ray.direction.x * ey - ray.direction.y * ex;
        // The line runs parallel to this edge in x-y, or one of the two has no extent there, so
        // there is no single crossing.
        if (denom > -kEpsilon && denom < kEpsilon) {
            continue;
        }
        // Crossing parameter along the ray. From (0, 1) in direction (1, 0), the edge (2, 0) to
        // (2, 2) gives denom 2 and s = 4 / 2 = 2, so the crossing is (2, 1), which lies on the
        // edge.
        float s = ((p.x - ray.origin.x) * ey - (p.y - ray.origin.y) * ex) / denom;
        float x = ray.origin.x + s * ray.direction.x;
        float y = ray.origin.y + s * ray.direction.y;
        if (x < std::fmin(p.x, q.x) || x > std::fmax(p.x, q.x) || y < std::fmin(p.y, q.y) || y > std::fmax(p.y, q.y)) {
            continue;
        }
        float d = (cVector3d(x, y, 0) - ray.origin).Length();
        // The caller's distance means nothing before the first hit, so the flag is tested before
        // the comparison.
        if (!hit || d < distance) {
            distance = d;
            hit = true;
        }
    }
    return hit;
}

// Moeller-Trumbore distance along the ray, of either sign; the edge test for a parallel ray.
bool TriangleDistance(const cVector3d (&corners)[3], const sRay& ray, float& distance)
{
    constexpr float kEpsilon = 0.00001f;
    cVector3d e1 = corners[1] - corners[0];
    cVector3d e2 = corners[2] - corners[0];
    cVector3d q = ray.direction.Cross(e2);
    float det = e1.Dot(q);
    // A determinant near 0 means the ray is parallel to the triangle or the triangle has almost no
    // area. Either sign is accepted otherwise, so both faces can be hit.
    if (det > -kEpsilon && det < kEpsilon) {
        return EdgeDistance(corners, ray, distance);
    }
    // For corners (0, 0, 0), (1, 0, 0), (0, 1, 0), origin (0.25, 0.25, 5) and direction (0, 0,
    // -2), det is 2 and u and v are both 0.25. The parameter is then 2.5, and times the
    // direction's length 2 the distance is 5.
    cVector3d s = ray.origin - corners[0];
    float u = s.Dot(q) / det;
    if (u < 0 || u > 1) {
        return false;
    }
    cVector3d r = s.Cross(e1);
    float v = ray.direction.Dot(r) / det;
    if (v < 0 || u + v > 1) {
        return false;
    }
    // The parameter counts lengths of the direction; the point is placed along the unit direction, so the
    // distance is measured in units, like the edge test's.
    distance = e2.Dot(r) / det * ray.direction.Length();
    return true;
}

} // namespace

cModelControllerBase::~cModelControllerBase()
{
    Clear();
}

void cModelControllerBase::Clear()
{
    // The animator goes first, while the materials, buffers and model it was set up with still
    // exist. The raw buffer pointers are cleared before the model reference that keeps their
    // targets reachable.
    m_animator.reset();
    m_materials.clear();
    m_dynamicCopy.reset();
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    m_shader.Reset();
    m_model.Reset();
}

void cModelControllerBase::SetModel(const cModelRef& model)
{
    // The shader is not touched, so one set earlier stays in use with the new model. A reference
    // without a model leaves the buffers null and the materials empty.
    m_model = model;
    cModel* data = GetModel();
    m_vertexBuffer = data != nullptr ? &data->m_vertexBuffer : nullptr;
    m_indexBuffer = data != nullptr ? &data->m_indexBuffer : nullptr;
    m_materials.clear();
    m_animator.reset();
    m_dynamicCopy.reset();
    if (data == nullptr) {
        return;
    }
    for (const sModelMaterial& material : data->m_materials) {
        m_materials.emplace_back(material);
    }
    // One animator at most: a model with several kinds of animation gets the skeletal one first,
    // then morph, then texture.
    if (data->HasSkeletalAnimation()) {
        auto skeletal = std::make_unique<cSkeletalAnimator>(this);
        skeletal->Bind(data->m_skeleton, data->m_skeletalClips, data->m_skeletalKeys);
        m_animator = std::move(skeletal);
    } else if (data->HasMorphAnimation()) {
        m_animator = std::make_unique<cMorphingAnimator>(this, *data);
    } else if (data->HasTextureAnimation()) {
        m_animator = std::make_unique<cTextureAnimator>(this, data->m_textureAnimation);
    }
    if (m_animator && m_animator->NeedsVertexCopy()) {
        MakeDynamicCopy();
    }
}

void cModelControllerBase::CopyFrom(const cModelControllerBase& other)
{
    // Copying onto itself would destroy the animator before it could be cloned.
    if (&other == this) {
        return;
    }
    m_animator.reset();
    m_model = other.m_model;
    m_shader = other.m_shader;
    m_vertexBuffer = other.m_vertexBuffer;
    m_indexBuffer = other.m_indexBuffer;
    m_dynamicCopy.reset();
    // The pointer taken over above may refer to the other's private copy; MakeDynamicCopy replaces
    // it with one owned here. If the other has gone back to the model's buffer, this one shares
    // that buffer and makes no copy.
    if (other.m_dynamicCopy && other.m_vertexBuffer == other.m_dynamicCopy.get()) {
        MakeDynamicCopy();
    }
    m_materials = other.m_materials;
    if (other.m_animator) {
        // Cloned last, so the new animator meets a controller whose buffers and materials are in
        // place.
        m_animator.reset(other.m_animator->Clone(this));
    }
}

void cModelControllerBase::MakeDynamicCopy()
{
    cModel* data = GetModel();
    // An existing copy is kept as it is, and the drawing pointer is not switched back to it.
    if (m_dynamicCopy || data == nullptr) {
        return;
    }
    auto copy = std::make_shared<cVertexBuffer>();
    data->ApplyFormat(*copy);
    copy->SetDynamic(true);
    // Filled from the model's loaded vertices, not from the current pose of any instance.
    copy->SetData(data->m_vertices.data(), data->GetVertexCount());
    m_dynamicCopy = std::move(copy);
    m_vertexBuffer = m_dynamicCopy.get();
}

void cModelControllerBase::UseModelVertexBuffer()
{
    if (cModel* data = GetModel()) {
        // The private copy is not released, only no longer drawn from; hit tests then read the
        // model's unanimated vertices.
        m_vertexBuffer = &data->m_vertexBuffer;
    }
}

void cModelControllerBase::SetTextureOffset(float u, float v)
{
    for (cMaterialController& material : m_materials) {
        material.m_offsetU = u;
        material.m_offsetV = v;
    }
}

template <class Visit>
void cModelControllerBase::ForEachTriangle(Visit visit) const
{
    const cModel& model = *GetModel();
    // The device buffer is locked only while the private copy is being drawn. Otherwise the
    // model's bytes in memory are read and no lock is needed. Callers must have checked the model
    // and the vertex buffer for null.
    bool locked = m_dynamicCopy && m_vertexBuffer == m_dynamicCopy.get();
    const std::uint8_t* bytes = locked ? m_dynamicCopy->Lock(0, 0) : model.m_vertices.data();
    std::uint32_t stride = m_vertexBuffer->GetStride();
    std::uint32_t vertexCount = locked ? m_dynamicCopy->GetCount() : model.GetVertexCount();
    const std::vector<std::uint16_t>& indices = model.m_indices;
    if (bytes != nullptr && stride >= 12) {
        // Walks the whole index list regardless of material ranges. One or two leftover indices
        // are ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) {
                continue;
            }
            const cVector3d corners[3] = {ReadPosition(bytes + std::size_t{indices[i]} * stride),
                                          ReadPosition(bytes + std::size_t{indices[i + 1]} * stride),
                                          ReadPosition(bytes + std::size_t{indices[i + 2]} * stride)};
            if (!visit(corners)) {
                // Leaves the loop rather than the method, so that a locked copy is still unlocked
                // below.
                break;
            }
        }
    }
    if (locked) {
        m_dynamicCopy->Unlock();
    }
}

bool cModelControllerBase::IntersectsRay(const sRay& ray) const
{
    if (GetModel() == nullptr || m_vertexBuffer == nullptr || SegmentMissesBox(*GetModel(), ray)) {
        return false;
    }
    bool hit = false;
    // Returning false ends the walk, so the first triangle hit settles the answer.
    ForEachTriangle([&](const cVector3d(&c)[3]) {
        hit = HitsTriangle(c[0], c[1], c[2], ray);
        return !hit;
    });
    return hit;
}

bool cModelControllerBase::PickPoint(const sRay& ray, cVector3d& point) const
{
    if (GetModel() == nullptr || m_vertexBuffer == nullptr || SegmentMissesBox(*GetModel(), ray)) {
        return false;
    }
    float best = kPickMiss;
    bool hit = false;
    // Visits every triangle, because a later one in the list may be nearer.
    ForEachTriangle([&](const cVector3d(&c)[3]) {
        float distance = 0;
        if (TriangleDistance(c, ray, distance)) {
            hit = true;
            if (distance < best) {
                best = distance;
            }
        }
        return true;
    });
    // The direction is normalized because the distance is in units, not in direction lengths. This
    // also runs without a hit, while the early return above leaves the point unwritten.
    point = ray.origin + ray.direction.Normalized() * best;
    return hit;
}
