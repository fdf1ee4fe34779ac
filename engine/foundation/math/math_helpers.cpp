#include "engine/foundation/math/math_helpers.h"

#include <charconv>
#include <cmath>
#include <limits>

float Clamp(float value, float a, float b)
{
    const float low = b < a ? b : a;
    const float high = b < a ? a : b;
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

const float& MinFloat(const float& a, const float& b)
{
    return b < a ? b : a;
}

float Sign(float value)
{
    if (value < 0.0f) {
        return -1.0f;
    }
    if (value > 0.0f) {
        return 1.0f;
    }
    return 0.0f;
}

float FloatMod(float x, float y)
{
    return std::fmod(x, y);
}

float FloatAcos(float value)
{
    return std::acos(value);
}

void AppendFloat(std::string& text, float value)
{
    // Fixed notation of the largest float needs 39 digits, a sign, a point and six decimals.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
}

std::string FloatToString(float value)
{
    std::string text;
    AppendFloat(text, value);
    return text;
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Parses the longest number at the start of text (sign, digits, point, exponent, inf, nan) as a double.
// Values beyond the double range become infinity or zero, as the C runtime's conversions give them.
std::size_t ParseDoublePrefix(std::string_view text, double& value)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // from_chars takes no '+' and would accept a second sign, so the sign is handled here.
    if (pos >= text.size() || text[pos] == '+' || text[pos] == '-') {
        return 0;
    }
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    double parsed = 0.0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ptr == first) {
        return 0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: a negative exponent means the value underflowed.
        bool tiny = false;
        for (const char* c = first; c != result.ptr; ++c) {
            if ((*c == 'e' || *c == 'E') && c + 1 != result.ptr && c[1] == '-') {
                tiny = true;
            }
        }
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    value = negative ? -parsed : parsed;
    return static_cast<std::size_t>(result.ptr - text.data());
}

float ToFloat(double value)
{
    // A double outside the float range does not convert; it becomes the infinity of its sign.
    if (value > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -static_cast<double>(std::numeric_limits<float>::max())) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

} // namespace

bool ScanFloat(std::string_view text, std::size_t& pos, float& value)
{
    std::size_t start = pos;
    while (start < text.size() && IsSpace(text[start])) {
        ++start;
    }
    double parsed = 0.0;
    const std::size_t used = ParseDoublePrefix(text.substr(start), parsed);
    if (used == 0) {
        return false;
    }
    value = ToFloat(parsed);
    pos = start + used;
    return true;
}

int ScanFloats(std::string_view text, float* values, int count)
{
    std::size_t pos = 0;
    int read = 0;
    while (read < count && ScanFloat(text, pos, values[read])) {
        ++read;
    }
    return read;
}

float StringToFloat(std::string_view text)
{
    float value = 0.0f;
    std::size_t pos = 0;
    ScanFloat(text, pos, value);
    return value;
}
