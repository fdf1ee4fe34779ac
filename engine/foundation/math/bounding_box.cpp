/*
 * Builds axis-aligned boxes from points and tests them, and oriented boxes, for contact. An
 * axis-aligned box starts inverted, with min above max, which marks it as empty and lets the first
 * added point set both corners. Oriented boxes derive their world-space centre and axes from a
 * local box and a matrix, and cache them until marked dirty. The overlap tests look for a
 * separating axis and compare strictly, so touching counts as contact.
 */
#include "engine/foundation/math/bounding_box.h"

#include <cmath>
#include <limits>

cAxisAlignedBox::cAxisAlignedBox()
{
    const float largest = std::numeric_limits<float>::max();
    min = cVector3d(largest, largest, largest);
    max = cVector3d(-largest, -largest, -largest);
}

cAxisAlignedBox cAxisAlignedBox::FromPoints(const cVector3d& a, const cVector3d& b)
{
    cAxisAlignedBox box;
    box.min = cVector3d(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
    box.max = cVector3d(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
    return box;
}

// One inverted axis is enough. A box around a single point has min equal to max and is not empty.
bool cAxisAlignedBox::IsEmpty() const
{
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

void cAxisAlignedBox::AddPoint(const cVector3d& point)
{
    // Min and max are tested independently, since the first point must replace both. A NaN
    // coordinate fails both comparisons and leaves the box as it was.
    min.x = point.x < min.x ? point.x : min.x;
    min.y = point.y < min.y ? point.y : min.y;
    min.z = point.z < min.z ? point.z : min.z;
    max.x = point.x > max.x ? point.x : max.x;
    max.y = point.y > max.y ? point.y : max.y;
    max.z = point.z > max.z ? point.z : max.z;
}

// Bits 0, 1 and 2 of the index choose max over min for x, y and z: index 5 gives max.x, min.y,
// max.z.
cVector3d cAxisAlignedBox::GetCorner(int index) const
{
    return {(index & 1) != 0 ? max.x : min.x, (index & 2) != 0 ? max.y : min.y, (index & 4) != 0 ? max.z : min.z};
}

void cAxisAlignedBox::Transform(const cMatrix& matrix)
{
    // The corners of the empty box lie at the float limits; transforming them would give infinities and
    // NaN, a box that contains everything or nothing at random.
    if (IsEmpty()) {
        *this = cAxisAlignedBox();
        return;
    }
    const cAxisAlignedBox source = *this;
    *this = cAxisAlignedBox();
    // Refits a box around the eight moved corners. Rotation can enlarge it: a square of side 2
    // turned by 45 degrees gets a box about 2.83 wide, and repeated transforms add up.
    for (int corner = 0; corner < 8; ++corner) {
        AddPoint(TransformPoint(source.GetCorner(corner), matrix));
    }
}

bool cAxisAlignedBox::IntersectsSegment(const sSegment& segment) const
{
    const cVector3d c = GetCenter();
    const cVector3d e = GetSize() * 0.5f;
    const cVector3d mid = segment.start + segment.direction * 0.5f;
    const float length = segment.direction.Length();
    const cVector3d u = segment.direction.Normalized();
    const cVector3d t = c - mid;
    // The segment's axes; the full length is added, a deliberately generous bound.
    if (std::fabs(t.x) > length * std::fabs(u.x) + e.x) {
        return false;
    }
    if (std::fabs(t.y) > length * std::fabs(u.y) + e.y) {
        return false;
    }
    if (std::fabs(t.z) > length * std::fabs(u.z) + e.z) {
        return false;
    }
    // The remaining axes are cross products of the segment with x, y and z. The segment is
    // perpendicular to them and projects to a point, so only the box's extents appear on the
    // right.
    if (std::fabs(t.y * u.z - t.z * u.y) > e.y * std::fabs(u.z) + e.z * std::fabs(u.y)) {
        return false;
    }
    if (std::fabs(t.z * u.x - t.x * u.z) > e.x * std::fabs(u.z) + e.z * std::fabs(u.x)) {
        return false;
    }
    if (std::fabs(t.x * u.y - t.y * u.x) > e.x * std::fabs(u.y) + e.y * std::fabs(u.x)) {
        return false;
    }
    return true;
}

bool BoxesOverlapXY(const cAxisAlignedBox& a, const cAxisAlignedBox& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}

// Shared edges count as inside, and z is ignored. A default, empty inner box passes against any
// finite outer box.
bool BoxInsideXY(const cAxisAlignedBox& inner, const cAxisAlignedBox& outer)
{
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y;
}

void cOrientedBox::Update()
{
    // Code that changes localBox or matrix must set dirty, or the old centre and axes stay in use.
    if (!dirty) {
        return;
    }
    const cVector3d half = localBox.GetSize() * 0.5f;
    center = TransformPoint(localBox.GetCenter(), matrix);
    const float halves[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // The matrix row carries its scale into the half extent: a row of length 2 and a half size
        // of 3 give length 6. The axes are normalised and lose it.
        halfExtents[i] = matrix.GetRow(i) * halves[i];
        axes[i] = halfExtents[i].Normalized();
    }
    dirty = false;
}

namespace {

// Half the width of the box's shadow on the axis.
float Radius(const cOrientedBox& box, const cVector3d& axis)
{
    return std::fabs(box.halfExtents[0].Dot(axis)) + std::fabs(box.halfExtents[1].Dot(axis)) +
           std::fabs(box.halfExtents[2].Dot(axis));
}

bool Separates(const cOrientedBox& a, const cOrientedBox& b, const cVector3d& axis)
{
    const float centerA = a.center.Dot(axis);
    const float radiusA = Radius(a, axis);
    const float centerB = b.center.Dot(axis);
    const float radiusB = Radius(b, axis);
    // The axis need not have unit length, because centres and radii scale alike.
    return centerB + radiusB < centerA - radiusA || centerB - radiusB > centerA + radiusA;
}

} // namespace

bool cOrientedBox::Intersects(cOrientedBox& other)
{
    Update();
    other.Update();
    for (const cVector3d& axis : axes) {
        if (Separates(*this, other, axis)) {
            return false;
        }
    }
    for (const cVector3d& axis : other.axes) {
        if (Separates(*this, other, axis)) {
            return false;
        }
    }
    // Nine edge-pair axes follow the six box axes. Parallel edges give a zero cross product, where
    // every projection is 0 and the strict comparisons report no separation.
    for (const cVector3d& mine : axes) {
        for (const cVector3d& theirs : other.axes) {
            if (Separates(*this, other, mine.Cross(theirs))) {
                return false;
            }
        }
    }
    return true;
}
