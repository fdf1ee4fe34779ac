#pragma once
// The windows a main location opens by name (comics, movies, mini-games) and the item models kept loaded with it.

#include "engine/graphics/model_instance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cGameObject;
class cLocationForm;
class cMovieWindow;
class cPartScreen;
class cWindow;

class cLocationShared
{
public:
    explicit cLocationShared(cLocationForm* owner) : m_owner(owner) {}
    ~cLocationShared();

    void GetComics(const std::string& name);
    // Null for a name never made.
    cPartScreen* ShowComics(const std::string& name);
    void GetMovie(const std::string& name);
    // The first movie other than the effect movies makes every movie window load its models.
    cMovieWindow* ShowMovie(const std::string& name);
    void PreloadItem(const std::string& item);
    void HideMiniGames();

    std::map<std::string, cPartScreen*> comics;
    std::map<std::string, cMovieWindow*> movies;
    std::map<std::string, cWindow*> miniGames;
    std::vector<std::unique_ptr<cModelInstance>> preloaded;
    bool moviesPreloaded = false;

private:
    cLocationForm* m_owner;
};
