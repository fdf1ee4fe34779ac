#pragma once
// The sub-locations and run forms of one location window, and the sub-location open at the moment.

#include <string>
#include <vector>

class cGameObject;
class cLocationForm;
class cWindow;

// Deepest chain of sub-locations below a main location.
constexpr int kMaxSublocationDepth = 16;

class cLocationNode
{
public:
    explicit cLocationNode(cLocationForm* owner) : m_owner(owner) {}

    // Null, with a log line, for a name of a location that encloses this one, or beyond kMaxSublocationDepth.
    cLocationForm* GetOrCreateSublocation(const std::string& name);
    void OpenSublocation(cLocationForm* window);
    // A plain window built from the scene of that name, made once, under the owner.
    void AddSubForm(const std::string& name);
    // Shows an idle or closed run form, and the owner's fades wait for it.
    void StartSubForm(const std::string& name);
    void CloseSubForm(const std::string& name);
    // Restores each sub-location's logic in order, starting afresh any that cannot be; false when one could not.
    bool RestoreChildStates();
    // The sub-locations below this location whose logic the last restores started afresh; the sub-locations
    // inside those started with them.
    std::vector<const cGameObject*> CollectStartedAfresh() const;
    // The innermost location window of this tree that holds the object; null when it is outside.
    cLocationForm* FindLocationForm(cGameObject* object);
    // Sub-locations still disappearing along the open chain close at once; their owners run their trees once.
    void FlushClosingSubforms();
    cWindow* FindRunForm(const std::string& name) const;

    std::vector<cLocationForm*> sublocations;
    std::vector<cWindow*> runForms;
    cLocationForm* open = nullptr;
    // The sub-locations that the last RestoreChildStates could not bring back.
    std::vector<cLocationForm*> startedAfresh;

private:
    cLocationForm* m_owner;
};
