// Reads arbitrary bytes as "startup.txt" in the working folder: the location named is the file up to its end
// or its first zero byte.

#include "game/shell/game_start.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A folder of its own, made once and removed at exit (the path is never destroyed, so the exit handler may use it).
const std::filesystem::path& Folder()
{
    static const auto* folder = [] {
        auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("qd7-startup-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Folder(), error);
        });
        return path;
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader looks in the working folder; the caller's is given back, as it may read paths relative to it.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
    std::FILE* file = std::fopen("startup.txt", "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::abort();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string location = ReadStartupLocation();
    std::filesystem::current_path(previous);
    if (location != text.substr(0, text.find('\0'))) {
        std::abort();
    }
    return 0;
}
