/*
 * Gives scenario commands access to what lies behind their owner window, with the null tests in
 * one place. A command without an owner gets an empty list, an empty name or null, so callers need
 * not test the owner but do have to test a returned pointer. Objects and fades come from the
 * command's own window, whereas mini-games are looked up from the main location at the top of the
 * parent chain.
 */
#include "game/scenario/commands/command_services.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource.h"
#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_factory.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_shared.h"

std::string AttributeText(const cXmlNode& element, const char* name)
{
    return GetXmlAttribute(&element, name, std::string());
}

const std::string& CommandWindowName(const cCommand& command)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    return command.owner != nullptr ? command.owner->name : none;
}

std::vector<cGameObject*> FindCommandObjects(const cCommand& command, const std::string& path)
{
    std::vector<cGameObject*> found;
    if (command.owner != nullptr) {
        command.owner->FindObjects(path, found);
    }
    return found;
}

cGameObject* FindCommandObject(const cCommand& command, const std::string& path)
{
    return command.owner != nullptr ? command.owner->FindObject(path) : nullptr;
}

void LogObjectNotFound(const cCommand& command, const std::string& path)
{
    LOG_ERROR("Location '%s' error. Object '%s' not found\n", CommandWindowName(command).c_str(), path.c_str());
}

cFadeList* CommandFades(const cCommand& command)
{
    return command.owner != nullptr ? command.owner->fades.get() : nullptr;
}

cLocationForm* CommandMainLocation(const cCommand& command)
{
    cLocationForm* location = command.owner;
    // Climbs until a form has no parent: for a sub-location whose parent is A the result is A, and
    // for A itself it is also A.
    while (location != nullptr && location->parentLocation != nullptr) {
        location = location->parentLocation;
    }
    return location;
}

cMiniGame* LocationMiniGame(const cCommand& command, const std::string& keyword)
{
    cLocationForm* main = CommandMainLocation(command);
    if (main == nullptr || main->shared == nullptr) {
        return nullptr;
    }
    // A keyword without a game is remembered as none, so it is not asked for again.
    auto known = main->shared->miniGames.find(keyword);
    if (known == main->shared->miniGames.end()) {
        known = main->shared->miniGames.emplace(keyword, cMiniGameFactory::Instance().Create(keyword, main)).first;
    }
    // Gives null for a remembered empty entry, and also for a window that is not a cMiniGame.
    return dynamic_cast<cMiniGame*>(known->second);
}
