#pragma once
// Two- and three-float vectors and the rotation quaternion.

#include <string>
#include <string_view>

class cVector3d
{
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    cVector3d() = default;
    cVector3d(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    cVector3d operator-(const cVector3d& other) const { return {x - other.x, y - other.y, z - other.z}; }
    cVector3d operator+(const cVector3d& other) const { return {x + other.x, y + other.y, z + other.z}; }
    cVector3d operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    bool operator==(const cVector3d& other) const = default;

    float Length() const;
    float Dot(const cVector3d& other) const { return x * other.x + y * other.y + z * other.z; }
    // this x other.
    cVector3d Cross(const cVector3d& other) const
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    // The angle between the two in radians; 0 when either has no length.
    float AngleTo(const cVector3d& other) const;
    // Divides by the length when it is above 0.00001; a shorter vector stays as it is.
    void Normalize();
    cVector3d Normalized() const;
};

class cVector2d
{
public:
    float x = 0.0f, y = 0.0f;

    cVector2d() = default;
    cVector2d(float ax, float ay) : x(ax), y(ay) {}
    bool operator==(const cVector2d& other) const = default;
};

// A rotation quaternion: x, y, z the axis times the sine of half the angle, w its cosine.
struct sQuaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    bool operator==(const sQuaternion&) const = default;
};

// The spherical interpolation from start to end by fraction, along the shorter arc.
void QuaternionSlerp(sQuaternion& result, const sQuaternion& start, const sQuaternion& end, float fraction);

// Text forms "%f %f" and "%f %f %f". Parsing reads the components in order; one the text does not supply
// keeps its value. Returns the number of components read.
std::string VectorToString(const cVector2d& vector);
std::string VectorToString(const cVector3d& vector);
int ParseVector(std::string_view text, cVector2d& vector);
int ParseVector(std::string_view text, cVector3d& vector);
