#pragma once
// Four-float colours and the unpacking of 32-bit ARGB values (alpha in bits 24-31, blue in 0-7).

#include <cstdint>

// Each output becomes its byte of the packed colour divided by 255.
void UnpackArgb(std::uint32_t packed, float& alpha, float& red, float& green, float& blue);

struct sColor
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    void SetArgb(std::uint32_t packed) { UnpackArgb(packed, a, r, g, b); }
    // The component-wise minimum.
    static sColor Min(const sColor& first, const sColor& second);
    bool operator==(const sColor& other) const = default;
};
