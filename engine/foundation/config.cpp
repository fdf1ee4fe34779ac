/*
 * Keeps named text settings in a map that the constructor fills with defaults, some of them
 * folders asked from the platform layer. Load joins three entries into the engine folder path,
 * creates it and points both the engine and the log directory there, so short_name has to be set
 * before it runs.
 */
#include "engine/foundation/config.h"

#include "engine/platform/fs.h"

cConfig::cConfig()
{
    const std::string exeFolder = platform::fs::ExecutableFolder();
    const std::string userFolder = platform::fs::UserDataFolder();
    m_values = {
        {"company name", "Pellwick's games"},
        {"user_directory", userFolder},
        {"engine_directory", exeFolder},
        {"log_directory", userFolder},
        {"log", "true"},
        {"hard_log", "true"},
        {"music_volume", "1.0"},
        {"sound_volume", "1.0"},
        {"application_name", ""},
        {"application_version", ""},
        {"resource_directory", exeFolder},
        {"exe_directory", exeFolder},
        {"pack_files_directory", "Data"},
        // The program started after a crash report, relative to the working folder.
        {"crash_reporter", "bin/mb"},
    };
}

std::string cConfig::GetValue(const std::string& key)
{
    // operator[] inserts a missing key with an empty text, so even a read can grow the map.
    return m_values[key];
}

void cConfig::SetValue(const std::string& key, const std::string& text)
{
    m_values[key] = text;
}

bool cConfig::Load()
{
    const std::string engineFolder =
        GetValue("user_directory") + "/" + GetValue("company name") + "/" + GetValue("short_name");
    platform::fs::CreateDirectories(engineFolder);
    SetValue("engine_directory", engineFolder);
    SetValue("log_directory", engineFolder);
    return true;
}

bool cConfig::Save()
{
    return true;
}
