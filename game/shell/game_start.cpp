/*
 * Decides where play begins and launches it. StartGame serves both the menu's "on_game" event and
 * the command line, so it makes sure of a profile itself and accepts that panel and menu may be
 * absent.
 */
#include "game/shell/game_start.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/shell/game_main_menu.h"

cGameProfile& EnsureCurrentGameProfile()
{
    if (GetCurrentGameProfile() == nullptr) {
        cProfileManager& manager = cProfileManager::Instance();
        manager.CreateProfile(cGameStart::kDefaultProfile);
        manager.SelectProfile(cGameStart::kDefaultProfile);
    }
    cGameProfile* profile = GetCurrentGameProfile();
    // The fallback is static, so every caller in the run shares the same progress.
    if (profile == nullptr) {
        // Only a profile factory that makes no game profiles gets here; play then runs without saving.
        static cGameProfile s_unsaved;
        return s_unsaved;
    }
    return *profile;
}

std::string ReadStartupLocation()
{
    cFileStream file("startup.txt", FILE_MODE_OPEN_EXISTING, FILE_ACCESS_READ);
    std::vector<std::uint8_t> bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes)) {
        return {};
    }
    std::string text(bytes.begin(), bytes.end());
    // Cuts at the first zero byte; without one, find gives npos and the whole text is kept, line
    // breaks included.
    return text.substr(0, text.find('\0'));
}

void cGameStart::StartGame()
{
    cGameProfile& profile = EnsureCurrentGameProfile();
    if (profile.newGame) {
        profile.Reset();
        // The panel keeps its own inventory, so resetting the profile alone would leave old items
        // in it.
        if (cGamePanel* panel = cGamePanel::Get()) {
            panel->inventory.Clear();
        }
        profile.SetLocation(pendingLocation);
    }
    std::string start = profile.location;
    // The order is pending location, profile, startup.txt, then "location_1".
    if (!pendingLocation.empty()) {
        start = pendingLocation;
    } else if (start.empty()) {
        start = ReadStartupLocation();
        if (start.empty()) {
            start = "location_1";
        }
    }
    LOG_INFO("Starting the location '%s'\n", start.c_str());
    m_started = start;
    LaunchLocation(start);
    // Cleared after the launch, so the next start follows the profile again.
    pendingLocation.clear();
    if (g_mainMenu != nullptr && g_mainMenu->bag.visible) {
        g_mainMenu->Hide();
    }
}
