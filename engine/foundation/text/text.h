#pragma once
// Text helpers. Narrow strings hold UTF-8 (file names, keys, identifiers, texts read from XML); user-visible
// text is UTF-16. The conversions work one UTF-16 unit at a time: each unit becomes one to three bytes, so a
// surrogate pair travels as two three-byte sequences and comes back unchanged.

#include <cstddef>
#include <string>
#include <vector>

// Decodes the sequence at the start of length bytes into one unit and returns the bytes used (1 to 3).
// Continuation bytes give their low six bits unchecked. A lead byte of 0x80-0xBF or 0xF0-0xFF, and a sequence
// that the end (or a zero byte) cuts short, give U+FFFD and use one byte. Nothing past length is read.
// Returns 0 only when length is 0.
std::size_t DecodeUtf8Char(const char* bytes, std::size_t length, char16_t& unit);

// The UTF-16 form of a UTF-8 text, up to its first zero byte.
std::u16string Utf8ToWide(const std::string& source);
void Utf8ToWide(const std::string& source, std::u16string& target);
inline void Utf8ToWideString(const std::string& source, std::u16string& target)
{
    Utf8ToWide(source, target);
}
// The UTF-8 form of a UTF-16 text.
std::string WideToUtf8String(const std::u16string& source);
void WideToUtf8(const std::u16string& source, std::string& target);
inline std::string ToUtf8(const std::u16string& source)
{
    return WideToUtf8String(source);
}

// Removes bytes 0x00-0x20 (control characters and the blank) from both ends, in place. Bytes of 0x80 and up
// are text (UTF-8), never trimmed.
void TrimString(std::string& text);
// Replaces every occurrence of what by with, in place, scanning on after each inserted replacement, so a
// replacement that contains what is fine. An empty what changes nothing.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);
// Every ASCII letter lower-cased; other bytes unchanged.
std::string ToLower(const std::string& text);

// The leading decimal integer, as atoi reads it, limited to the int range; 0 when there is none.
int StringToInt(const std::string& text);
// "%i".
std::string IntToString(int value);

// Index of the first equal element, -1 when absent.
int FindString(const std::vector<std::string>& strings, const std::string& text);
template <class T>
int FindPointer(const std::vector<T*>& pointers, const T* pointer)
{
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        if (pointers[i] == pointer) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
