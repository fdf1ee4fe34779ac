/*
 * Gives and takes inventory items, tests what the player holds, and plays dialogs from the
 * scenario. LoadItem fills a command while the scenario is read, Start does the work, and Update
 * tells the walk whether to go on. Only the dialog command can wait: its Start disables the owner
 * window and its Update enables it again once no dialog runs, so both have to run.
 */
#include "game/scenario/commands/inventory_dialog_commands.h"

#include "engine/foundation/text/text.h"
#include "engine/scene/game_object.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/inventory_panel.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_shared.h"

void cInventoryItemCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = ItemName(item);
    // Without a "#", find gives npos and substr(0, npos) takes the whole name; "coin#3" gives
    // "coin" and 3.
    const std::size_t mark = name.find('#');
    itemName = name.substr(0, mark);
    count = mark == std::string::npos ? 1 : StringToInt(name.substr(mark + 1));
    // The item's picture stays loaded while the location lives, so it is ready when the item flies in.
    if (cLocationForm* main = CommandMainLocation(*this); main != nullptr && main->shared != nullptr) {
        main->shared->PreloadItem(itemName);
    }
}

void cAddInventoryCmd::Start()
{
    if (!itemName.empty()) {
        if (owner != nullptr) {
            owner->AddInventoryItem(itemName, count);
        }
    }
}

void cAddInventoryCmd::PlanHints(cHintWalk& walk)
{
    // A click command puts its needed item in the query, so an empty item means that nothing has
    // to be used first.
    walk.List().push_back(MakeHintCandidate(HintQuery().item.empty() ? HINT_TAKE : HINT_USE_ITEM));
    walk.Children(*this);
}

void cDropInventoryCmd::Start()
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->inventory.DropItem(itemName, count);
    }
}

void cIsInInventoryCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = ItemName(item);
    // Cut at the last "#", unlike the add and drop commands: "a#b#2" tests "a#b" with count 2.
    const std::size_t mark = name.rfind('#');
    itemNames.push_back(name.substr(0, mark));
    counts.push_back(mark == std::string::npos ? 0 : StringToInt(name.substr(mark + 1)));
}

bool cIsInInventoryCmd::Test()
{
    for (std::size_t i = 0; i < itemNames.size(); ++i) {
        if (!HasInventoryItem(itemNames[i], counts[i])) {
            return false;
        }
    }
    return true;
}

void cDialogCmd::Start()
{
    if (owner == nullptr) {
        return;
    }
    owner->bag.SetEnabled(false);
    // A dialog that already runs is not replaced, but this command still waits for it.
    if (!owner->IsDialogActive()) {
        ClearTooltipText();
        owner->StartDialog(owner->name, dialogName);
    }
    ClearTooltipText();
}

int cDialogCmd::Update()
{
    if (owner == nullptr) {
        return RUN_DONE;
    }
    if (owner->IsDialogActive()) {
        return RUN_WAIT;
    }
    owner->bag.SetEnabled(true);
    return RUN_DONE;
}

void cChangeDialogCmd::Start()
{
    cDialogManager* dialogs = cDialogManager::Get();
    // With a single name, front and back are the same, so the speaker maps to itself.
    if (dialogs != nullptr && !names.empty()) {
        dialogs->speakerMap[names.front()] = names.back();
    }
}
