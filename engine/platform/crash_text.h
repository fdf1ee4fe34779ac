#pragma once
// Text formatting the crash handler can use: no allocation, no locale, no library call.

#include <cstddef>
#include <cstdint>

namespace platform::crash {

// Appends text and numbers to a fixed buffer without allocating: the only formatting the handler has.
class cFormatter
{
public:
    cFormatter(char* buffer, std::size_t size) : m_buffer(buffer), m_size(size) { Terminate(); }

    cFormatter& Text(const char* text)
    {
        while (text != nullptr && *text != '\0') {
            Char(*text++);
        }
        return *this;
    }
    cFormatter& Char(char c)
    {
        if (m_length + 1 < m_size) {
            m_buffer[m_length++] = c;
            Terminate();
        }
        return *this;
    }
    // Decimal with at least `digits` digits, zero-padded.
    cFormatter& Dec(long long value, int digits = 1)
    {
        char reversed[24];
        int count = 0;
        unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        do {
            reversed[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 && count < 20);
        if (value < 0) {
            Char('-');
        }
        for (int i = count; i < digits; ++i) {
            Char('0');
        }
        while (count > 0) {
            Char(reversed[--count]);
        }
        return *this;
    }
    // Upper-case hexadecimal with at least `digits` digits.
    cFormatter& Hex(std::uint64_t value, int digits)
    {
        char reversed[20];
        int count = 0;
        do {
            reversed[count++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0 && count < 16);
        for (int i = count; i < digits; ++i) {
            Char('0');
        }
        while (count > 0) {
            Char(reversed[--count]);
        }
        return *this;
    }
    std::size_t Length() const { return m_length; }
    const char* Data() const { return m_buffer; }

private:
    void Terminate()
    {
        if (m_size > 0) {
            m_buffer[m_length < m_size ? m_length : m_size - 1] = '\0';
        }
    }

    char* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

} // namespace platform::crash
