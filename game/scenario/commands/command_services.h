#pragma once
// What the scenario commands reach through their location window: objects by path, the fade list, the
// location's mini-game windows and its sub-locations.

#include "game/scenario/command.h"

#include <string>
#include <vector>

class cFadeList;
class cGameObject;
class cLocationForm;
class cMiniGame;
class cXmlNode;

// The text of an attribute of the element, "" when it has none.
std::string AttributeText(const cXmlNode& element, const char* name);
// The "name" attribute of an item.
inline std::string ItemName(const cXmlNode& item)
{
    return AttributeText(item, "name");
}

const std::string& CommandWindowName(const cCommand& command);
// Every object of the command's window matching the path, and the first one (or null).
std::vector<cGameObject*> FindCommandObjects(const cCommand& command, const std::string& path);
cGameObject* FindCommandObject(const cCommand& command, const std::string& path);
// The error line for a path found neither in the window nor in the saved game.
void LogObjectNotFound(const cCommand& command, const std::string& path);
cFadeList* CommandFades(const cCommand& command);
// The main location the command's window belongs to (itself, or the location a sub-location opens from).
cLocationForm* CommandMainLocation(const cCommand& command);
// The location's one window for a mini-game keyword, made on first use; null when no game has that keyword.
cMiniGame* LocationMiniGame(const cCommand& command, const std::string& keyword);
