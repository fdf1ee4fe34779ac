#pragma once
// Axis-aligned and oriented boxes and their hit tests.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"

// A segment from start to start + direction.
struct sSegment
{
    cVector3d start;
    cVector3d direction;
};

class cAxisAlignedBox
{
public:
    cVector3d min, max;

    // The empty box: minima at the largest float, maxima at its negative, so the first point added
    // becomes the box.
    cAxisAlignedBox();
    static cAxisAlignedBox FromPoints(const cVector3d& a, const cVector3d& b);

    // True when some minimum lies above its maximum (the empty box is).
    bool IsEmpty() const;
    void AddPoint(const cVector3d& point);
    cVector3d GetCenter() const { return (min + max) * 0.5f; }
    cVector3d GetSize() const { return max - min; }
    // Bit 0 of the index picks the maximum x, bit 1 the maximum y, bit 2 the maximum z.
    cVector3d GetCorner(int index) const;
    // Becomes the box around its eight corners under the matrix. An empty box stays empty.
    void Transform(const cMatrix& matrix);
    // True when the segment touches the box.
    bool IntersectsSegment(const sSegment& segment) const;
};

// True when the boxes overlap in x and y (z ignored; touching edges count).
bool BoxesOverlapXY(const cAxisAlignedBox& a, const cAxisAlignedBox& b);
// True when inner lies within outer in x and y (edges included; z ignored).
bool BoxInsideXY(const cAxisAlignedBox& inner, const cAxisAlignedBox& outer);

// A local box placed in the world by a matrix. The world centre, axes and half extents follow the matrix
// lazily.
class cOrientedBox
{
public:
    cMatrix matrix;
    cAxisAlignedBox localBox;
    cVector3d center;
    cVector3d axes[3];
    cVector3d halfExtents[3];
    bool dirty = true;

    void SetMatrix(const cMatrix& placement)
    {
        matrix = placement;
        dirty = true;
    }
    void SetLocalBox(const cAxisAlignedBox& box)
    {
        localBox = box;
        dirty = true;
    }
    void Update();
    // Separating-axis test; touching boxes intersect.
    bool Intersects(cOrientedBox& other);
};
