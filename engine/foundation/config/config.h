#pragma once
// The program-wide store of named text values with defaults, read from and written to an XML file in the
// engine folder. A service that owns a setting binds its member to the key through the property map, so a
// value read from the file flows into the member and later reads show the member's current value.

#include "engine/foundation/config/property_value.h"
#include "engine/foundation/core/singleton.h"

#include <string>
#include <vector>

class cConfig : public Singletone<cConfig>
{
public:
    cConfig();
    // The key's current text; a key without an entry gets an empty one.
    std::string GetValue(const std::string& key);
    // Parses the text into a bound member, or stores it.
    void SetValue(const std::string& key, const std::string& text);
    // As SetValue; with persist set the key is also written by Save.
    void Set(const std::string& key, bool persist, const std::string& text);
    // Where services bind their members to keys.
    cPropertyMap& GetProperties() { return m_properties; }

    // Builds and creates the engine folder, then reads the configuration file from it when there is one; the
    // keys read are marked to persist.
    void Load();
    // Writes the keys marked to persist, which include every item the file held when it was loaded, each with
    // its current value, through a temporary file renamed over the old one; false when it cannot be written.
    bool Save();
    // <engine_directory>/<short_name>.xml
    std::string FilePath();

private:
    cPropertyMap m_properties;
    std::vector<std::string> m_persist;
};
