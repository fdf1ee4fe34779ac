#pragma once
// The program-wide store of named text values with defaults.

#include "engine/foundation/singleton.h"

#include <map>
#include <string>

class cConfig : public Singletone<cConfig>
{
public:
    cConfig();
    // The key's current text; a key without an entry gets an empty one.
    std::string GetValue(const std::string& key);
    void SetValue(const std::string& key, const std::string& text);
    // Builds the engine folder and reads the configuration file from it.
    bool Load();
    bool Save();

private:
    std::map<std::string, std::string> m_values;
};
