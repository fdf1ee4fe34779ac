#include "game/scenario/commands/command_services.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource.h"
#include "engine/scene/game_object.h"
#include "game/panel/game_panel.h"
#include "game/scenario/game_logic.h"

std::string AttributeText(const cXmlNode& element, const char* name)
{
    return GetXmlAttribute(&element, name, std::string());
}

cLogicHost* CommandHost(const cCommand& command)
{
    return command.GetLogic() != nullptr ? command.GetLogic()->GetHost() : nullptr;
}

cGameObject* CommandWindow(const cCommand& command)
{
    return command.GetLogic() != nullptr ? command.GetLogic()->GetWindow() : nullptr;
}

const std::string& CommandWindowName(const cCommand& command)
{
    static const std::string none;
    const cGameObject* window = CommandWindow(command);
    return window != nullptr ? window->name : none;
}

void LogObjectNotFound(const cCommand& command, const std::string& path)
{
    LOG_ERROR("Location '%s' error. Object '%s' not found\n", CommandWindowName(command).c_str(), path.c_str());
}

// Interim: until the location window offers its own lookup, plain names among the window's children.
std::vector<cGameObject*> FindCommandObjects(const cCommand& command, const std::string& path)
{
    std::vector<cGameObject*> found;
    if (cGameObject* window = CommandWindow(command)) {
        for (cGameObject* child : window->Children()) {
            if (child->name == path) {
                found.push_back(child);
            }
        }
    }
    return found;
}

cGameObject* FindCommandObject(const cCommand& command, const std::string& path)
{
    std::vector<cGameObject*> found = FindCommandObjects(command, path);
    return found.empty() ? nullptr : found.front();
}

cFadeList* CommandFades(const cCommand& /*command*/)
{
    return nullptr;
}

void AddCommandInventoryItem(const cCommand& command, const std::string& item, int count)
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        const bool fly = command.GetLogic() != nullptr && command.GetLogic()->clickedObject != nullptr;
        panel->inventory.AddItem(cMatrix(), item, count, fly);
    }
}

void PreloadCommandItem(const std::string& /*item*/) {}
void RequestLocationChange(const std::string& /*name*/) {}
void EnableDiaryForNextLocation() {}

std::map<std::string, cMiniGame*>* CurrentMiniGames()
{
    return nullptr;
}

cGameObject* CurrentMiniGameParent()
{
    return nullptr;
}

bool IsCommandWindowCurrent(const cCommand& /*command*/)
{
    return true;
}

void SetCommandCoveringWindow(const cCommand& /*command*/, cGameObject* /*window*/) {}

cGameObject* GetOrCreateSublocation(const cCommand& /*command*/, const std::string& /*name*/)
{
    return nullptr;
}

void OpenSublocation(const cCommand& /*command*/, cGameObject* /*sublocation*/) {}
void CloseSublocation(const cCommand& /*command*/) {}

cCommand* SublocationResume(cGameObject* /*sublocation*/)
{
    return nullptr;
}
