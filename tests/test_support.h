/*
 * Gives tests a scratch folder and a temporary working directory, both undone by destructors, plus
 * polling and file and byte helpers that keep no state. When a test uses both objects, declaring
 * the folder first means the working directory is restored before the folder is deleted, since
 * locals are destroyed in reverse order.
 */
#pragma once
// Shared test helpers: temporary folders, waiting with a deadline, whole-file reads and little-endian byte builders.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qd7test {

// A fresh folder removed with the object.
class TempDir
{
public:
    TempDir()
    {
        std::random_device device;
        // The process id and a random number keep test processes running at the same time out of
        // each other's folders.
        m_path = std::filesystem::temp_directory_path() /
                 ("qd7test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// Changes the working directory for the life of the object.
class ScopedChdir
{
public:
    explicit ScopedChdir(const std::filesystem::path& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedChdir()
    {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
    }

private:
    std::filesystem::path m_previous;
};

// Polls the condition until it holds or the time is up; true when it held.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last check, as the condition may have come true since the loop tested it.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bits above the low 16 are dropped: 0x12345 appends 45 23.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low half first, so 0x12345678 appends 78 56 34 12.
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

} // namespace qd7test
