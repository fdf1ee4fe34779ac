/*
 * Gathers the object names in a map from location to list, in order of first arrival, and writes
 * nothing until the destructor logs them all.
 */
#include "game/scenario/missing_item_registry.h"

#include "engine/foundation/core/log.h"

#include <algorithm>

cMissingItemRegistry::~cMissingItemRegistry()
{
    for (const auto& [location, objects] : missing) {
        for (const std::string& object : objects) {
            LOG_INFO("Missing item description location[ %s ] item [ %s ]\n", location.c_str(), object.c_str());
        }
    }
}

void cMissingItemRegistry::Add(const std::string& location, const std::string& object)
{
    // Indexing creates an empty list for a location seen for the first time.
    std::vector<std::string>& objects = missing[location];
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
        objects.push_back(object);
    }
}
