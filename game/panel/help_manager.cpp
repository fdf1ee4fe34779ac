#include "game/panel/help_manager.h"

#include "game/profile/game_profile.h"

cHelpManager& cHelpManager::Get()
{
    static cHelpManager manager;
    return manager;
}

void cHelpManager::ShowHelp(const std::string& /*arrow*/, const std::string& key, cGameObject* /*object*/,
                            cGameObject* /*target*/)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr || key.empty()) {
        return;
    }
    profile->helpShown[key] = true;
}
