/*
 * Converts setting values to and from text and implements the map entries that connect names with
 * members. A text set on an entry goes through its value object to a TextToValue overload, and a
 * read comes back through ValueToText into the entry's text cache. An entry without a member holds
 * a plain text store, and Bind moves that text into the member that replaces it. The integer
 * overloads share ScanInteger and differ in base, in clamping and in what they do when no digits
 * are found.
 */
#include "engine/foundation/config/property_value.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/text/text.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::size_t SkipSpace(const std::string& text, std::size_t pos)
{
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    return pos;
}

// Reads an optional sign and the digits at pos in the base; false when there are no digits. The magnitude
// saturates instead of overflowing.
bool ScanInteger(const std::string& text, std::size_t pos, int base, bool& negative, std::uint64_t& magnitude)
{
    negative = false;
    // The sign is taken here because from_chars accepts no plus, and no minus for an unsigned
    // target.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (base == 16 && pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        // "0x" is skipped only when a hex digit follows; "0x" alone reads as 0.
        const char next = pos + 2 < text.size() ? text[pos + 2] : '\0';
        const bool hexDigit =
            (next >= '0' && next <= '9') || (next >= 'a' && next <= 'f') || (next >= 'A' && next <= 'F');
        if (hexDigit) {
            pos += 2;
        }
    }
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, magnitude, base);
    // An unmoved pointer means no digit was found. Characters after the digits are ignored, so
    // "12abc" reads as 12.
    if (result.ptr == first) {
        return false;
    }
    // from_chars leaves the magnitude unchanged on overflow, so the largest value is put in for
    // the callers to clamp.
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = UINT64_MAX;
    }
    return true;
}

} // namespace

void TextToValue(const std::string& text, int& value)
{
    // As atoi, but a number beyond the int range saturates rather than being undefined.
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, SkipSpace(text, 0), 10, negative, magnitude)) {
        value = 0;
        return;
    }
    if (negative) {
        // INT_MIN has no positive counterpart in int, so it is chosen by comparison: "-2147483648"
        // has magnitude INT_MAX + 1 and gives INT_MIN, while "-2147483647" still fits the cast and
        // is negated.
        value = magnitude >= static_cast<std::uint64_t>(INT_MAX) + 1 ? INT_MIN : -static_cast<int>(magnitude);
    } else {
        value = magnitude > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
    }
}

void TextToValue(const std::string& text, bool& value)
{
    value = !StringDiffers(text, "1") || !StringDiffers(text, "true");
}

void TextToValue(const std::string& text, float& value)
{
    value = StringToFloat(text);
}

void TextToValue(const std::string& text, unsigned int& value)
{
    // Read as hexadecimal; a text without hex digits leaves the value.
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, SkipSpace(text, 0), 16, negative, magnitude)) {
        return;
    }
    // Clamped to 32 bits before the sign is applied; the negation then wraps, so "-1" gives
    // 0xFFFFFFFF and "1FFFFFFFF" gives the same through the clamp.
    const std::uint32_t bits = magnitude > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(magnitude);
    value = negative ? 0u - bits : bits;
}

void TextToValue(const std::string& text, cVector2d& value)
{
    ParseVector(text, value);
}

void TextToValue(const std::string& text, cVector3d& value)
{
    ParseVector(text, value);
}

void TextToValue(const std::string& text, cMatrix& value)
{
    ParseMatrix(text, value);
}

void TextToValue(const std::string& text, std::string& value)
{
    value = text;
}

void TextToValue(const std::string& text, std::u16string& value)
{
    value = Utf8ToWide(text);
}

void ValueToText(int value, std::string& text)
{
    // The longest int text, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room. to_chars writes no terminator, which is why the end pointer is used.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.assign(buffer, result.ptr);
}

void ValueToText(bool value, std::string& text)
{
    text = value ? "true" : "false";
}

void ValueToText(float value, std::string& text)
{
    text = FloatToString(value);
}

void ValueToText(unsigned int value, std::string& text)
{
    // Written in decimal although read as hexadecimal.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.assign(buffer, result.ptr);
}

void ValueToText(const cVector2d& value, std::string& text)
{
    text = VectorToString(value);
}

void ValueToText(const cVector3d& value, std::string& text)
{
    text = VectorToString(value);
}

void ValueToText(const cMatrix& value, std::string& text)
{
    text = MatrixToString(value);
}

void ValueToText(const std::string& value, std::string& text)
{
    text = value;
}

void ValueToText(const std::u16string& value, std::string& text)
{
    text = WideToUtf8String(value);
}

void PrintInt(const int* value, std::string& text)
{
    ValueToText(*value, text);
}

bool StringDiffers(const std::string& text, const char* literal)
{
    return text != literal;
}

void cProperty::Bind(const cProperty& other)
{
    // An entry without a value just shares the new one, and the member keeps what it holds.
    if (!value) {
        Share(other);
        return;
    }
    // The old text is fetched before Share, which may delete the old value. It then overwrites the
    // member: a stored "1.0" turns a newly bound float into 1.0, whatever it was before.
    value->Get(text);
    const std::string carried = text;
    Share(other);
    SetText(carried);
}

void cProperty::SetText(const std::string& newText)
{
    if (!value) {
        // If the allocation fails the entry stays without a value and the text is dropped.
        SetValue(new (std::nothrow) PropertyValueStore());
    }
    if (value) {
        value->Set(newText);
    }
}

// The reference points at the entry's cache, which the next call rewrites; copy the text to keep
// it.
const std::string& cProperty::GetText()
{
    if (value) {
        value->Get(text);
    }
    return text;
}

cProperty* cPropertyMap::Find(const std::string& name)
{
    const auto found = m_entries.find(name);
    return found != m_entries.end() ? &found->second : nullptr;
}

std::string cPropertyMap::GetText(const std::string& name)
{
    cProperty* entry = Find(name);
    return entry != nullptr ? entry->GetText() : std::string();
}

void cPropertyMap::BindValue(const std::string& name, PropertyValue* value)
{
    // Null arrives when the caller's non-throwing new failed; the name is then left as it was.
    if (value == nullptr) {
        return;
    }
    // The temporary entry owns the object until Bind shares it, and its end leaves the map's entry
    // as the owner.
    cProperty binding;
    binding.SetValue(value);
    m_entries[name].Bind(binding);
}
