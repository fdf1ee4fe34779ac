/*
 * Turns packed 32-bit colours into floats and compares colours channel by channel; sColor::SetArgb
 * hands its own fields to UnpackArgb as the outputs.
 */
#include "engine/foundation/math/color.h"

#include "engine/foundation/math/math_helpers.h"

void UnpackArgb(std::uint32_t packed, float& alpha, float& red, float& green, float& blue)
{
    // For 0x80FF0000, alpha becomes 128 / 255, about 0.502, and red 1.
    alpha = static_cast<float>((packed >> 24) & 0xFFu) / 255.0f;
    red = static_cast<float>((packed >> 16) & 0xFFu) / 255.0f;
    green = static_cast<float>((packed >> 8) & 0xFFu) / 255.0f;
    blue = static_cast<float>(packed & 0xFFu) / 255.0f;
}

sColor sColor::Min(const sColor& first, const sColor& second)
{
    return {MinFloat(first.r, second.r), MinFloat(first.g, second.g), MinFloat(first.b, second.b),
            MinFloat(first.a, second.a)};
}
