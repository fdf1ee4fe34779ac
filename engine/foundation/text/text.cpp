/*
 * Converts text between UTF-8 and UTF-16 and supplies small helpers for trimming, replacing,
 * lower-casing, number parsing and lookup. Utf8ToWide walks its input through DecodeUtf8Char, one
 * sequence per call, advancing by the byte count it returns. WideToUtf8 goes the other way,
 * picking the sequence length from the size of each unit. No function keeps state between calls.
 */
#include "engine/foundation/text/text.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The cast to unsigned matters where char is signed: a byte such as 0xC3 would otherwise be
// negative and fail the range tests below.
std::uint8_t Byte(const char* bytes, std::size_t i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

// A continuation byte may be anything but the terminating zero.
bool HasContinuations(const char* bytes, std::size_t length, std::size_t needed)
{
    // The lead byte counts too: with needed 2, a remaining length of 2 is refused.
    if (length < needed + 1) {
        return false;
    }
    for (std::size_t i = 1; i <= needed; ++i) {
        if (bytes[i] == '\0') {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t DecodeUtf8Char(const char* bytes, std::size_t length, char16_t& unit)
{
    if (length == 0) {
        return 0;
    }
    std::uint8_t first = Byte(bytes, 0);
    if (first < 0x80) {
        unit = first;
        return 1;
    }
    // For example, 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (first >= 0xC0 && first <= 0xDF && HasContinuations(bytes, length, 1)) {
        unit = static_cast<char16_t>(((first & 0x1F) << 6) | (Byte(bytes, 1) & 0x3F));
        return 2;
    }
    // For example, 0xE2 0x82 0xAC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    if (first >= 0xE0 && first <= 0xEF && HasContinuations(bytes, length, 2)) {
        unit = static_cast<char16_t>(((first & 0x0F) << 12) | ((Byte(bytes, 1) & 0x3F) << 6) | (Byte(bytes, 2) & 0x3F));
        return 3;
    }
    unit = kReplacement;
    // Using up just the lead byte lets the next call start on the byte after it: 0xE2 0x41 gives
    // U+FFFD and then "A".
    return 1;
}

void Utf8ToWide(const std::string& source, std::u16string& target)
{
    target.clear();
    const char* bytes = source.c_str();
    std::size_t length = source.size();
    std::size_t i = 0;
    // Here length - i is at least 1, so each decode uses at least one byte and the loop ends.
    while (i < length && bytes[i] != '\0') {
        char16_t unit = 0;
        i += DecodeUtf8Char(bytes + i, length - i, unit);
        target.push_back(unit);
    }
}

std::u16string Utf8ToWide(const std::string& source)
{
    std::u16string target;
    Utf8ToWide(source, target);
    return target;
}

void WideToUtf8(const std::u16string& source, std::string& target)
{
    target.clear();
    target.reserve(source.size());
    for (char16_t unit : source) {
        if (unit < 0x80) {
            target.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            target.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            target.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            target.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            target.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            target.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
}

std::string WideToUtf8String(const std::u16string& source)
{
    std::string target;
    WideToUtf8(source, target);
    return target;
}

void TrimString(std::string& text)
{
    // Compared as unsigned, since a signed char of 0x80 and up is negative and would be trimmed as
    // if it were a control character.
    auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    while (begin < text.size() && trimmed(text[begin])) {
        ++begin;
    }
    std::size_t end = text.size();
    // The bound on begin covers a text of blanks alone: begin has reached the size, so the result
    // is empty.
    while (end > begin && trimmed(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // An empty string is found at every position, so the loop below would never end.
    if (what.empty()) {
        return;
    }
    std::size_t pos = text.find(what);
    while (pos != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos = text.find(what, pos + with.size());
    }
}

std::string ToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

int StringToInt(const std::string& text)
{
    // strtol rather than atoi: an out-of-range number is clamped instead of undefined.
    long value = std::strtol(text.c_str(), nullptr, 10);
    // These limits matter where long is wider than int; where both have the same size, strtol has
    // already clamped the value.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

int FindString(const std::vector<std::string>& strings, const std::string& text)
{
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (strings[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
