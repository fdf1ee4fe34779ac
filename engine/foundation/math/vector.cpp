#include "engine/foundation/math/vector.h"

#include "engine/foundation/math/math_helpers.h"

#include <cmath>

namespace {
constexpr float kNormalizeMinimum = 0.00001f;
}

float cVector3d::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float cVector3d::AngleTo(const cVector3d& other) const
{
    // A zero vector has no direction, and rounding can push the quotient of near-parallel vectors past 1;
    // both would give NaN, which spreads through every matrix built from the angle.
    const float lengths = Length() * other.Length();
    if (!(lengths > 0.0f)) {
        return 0.0f;
    }
    return std::acos(Clamp(Dot(other) / lengths, -1.0f, 1.0f));
}

void cVector3d::Normalize()
{
    const float length = Length();
    if (length > kNormalizeMinimum) {
        x /= length;
        y /= length;
        z /= length;
    }
}

cVector3d cVector3d::Normalized() const
{
    cVector3d copy = *this;
    copy.Normalize();
    return copy;
}

void QuaternionSlerp(sQuaternion& result, const sQuaternion& start, const sQuaternion& end, float fraction)
{
    float cosine = start.x * end.x + start.y * end.y + start.z * end.z + start.w * end.w;
    // q and -q are the same rotation; turning the end over keeps the path on the shorter arc.
    float endSign = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        endSign = -1.0f;
    }
    float startWeight = 1.0f - fraction;
    float endWeight = fraction;
    // Nearly equal rotations: the sine below vanishes, and the straight blend is as good.
    if (1.0f - cosine > 0.001f) {
        const float angle = std::acos(Clamp(cosine, -1.0f, 1.0f));
        const float sine = std::sin(angle);
        startWeight = std::sin((1.0f - fraction) * angle) / sine;
        endWeight = std::sin(fraction * angle) / sine;
    }
    endWeight *= endSign;
    const sQuaternion a = start;
    const sQuaternion b = end;
    result.x = startWeight * a.x + endWeight * b.x;
    result.y = startWeight * a.y + endWeight * b.y;
    result.z = startWeight * a.z + endWeight * b.z;
    result.w = startWeight * a.w + endWeight * b.w;
}

std::string VectorToString(const cVector2d& vector)
{
    std::string text;
    AppendFloat(text, vector.x);
    text += ' ';
    AppendFloat(text, vector.y);
    return text;
}

std::string VectorToString(const cVector3d& vector)
{
    std::string text;
    AppendFloat(text, vector.x);
    text += ' ';
    AppendFloat(text, vector.y);
    text += ' ';
    AppendFloat(text, vector.z);
    return text;
}

int ParseVector(std::string_view text, cVector2d& vector)
{
    float values[2] = {vector.x, vector.y};
    const int read = ScanFloats(text, values, 2);
    vector.x = values[0];
    vector.y = values[1];
    return read;
}

int ParseVector(std::string_view text, cVector3d& vector)
{
    float values[3] = {vector.x, vector.y, vector.z};
    const int read = ScanFloats(text, values, 3);
    vector.x = values[0];
    vector.y = values[1];
    vector.z = values[2];
    return read;
}
