/*
 * Keeps a location's comics and movie windows by name. GetComics and GetMovie build a window on
 * the first request and leave an existing one alone, while ShowComics and ShowMovie only look
 * names up, so a window has to be made before it can be shown.
 */
#include "game/scenario/location_shared.h"

#include "engine/graphics/model_resource.h"
#include "game/panel/game_panel.h"
#include "game/panel/movie_window.h"
#include "game/panel/part_screen.h"
#include "game/scenario/location_form.h"

cLocationShared::~cLocationShared() = default;

void cLocationShared::GetComics(const std::string& name)
{
    if (comics.count(name) == 0) {
        comics[name] = new cPartScreen(name, m_owner);
    }
}

cPartScreen* cLocationShared::ShowComics(const std::string& name)
{
    ClearTooltipText();
    auto found = comics.find(name);
    if (found == comics.end()) {
        return nullptr;
    }
    found->second->Show();
    return found->second;
}

void cLocationShared::GetMovie(const std::string& name)
{
    if (movies.count(name) == 0) {
        movies[name] = new cMovieWindow(name, m_owner);
    }
}

cMovieWindow* cLocationShared::ShowMovie(const std::string& name)
{
    // The three effect names do not start this pass. Any other name does, even one that turns out
    // to be unknown below, and since the flag then stays set, a movie made later by GetMovie is
    // not covered by it.
    if (!moviesPreloaded && name != "level_complete_sfx" && name != "ispy_complete" && name != "minigame_effect") {
        for (auto& [movieName, movie] : movies) {
            movie->LoadPending();
        }
        moviesPreloaded = true;
    }
    ClearTooltipText();
    auto found = movies.find(name);
    if (found == movies.end()) {
        return nullptr;
    }
    found->second->Show();
    return found->second;
}

void cLocationShared::PreloadItem(const std::string& item)
{
    preloaded.push_back(std::make_unique<cModelInstance>(cModelRef(item)));
}

void cLocationShared::HideMiniGames()
{
    for (auto& [gameName, game] : miniGames) {
        if (game != nullptr) {
            game->SetState(cWindow::kIdle);
        }
    }
}
