#include "game/scenario/location_progress.h"

#include "engine/scene/object_manager.h"
#include "game/profile/game_object_state.h"
#include "game/profile/game_profile.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_shared.h"

void cLocationProgress::Save()
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    cGameObjectState state(*m_owner);
    profile->SaveSceneState(m_owner->name, "", state);
    if (m_owner->logic) {
        m_owner->logic->SaveStates(*profile);
    }
    profile->Save();
}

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
        m_owner->node->restoredWhole = true;
    }
    const bool whole = m_owner->logic->RestoreStates(*profile) && (!m_owner->node || m_owner->node->restoredWhole);
    if (!whole) {
        return true;
    }
    cGameObjectState state(*m_owner);
    profile->RestoreSceneState(m_owner->name, "", state, true);
    cObjectManager::Instance().RefreshObject(m_owner);
    if (cLocationForm* current = GetCurrentLocation(); current != nullptr && current->shared) {
        current->shared->HideMiniGames();
    }
    m_owner->Update(0.0F);
    return true;
}
