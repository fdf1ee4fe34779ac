/*
 * Holds the settings in a property map, so a key may be plain text or stand for a member bound by
 * some service. The constructor stores the defaults, Load moves the engine and log directories to
 * the user's folder and lays the file's items over the defaults, and Save writes back the keys
 * listed in m_persist. The folder and file names come from entries of the same map, so short_name
 * must be set before Load or Save.
 */
#include "engine/foundation/config/config.h"

#include "engine/foundation/xml/xml_document.h"
#include "engine/platform/fs.h"

#include <algorithm>

cConfig::cConfig()
{
    const std::string exeFolder = platform::fs::ExecutableFolder();
    const std::string userFolder = platform::fs::UserDataFolder();
    const std::pair<const char*, std::string> defaults[] = {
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
    // Each default lands in a text store, since nothing is bound yet; a later binding parses that
    // text into the member.
    for (const auto& [key, value] : defaults) {
        m_properties.SetText(key, value);
    }
}

std::string cConfig::GetValue(const std::string& key)
{
    return m_properties[key].GetText();
}

void cConfig::SetValue(const std::string& key, const std::string& text)
{
    m_properties[key].SetText(text);
}

void cConfig::Set(const std::string& key, bool persist, const std::string& text)
{
    // A key is listed once however often it is set, so Save writes one item per key.
    if (persist && std::find(m_persist.begin(), m_persist.end(), key) == m_persist.end()) {
        m_persist.push_back(key);
    }
    SetValue(key, text);
}

std::string cConfig::FilePath()
{
    return GetValue("engine_directory") + "/" + GetValue("short_name") + ".xml";
}

void cConfig::Load()
{
    const std::string engineFolder =
        GetValue("user_directory") + "/" + GetValue("company name") + "/" + GetValue("short_name");
    platform::fs::CreateDirectories(engineFolder);
    // Must come before FilePath, which reads engine_directory: with user_directory "U" and
    // short_name "g" the file is "U/Pellwick's games/g/g.xml".
    SetValue("engine_directory", engineFolder);
    SetValue("log_directory", engineFolder);

    const std::string path = FilePath();
    if (!platform::fs::IsFile(path)) {
        return;
    }
    cXmlDocument document;
    if (!document.Load(path)) {
        return;
    }
    const cXmlNode* items = document.GetRoot().FindChild("config");
    if (items == nullptr) {
        return;
    }
    for (const cXmlNode* item = items->GetFirstChild(); item != nullptr; item = item->GetNext()) {
        const cXmlNode* id = item->FindAttribute("id");
        const cXmlNode* value = item->FindAttribute("value");
        if (id != nullptr && value != nullptr) {
            // Kept for the save at exit: the file is the user's, and an item the game does not know is still theirs.
            Set(id->GetValue(), true, value->GetValue());
        }
    }
}

bool cConfig::Save()
{
    cXmlDocument document("config");
    cXmlNode* items = document.GetRoot().AddChildByPath("config");
    for (const std::string& key : m_persist) {
        cXmlNode* item = items->AddChildByPath("item");
        item->AddAttribute("id")->SetValue(key);
        // Reads through the map, so a bound member is saved with its present value.
        item->AddAttribute("value")->SetValue(GetValue(key));
    }
    return document.Save(FilePath());
}
