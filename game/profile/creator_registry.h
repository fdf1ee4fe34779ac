#pragma once
// A table from names to creator functions. Creators keep their registration order; the first registration of a
// name wins, so a later duplicate cannot replace a class that scenarios and saved games already rely on.

#include <functional>
#include <map>
#include <string>
#include <vector>

template <class tObject, class tFirst, class tSecond>
class cCreatorRegistry
{
public:
    using tCreator = std::function<tObject*(tFirst, tSecond)>;

    void Register(const std::string& name, tCreator creator)
    {
        if (m_index.count(name) != 0) {
            return;
        }
        m_creators.push_back(std::move(creator));
        m_index[name] = static_cast<int>(m_creators.size()) - 1;
    }

    // Null for a name that was never registered.
    tObject* Create(const std::string& name, tFirst first, tSecond second) const
    {
        auto found = m_index.find(name);
        if (found == m_index.end() || found->second < 0 || found->second >= static_cast<int>(m_creators.size()) ||
            !m_creators[static_cast<std::size_t>(found->second)]) {
            return nullptr;
        }
        return m_creators[static_cast<std::size_t>(found->second)](first, second);
    }

    bool Has(const std::string& name) const { return m_index.count(name) != 0; }
    // The creator's position in registration order, -1 for a name never registered.
    int IndexOf(const std::string& name) const
    {
        auto found = m_index.find(name);
        return found == m_index.end() ? -1 : found->second;
    }
    std::size_t Count() const { return m_creators.size(); }

private:
    std::vector<tCreator> m_creators;
    std::map<std::string, int> m_index;
};
