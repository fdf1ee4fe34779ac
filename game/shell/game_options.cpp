/*
 * Turns the command line into a way of starting. HandleOptions has three outcomes: true means a
 * window is already up and RunGame starts no loader; false with a filled handler means the loader
 * runs and play follows without the main menu; false with an empty handler is the normal start.
 * Packing is decided apart from this, on the raw command line, before any game object exists.
 */
#include "game/shell/game_options.h"

#include "engine/foundation/core/log.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_effect.h"
#include "game/minigames/mini_game_factory.h"
#include "game/panel/movie_window.h"
#include "game/profile/game_profile.h"
#include "game/shell/game_start.h"

std::string VersionString()
{
    // The macros are set when this file is compiled, so the text changes only when this file is
    // compiled again.
    return __DATE__ " " __TIME__;
}

int PackCompression(const std::string& commandLine)
{
    // A plain substring search: "-packed" packs too.
    if (commandLine.find("-pack") == std::string::npos) {
        return -1;
    }
    // "-pack -compress" gives 0 and "-pack" alone gives 2; "-compress" alone has already returned
    // -1. GameMain packs for any value from 0 up.
    return commandLine.find("-compress") != std::string::npos ? 0 : 2;
}

// In front of the screen, as the `game` command places its games.
bool StartMiniGameOption(const std::string& keyword)
{
    // Created before the keyword is looked up, so it exists even when the keyword names no game.
    CreateMiniGameEffect();
    cMiniGame* game = cMiniGameFactory::Instance().Create(keyword, cObjectManager::Instance().camera);
    if (game == nullptr) {
        LOG_WARNING("The option -minigame: '%s' names nothing here\n", keyword.c_str());
        return false;
    }
    cMatrix placed;
    // The root camera stands at z = -1800 and looks along +z, so z = -500 is 1300 units away,
    // nearer than the scene plane at 0 and inside the 1 to 2000 depth range.
    placed.MakeTranslation(0.0F, 0.0F, -500.0F);
    game->transform.SetWorldMatrix(placed);
    game->Show();
    LOG_INFO("The option -minigame starts the mini-game '%s'\n", keyword.c_str());
    return true;
}

bool HandleOptions(const std::vector<std::string>& words, cGameStart& game, std::function<void()>& handler)
{
    if (words.empty()) {
        return false;
    }
    const std::string& option = words[0];
    // These options read words[1] below without another check, so a new option with a value must
    // be added here.
    const bool valueBased = option == "-location" || option == "-minigame" || option == "-form" || option == "-movie";
    if (valueBased && words.size() < 2) {
        LOG_WARNING("The option '%s' needs a value; it is ignored\n", option.c_str());
        return false;
    }
    if (option == "-location") {
        // The player's progress is wiped, so play starts afresh at the location.
        EnsureCurrentGameProfile().Reset();
        // StartGame prefers this over the profile's own location. The handler holds the game by
        // reference, so the game must outlive the loader's events.
        game.pendingLocation = words[1];
        handler = [&game] { game.StartGame(); };
        return false;
    }
    if (option == "-load") {
        const cGameProfile* profile = GetCurrentGameProfile();
        if (profile != nullptr && !profile->location.empty()) {
            // Without a saved location the handler stays empty and the main menu appears as usual.
            handler = [&game] { game.StartGame(); };
        }
        return false;
    }
    if (option == "-form") {
        std::string track;
        // In "-form map -play turn" the scene is words[1], "map", and the track is words[3],
        // "turn". Without "-play" the track stays empty.
        if (words.size() > 2 && words[2] == "-play") {
            if (words.size() > 3) {
                track = words[3];
            } else {
                LOG_WARNING("'-play' needs a track name; nothing is played\n");
            }
        }
        return ShowFormWindow(words[1], track);
    }
    if (option == "-minigame") {
        return StartMiniGameOption(words[1]);
    }
    if (option == "-movie") {
        // A scene that is missing gives an empty window, which ends at once.
        auto* movie = new cMovieWindow(words[1], nullptr);
        movie->Show();
        LOG_INFO("The option -movie plays the scene '%s'\n", words[1].c_str());
        return true;
    }
    return false;
}
