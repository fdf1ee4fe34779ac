/*
 * Derives clip planes from a combined matrix by adding or subtracting its columns. SetFromMatrix
 * copies the four columns out as planes, then pairs the fourth with each of the others.
 */
#include "engine/foundation/math/frustum.h"

namespace {

sPlane Column(const cMatrix& matrix, int column)
{
    return {matrix.m[0][column], matrix.m[1][column], matrix.m[2][column], matrix.m[3][column]};
}

sPlane Combine(const sPlane& p, float sign, const sPlane& q)
{
    return {p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
}

} // namespace

void cFrustum::SetFromMatrix(const cMatrix& viewProjection)
{
    const sPlane c0 = Column(viewProjection, 0);
    const sPlane c1 = Column(viewProjection, 1);
    const sPlane c2 = Column(viewProjection, 2);
    const sPlane c3 = Column(viewProjection, 3);
    // A row-vector point's clip x is its product with column 0 and its w that with column 3, so -w
    // <= x becomes c3 + c0 >= 0. With the identity this gives x + 1 >= 0.
    planes[PLANE_LEFT] = Combine(c3, 1.0f, c0);
    planes[PLANE_RIGHT] = Combine(c3, -1.0f, c0);
    planes[PLANE_TOP] = Combine(c3, -1.0f, c1);
    planes[PLANE_BOTTOM] = Combine(c3, 1.0f, c1);
    planes[PLANE_FAR] = Combine(c3, -1.0f, c2);
    // Depth runs 0..1, so the near plane is z >= 0 alone.
    planes[PLANE_NEAR] = c2;
}
