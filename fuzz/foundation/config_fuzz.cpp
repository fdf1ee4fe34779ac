// Reads arbitrary bytes as the configuration file ("qd7.xml"), with members of each kind bound to keys. The
// values read must save, and the saved file must read back into the same values.

#include "engine/foundation/config/config.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const kKeys[] = {"int", "bool", "float", "unsigned", "vector", "matrix", "text"};

// A store in its own folder, with a member of each kind bound and every key saved.
struct sBoundConfig
{
    explicit sBoundConfig(const std::string& folder)
    {
        config.SetValue("user_directory", folder);
        config.SetValue("short_name", "qd7");
        cPropertyMap& properties = config.GetProperties();
        properties.BindProperty("int", &integer);
        properties.BindProperty("bool", &flag);
        properties.BindProperty("float", &real);
        properties.BindProperty("unsigned", &count);
        properties.BindProperty("vector", &vector);
        properties.BindProperty("matrix", &matrix);
        for (const char* key : kKeys) {
            config.Set(key, true, config.GetValue(key));
        }
    }
    std::array<std::string, std::size(kKeys)> Values()
    {
        std::array<std::string, std::size(kKeys)> values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = config.GetValue(kKeys[i]);
        }
        return values;
    }
    int integer = 0;
    bool flag = false;
    float real = 0.0F;
    unsigned int count = 0;
    cVector3d vector;
    cMatrix matrix;
    cConfig config; // last, so it goes first, before the members it points at
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        static const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qd7-config-fuzz-" + std::to_string(::getpid()));
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        });
        return path.string();
    }();
    auto first = std::make_unique<sBoundConfig>(folder);
    first->config.Load(); // makes the engine folder
    std::FILE* file = std::fopen(first->config.FilePath().c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::abort();
    }
    first->config.Load();
    const auto values = first->Values();
    if (!first->config.Save()) {
        std::abort();
    }
    auto second = std::make_unique<sBoundConfig>(folder);
    second->config.Load();
    if (second->Values() != values) {
        std::abort();
    }
    return 0;
}
