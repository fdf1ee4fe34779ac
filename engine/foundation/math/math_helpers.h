#pragma once
// Float helpers and the C-locale number texts shared by the math types and the property values.

#include <string>
#include <string_view>

// The value limited to the range between a and b, whichever of the two is smaller.
float Clamp(float value, float a, float b);
// The smaller of the two, the first on ties.
const float& MinFloat(const float& a, const float& b);
// -1 for a negative value, 1 for a positive one, 0 otherwise (zero and NaN).
float Sign(float value);
float FloatMod(float x, float y);
float FloatAcos(float value);

// "%f" of the value: six decimals, always in the C locale.
std::string FloatToString(float value);
// The leading number of the text as a float, 0 when there is none (as atof, in the C locale).
float StringToFloat(std::string_view text);

// Appends "%f" of the value.
void AppendFloat(std::string& text, float value);

// Reads one "%f" field at pos: skips white space, then takes the longest number there. On success stores it,
// moves pos past it and returns true; otherwise leaves both unchanged. Never reads past the text's end.
bool ScanFloat(std::string_view text, std::size_t& pos, float& value);

// Reads up to count "%f" fields separated by white space into values; fields not read keep their values.
// Returns the number read.
int ScanFloats(std::string_view text, float* values, int count);
