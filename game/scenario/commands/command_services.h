#pragma once
// What the scenario commands reach through their location window and its logic: objects by path, the fade
// list, the inventory, the location change, sub-locations and the mini-game windows of the location.

#include "game/scenario/command.h"

#include <map>
#include <string>
#include <vector>

class cFadeList;
class cGameObject;
class cLogicHost;
class cMiniGame;
class cXmlNode;

// The text of an attribute of the element, "" when it has none.
std::string AttributeText(const cXmlNode& element, const char* name);
// The "name" attribute of an item.
inline std::string ItemName(const cXmlNode& item)
{
    return AttributeText(item, "name");
}

// What the command's logic asks of its window and the panels; null for a command outside a location.
cLogicHost* CommandHost(const cCommand& command);
// The window the command's scenario belongs to (its scene object), or null.
cGameObject* CommandWindow(const cCommand& command);
const std::string& CommandWindowName(const cCommand& command);
// Every object of the command's window matching the path, and the first one (or null).
std::vector<cGameObject*> FindCommandObjects(const cCommand& command, const std::string& path);
cGameObject* FindCommandObject(const cCommand& command, const std::string& path);
// The error line for a path found neither in the window nor in the saved game.
void LogObjectNotFound(const cCommand& command, const std::string& path);
cFadeList* CommandFades(const cCommand& command);

// The item joins the saved inventory and the strip, flying in from the clicked object.
void AddCommandInventoryItem(const cCommand& command, const std::string& item, int count);
// Keeps the item's picture loaded while the location being built lives.
void PreloadCommandItem(const std::string& item);

// The move to another location, carried out by the current location window.
void RequestLocationChange(const std::string& name);
// The next location change shows the diary instead of the loading window.
void EnableDiaryForNextLocation();

// The mini-game windows of the location being built, by keyword (none for a keyword without a game), and
// the object they go under.
std::map<std::string, cMiniGame*>* CurrentMiniGames();
cGameObject* CurrentMiniGameParent();
// Whether the command's window is the current main location.
bool IsCommandWindowCurrent(const cCommand& command);
// The window drawn in place of the command's location (a mini-game), or none.
void SetCommandCoveringWindow(const cCommand& command, cGameObject* window);

// Sub-locations of the command's window.
cGameObject* GetOrCreateSublocation(const cCommand& command, const std::string& name);
void OpenSublocation(const cCommand& command, cGameObject* sublocation);
// Closes the open sub-location of the command's window, or the window itself when it is a sub-location.
void CloseSublocation(const cCommand& command);
// The resume command of the sub-location's logic, or null.
cCommand* SublocationResume(cGameObject* sublocation);
