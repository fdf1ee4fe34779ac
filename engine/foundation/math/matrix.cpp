/*
 * Builds, combines, inverts and converts 4x4 row-vector matrices, and reads and writes them as
 * text. The builders start from the identity and overwrite only the elements they need, so
 * whatever the matrix held before is lost. Rotations share one sense, x towards y about z, and
 * both quaternion conversions follow it; changing a sign in one place breaks the agreement with
 * the others. Products go through a local array, which lets RotateAxis, and through it LookAt,
 * write back into the matrix being read.
 */
#include "engine/foundation/math/matrix.h"

#include "engine/foundation/math/math_helpers.h"

#include <cmath>

cMatrix::cMatrix()
{
    SetIdentity();
}

void cMatrix::SetIdentity()
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
}

// Exact comparison without tolerance: 0 and -0 are equal, and a matrix holding a NaN differs even
// from itself.
bool cMatrix::operator==(const cMatrix& other) const
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m[row][column] != other.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

bool cMatrix::Invert()
{
    // The adjugate over the determinant, from the 2x2 minors of the upper and lower row pairs.
    const float(&a)[4][4] = m;
    // The s values are minors of rows 0 and 1, the c values minors of rows 2 and 3; each s pairs
    // with the c of the complementary columns in the determinant.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Tested before anything is written, which is what keeps the matrix unchanged on failure. Only
    // an exact zero, an infinity or a NaN is refused; a tiny determinant still goes through.
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        return false;
    }
    const float f = 1.0f / determinant;
    // Since a refers to m itself, the results wait here until every element has been computed. For
    // scale 2 on all axes and x translation 4, the determinant is 8 and r[3][0] is 2 * -8 / 8 =
    // -2, undoing the move after the scale is halved.
    float r[4][4];
    r[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * f;
    r[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * f;
    r[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * f;
    r[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * f;
    r[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * f;
    r[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * f;
    r[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * f;
    r[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * f;
    r[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * f;
    r[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * f;
    r[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * f;
    r[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * f;
    r[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * f;
    r[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * f;
    r[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * f;
    r[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * f;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[row][column] = r[row][column];
        }
    }
    return true;
}

void cMatrix::Transpose()
{
    for (int row = 0; row < 4; ++row) {
        // Starting right of the diagonal swaps each pair once; starting at 0 would swap every pair
        // back again.
        for (int column = row + 1; column < 4; ++column) {
            const float swap = m[row][column];
            m[row][column] = m[column][row];
            m[column][row] = swap;
        }
    }
}

cMatrix& cMatrix::Multiply(const cMatrix& other, cMatrix& result) const
{
    // The product is completed here first, because result may be this matrix or other, and writing
    // directly would overwrite elements still to be read.
    float r[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r[row][column] = m[row][0] * other.m[0][column] + m[row][1] * other.m[1][column] +
                             m[row][2] * other.m[2][column] + m[row][3] * other.m[3][column];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = r[row][column];
        }
    }
    return result;
}

cMatrix cMatrix::operator*(const cMatrix& other) const
{
    cMatrix result;
    Multiply(other, result);
    return result;
}

void cMatrix::MakeTranslation(const cVector3d& translation)
{
    SetIdentity();
    _41 = translation.x;
    _42 = translation.y;
    _43 = translation.z;
}

// The scale acts before the translation: x = 3 with scale 2 and translation 5 gives 11.
void cMatrix::MakeScaleTranslation(const cVector3d& translation, const cVector3d& scale)
{
    SetIdentity();
    _11 = scale.x;
    _22 = scale.y;
    _33 = scale.z;
    _41 = translation.x;
    _42 = translation.y;
    _43 = translation.z;
}

void cMatrix::MakeRotationZ(float angle)
{
    SetIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    _11 = c;
    _12 = s;
    _21 = -s;
    _22 = c;
}

cMatrix& cMatrix::MakeRotationAxis(const cVector3d& axis, float angle)
{
    // The formula needs a unit axis. Normalized leaves vectors of length 0.00001 or less as they
    // are, so callers must supply a longer one unless the angle is 0.
    const cVector3d n = axis.Normalized();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    SetIdentity();
    // Each element is t times a product of axis components, plus the cosine on the diagonal or a
    // signed sine off it. For the axis (0, 0, 1) this reduces to the matrix of MakeRotationZ.
    _11 = t * n.x * n.x + c;
    _12 = t * n.x * n.y + s * n.z;
    _13 = t * n.x * n.z - s * n.y;
    _21 = t * n.x * n.y - s * n.z;
    _22 = t * n.y * n.y + c;
    _23 = t * n.y * n.z + s * n.x;
    _31 = t * n.x * n.z + s * n.y;
    _32 = t * n.y * n.z - s * n.x;
    _33 = t * n.z * n.z + c;
    return *this;
}

// The rotation is applied after this matrix, so row 4 turns about the origin too; LookAt restores
// its position afterwards for that reason.
void cMatrix::RotateAxis(const cVector3d& axis, float angle)
{
    cMatrix rotation;
    rotation.MakeRotationAxis(axis, angle);
    Multiply(rotation, *this);
}

// Any earlier rotation or scale is discarded. A target equal to the position gives angle 0 and so
// leaves the axes unrotated.
void cMatrix::LookAt(const cVector3d& target)
{
    // Must be read before SetIdentity clears row 4.
    const cVector3d position = GetTranslation();
    SetIdentity();
    SetRow(3, position);
    cVector3d direction = target - position;
    direction.Normalize();
    const cVector3d zAxis(0.0f, 0.0f, 1.0f);
    const float angle = zAxis.AngleTo(direction);
    // z x d turns z onto d under this rotation's sense (x towards y about z); d x z would turn it away
    // from an off-axis target. Along z either way the cross product vanishes, and a half turn about y
    // (or no turn) does.
    cVector3d axis = zAxis.Cross(direction);
    if (axis.Length() == 0.0f) {
        axis = cVector3d(0.0f, 1.0f, 0.0f);
    }
    RotateAxis(axis, angle);
    SetRow(3, position);
}

// Expects a pure rotation in the upper 3x3 part; scale would distort the result. Each branch
// divides by s, four times the component it takes from the diagonal, so the branches choose a
// component that is well away from zero.
sQuaternion cMatrix::ToQuaternion() const
{
    sQuaternion q;
    const float trace = _11 + _22 + _33;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (_23 - _32) / s;
        q.y = (_31 - _13) / s;
        q.z = (_12 - _21) / s;
    } else if (_11 >= _22 && _11 >= _33) {
        const float s = std::sqrt(1.0f + _11 - _22 - _33) * 2.0f;
        q.w = (_23 - _32) / s;
        q.x = 0.25f * s;
        q.y = (_12 + _21) / s;
        q.z = (_13 + _31) / s;
    } else if (_22 >= _33) {
        const float s = std::sqrt(1.0f + _22 - _11 - _33) * 2.0f;
        q.w = (_31 - _13) / s;
        q.x = (_12 + _21) / s;
        q.y = 0.25f * s;
        q.z = (_23 + _32) / s;
    } else {
        const float s = std::sqrt(1.0f + _33 - _11 - _22) * 2.0f;
        q.w = (_12 - _21) / s;
        q.x = (_13 + _31) / s;
        q.y = (_23 + _32) / s;
        q.z = 0.25f * s;
    }
    return q;
}

// Expects a unit quaternion, as nothing here normalises it. A quarter turn about z, with z and w
// both about 0.707, gives _11 = 0 and _12 = 1, so x turns onto y.
void cMatrix::FromQuaternion(const sQuaternion& q)
{
    SetIdentity();
    _11 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    _12 = 2.0f * (q.x * q.y + q.z * q.w);
    _13 = 2.0f * (q.x * q.z - q.y * q.w);
    _21 = 2.0f * (q.x * q.y - q.z * q.w);
    _22 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    _23 = 2.0f * (q.y * q.z + q.x * q.w);
    _31 = 2.0f * (q.x * q.z + q.y * q.w);
    _32 = 2.0f * (q.y * q.z - q.x * q.w);
    _33 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
}

cVector3d TransformPoint(const cVector3d& point, const cMatrix& matrix)
{
    return {point.x * matrix._11 + point.y * matrix._21 + point.z * matrix._31 + matrix._41,
            point.x * matrix._12 + point.y * matrix._22 + point.z * matrix._32 + matrix._42,
            point.x * matrix._13 + point.y * matrix._23 + point.z * matrix._33 + matrix._43};
}

int ParseMatrix(std::string_view text, cMatrix& matrix)
{
    float values[12];
    for (int i = 0; i < 12; ++i) {
        // Index i runs along three columns of four rows, so i = 7 is row 2, column 1. Loading the
        // current elements first lets those the text does not supply survive the copy back.
        values[i] = matrix.m[i / 3][i % 3];
    }
    const int read = ScanFloats(text, values, 12);
    for (int i = 0; i < 12; ++i) {
        matrix.m[i / 3][i % 3] = values[i];
    }
    matrix._14 = 0.0f;
    matrix._24 = 0.0f;
    matrix._34 = 0.0f;
    matrix._44 = 1.0f;
    return read;
}

std::string MatrixToString(const cMatrix& matrix)
{
    std::string text;
    for (int i = 0; i < 12; ++i) {
        if (i > 0) {
            text += ' ';
        }
        // Six decimals are kept, so a round trip through ParseMatrix can lose smaller digits.
        AppendFloat(text, matrix.m[i / 3][i % 3]);
    }
    return text;
}
