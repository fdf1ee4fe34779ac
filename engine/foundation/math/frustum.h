#pragma once
// The six clip planes of a view volume, from a view x projection matrix.

#include "engine/foundation/math/matrix.h"

// The plane a*x + b*y + c*z + d = 0; points inside the volume give a non-negative value.
struct sPlane
{
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

class cFrustum
{
public:
    enum
    {
        PLANE_LEFT,
        PLANE_RIGHT,
        PLANE_TOP,
        PLANE_BOTTOM,
        PLANE_FAR,
        PLANE_NEAR,
        PLANE_COUNT
    };

    sPlane planes[PLANE_COUNT];

    // The planes from the matrix columns; they are not normalised.
    void SetFromMatrix(const cMatrix& viewProjection);
};
