#pragma once
// 4x4 float matrices for row vectors: point x matrix, rows 1 to 3 the transformed axes, row 4 the
// translation. A x B applies A first. Angles are radians.

#include "engine/foundation/math/vector.h"

#include <string>
#include <string_view>

class cMatrix
{
public:
    // The elements by row and column; the anonymous struct shares the storage of m.
    union
    {
        struct
        {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };

    // The identity.
    cMatrix();
    cMatrix(const cMatrix& other) = default;
    cMatrix& operator=(const cMatrix& other) = default;

    static cMatrix Identity() { return cMatrix(); }

    void Set(const cMatrix& other) { *this = other; }
    void SetIdentity();
    bool operator==(const cMatrix& other) const;

    // Inverts in place; a singular matrix is left unchanged and false returned.
    bool Invert();
    void Transpose();
    // Writes this x other into result and returns it; result may be either operand.
    cMatrix& Multiply(const cMatrix& other, cMatrix& result) const;
    cMatrix operator*(const cMatrix& other) const;

    // Rows 1 to 3 the identity, row 4 (x, y, z, 1).
    void MakeTranslation(const cVector3d& translation);
    void MakeTranslation(float x, float y, float z) { MakeTranslation(cVector3d(x, y, z)); }
    // Diagonal (sx, sy, sz, 1), every other element 0, then row 4 (tx, ty, tz, 1).
    void MakeScaleTranslation(const cVector3d& translation, const cVector3d& scale);
    void MakeRotationZ(float angle);
    // The rotation by angle about the axis (normalised first); returns the matrix.
    cMatrix& MakeRotationAxis(const cVector3d& axis, float angle);
    // Becomes this x the rotation about the axis.
    void RotateAxis(const cVector3d& axis, float angle);
    // Keeps the position (row 4) and turns the matrix so that its z axis (row 3) points at the target.
    void LookAt(const cVector3d& target);

    // The rotation of the upper 3x3 part as a quaternion.
    sQuaternion ToQuaternion() const;
    // Becomes the rotation of the quaternion (no translation).
    void FromQuaternion(const sQuaternion& rotation);

    cVector3d GetRow(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    void SetRow(int row, const cVector3d& v)
    {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }
    cVector3d GetTranslation() const { return GetRow(3); }
};

// The point x matrix with the translation; x, y and z of the result, no division by w.
cVector3d TransformPoint(const cVector3d& point, const cMatrix& matrix);

// The text form of a matrix: twelve floats, the first three elements of rows 1, 2, 3 and 4 in turn. Reading
// stops at the first field that is not a number; elements not read keep their values. The fourth column
// becomes 0, 0, 0, 1 whatever was read. Returns the number of floats read.
int ParseMatrix(std::string_view text, cMatrix& matrix);
// The same twelve elements, "%f" each, separated by single blanks.
std::string MatrixToString(const cMatrix& matrix);
