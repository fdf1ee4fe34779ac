#pragma once
// The objects that had no description text, by location, reported once when the program ends.

#include "engine/foundation/core/singleton.h"

#include <map>
#include <string>
#include <vector>

class cMissingItemRegistry : public Singletone<cMissingItemRegistry>
{
public:
    ~cMissingItemRegistry() override;
    // Each name once per location.
    void Add(const std::string& location, const std::string& object);

    std::map<std::string, std::vector<std::string>> missing;
};
