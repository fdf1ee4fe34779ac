/*
 * Moves a location between its window and the current profile. The logic is restored before the
 * objects, because only then is it known which sub-locations started afresh and must be left out
 * of the object restore.
 */
#include "game/scenario/location_progress.h"

#include "engine/scene/object_manager.h"
#include "game/profile/game_object_state.h"
#include "game/profile/game_profile.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_shared.h"

#include <algorithm>
#include <vector>

namespace {

// The saved game's view of a location's objects, leaving out what is inside the sub-locations that started
// afresh: their objects stay as their fresh start left them (the windows' own flags are still applied).
class cRestoredSceneState : public cGameObjectState
{
public:
    cRestoredSceneState(cGameObject& object, const std::vector<const cGameObject*>& fresh)
        : cGameObjectState(object), m_object(object), m_fresh(fresh)
    {}

    void ForEachChild(const std::function<void(cSceneStateObject&)>& visit) override
    {
        if (std::find(m_fresh.begin(), m_fresh.end(), &m_object) != m_fresh.end()) {
            return;
        }
        // A copy of the list, so that the visitor may change the object's children during the
        // loop.
        const std::vector<cGameObject*> children = m_object.Children();
        for (cGameObject* child : children) {
            cRestoredSceneState view(*child, m_fresh);
            visit(view);
        }
    }

private:
    cGameObject& m_object;
    const std::vector<const cGameObject*>& m_fresh;
};

} // namespace

void cLocationProgress::Save()
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    // The objects and the logic go into the profile first; the Save at the end then covers both.
    cGameObjectState state(*m_owner);
    profile->SaveSceneState(m_owner->name, "", state);
    if (m_owner->logic) {
        m_owner->logic->SaveStates(*profile);
    }
    profile->Save();
}

// False means that there is no profile or no record of this location. A record whose logic could
// not be restored still gives true.
bool cLocationProgress::Restore()
{
    cGameProfile* profile = GetCurrentGameProfile();
    sLocationState record;
    if (profile == nullptr || !profile->CopyLocationRecord(m_owner->name, record)) {
        return false;
    }
    if (!m_owner->logic) {
        return true;
    }
    if (m_owner->node) {
        // Entries left from an earlier restore would keep objects from being restored now.
        m_owner->node->startedAfresh.clear();
    }
    if (!m_owner->logic->RestoreStates(*profile)) {
        // The location starts afresh, and so do its objects.
        return true;
    }
    const std::vector<const cGameObject*> fresh =
        m_owner->node ? m_owner->node->CollectStartedAfresh() : std::vector<const cGameObject*>();
    cRestoredSceneState state(*m_owner, fresh);
    profile->RestoreSceneState(m_owner->name, "", state, true);
    cObjectManager::Instance().RefreshObject(m_owner);
    if (cLocationForm* current = GetCurrentLocation(); current != nullptr && current->shared) {
        current->shared->HideMiniGames();
    }
    // An update of zero length lets the window take up the restored state without any time
    // passing.
    m_owner->Update(0.0F);
    return true;
}
