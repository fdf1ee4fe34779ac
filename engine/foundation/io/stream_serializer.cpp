// The length-prefixed string, vector and matrix forms of the stream serialisers (declared in stream.h).

#include "engine/foundation/io/stream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Checks the size before writing, so a length that would be truncated to u32 never reaches the
// stream. The text "abc" takes 7 bytes: 3 as a u32, then the three characters; an empty string is
// just its four length bytes.
bool WriteString(cStream& stream, const std::string& text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    return stream.WriteU32(static_cast<std::uint32_t>(text.size())) && stream.WriteBytes(text.data(), text.size());
}

bool ReadString(cStream& stream, std::string& text)
{
    text.clear();
    std::uint32_t length = 0;
    // With an element size of 1, the length must fit in the bytes left, so a damaged length fails
    // here and not in a huge resize.
    if (!stream.ReadCount(length, 1)) {
        return false;
    }
    text.resize(length);
    if (!stream.ReadBytes(text.data(), length)) {
        // A failed read may have filled part of the text, so it is dropped.
        text.clear();
        return false;
    }
    return true;
}

bool WriteWString(cStream& stream, const std::u16string& text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    if (!stream.WriteU32(static_cast<std::uint32_t>(text.size()))) {
        return false;
    }
    // The units are split by hand, low byte first, so the layout does not depend on the host's
    // byte order: 0x20AC is stored as AC 20.
    std::vector<std::uint8_t> bytes(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i * 2] = static_cast<std::uint8_t>(text[i]);
        bytes[i * 2 + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return stream.WriteBytes(bytes.data(), bytes.size());
}

bool ReadWString(cStream& stream, std::u16string& text)
{
    text.clear();
    std::uint32_t count = 0;
    // The count is in units of two bytes: a count of 5 with 8 bytes left is refused, since it
    // needs 10.
    if (!stream.ReadCount(count, 2)) {
        return false;
    }
    // Widened before doubling; in 32 bits a count of 0x80000000 would wrap to 0.
    std::vector<std::uint8_t> bytes(std::size_t(count) * 2);
    // The text is still empty here and is sized after the read succeeds, so a failure needs no
    // cleanup.
    if (!stream.ReadBytes(bytes.data(), bytes.size())) {
        return false;
    }
    text.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        text[i] = static_cast<char16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
    }
    return true;
}

bool WriteStringVector(cStream& stream, const std::vector<std::string>& strings)
{
    if (strings.size() > std::numeric_limits<std::uint32_t>::max() ||
        !stream.WriteU32(static_cast<std::uint32_t>(strings.size()))) {
        return false;
    }
    // A failure part-way is not rolled back: the count and the strings already written stay in the
    // stream.
    for (const std::string& text : strings) {
        if (!WriteString(stream, text)) {
            return false;
        }
    }
    return true;
}

bool ReadStringVector(cStream& stream, std::vector<std::string>& strings)
{
    strings.clear();
    std::uint32_t count = 0;
    // Each string takes at least its four length bytes.
    if (!stream.ReadCount(count, 4)) {
        return false;
    }
    strings.reserve(ReserveFor(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string text;
        if (!ReadString(stream, text)) {
            // One bad string discards those read before it, so the caller gets the full list or an
            // empty one.
            strings.clear();
            return false;
        }
        strings.push_back(std::move(text));
    }
    return true;
}

bool WriteBoolVector(cStream& stream, const std::vector<bool>& flags)
{
    if (flags.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    // vector<bool> has no byte array to hand to WriteBytes, so each flag is first expanded to a 0
    // or 1 byte.
    std::vector<std::uint8_t> bytes(flags.begin(), flags.end());
    return stream.WriteU32(static_cast<std::uint32_t>(flags.size())) && stream.WriteBytes(bytes.data(), bytes.size());
}

bool ReadBoolVector(std::vector<bool>& flags, cStream& stream)
{
    flags.clear();
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 1)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(count);
    if (!stream.ReadBytes(bytes.data(), bytes.size())) {
        return false;
    }
    flags.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        flags[i] = bytes[i] != 0;
    }
    return true;
}

bool WriteVector3(cStream& stream, const float (&vector)[3])
{
    return stream.WriteF32(vector[0]) && stream.WriteF32(vector[1]) && stream.WriteF32(vector[2]);
}

bool ReadVector3(cStream& stream, float (&vector)[3])
{
    // Reads into a local array, so a failure on the second or third float leaves the caller's
    // vector unchanged instead of half replaced.
    float v[3];
    if (!stream.ReadF32(v[0]) || !stream.ReadF32(v[1]) || !stream.ReadF32(v[2])) {
        return false;
    }
    std::copy(v, v + 3, vector);
    return true;
}

bool WriteMatrix4x3(cStream& stream, const float (&matrix)[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Columns 0 to 2 of each row are written; elements 3, 7, 11 and 15 are dropped, so a
            // fourth column other than 0, 0, 0, 1 does not survive a round trip.
            if (!stream.WriteF32(matrix[row * 4 + column])) {
                return false;
            }
        }
    }
    return true;
}

bool ReadMatrix4x3(cStream& stream, float (&matrix)[16])
{
    float m[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!stream.ReadF32(m[row * 4 + column])) {
                return false;
            }
        }
        // Rebuilds the column that is not stored: 0 for rows 0 to 2, and 1 for row 3, the
        // translation row.
        m[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
    std::copy(m, m + 16, matrix);
    return true;
}
