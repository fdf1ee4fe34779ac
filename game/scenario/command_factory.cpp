/*
 * Fills a registry that turns each scenario keyword into a function building the matching command,
 * and hands out new commands by keyword. The constructor does all the registering, so the table is
 * complete before Create can be called. Create passes the owning location window through the
 * registry to MakeCommand, which gives it to the constructor of the chosen class. A further
 * command class therefore needs a constructor taking a cLocationForm pointer, and a line here.
 */
#include "game/scenario/command_factory.h"

#include "game/scenario/commands/command_cmd.h"
#include "game/scenario/commands/flow_commands.h"
#include "game/scenario/commands/inventory_dialog_commands.h"
#include "game/scenario/commands/named_items_commands.h"
#include "game/scenario/commands/object_commands.h"
#include "game/scenario/commands/sound_commands.h"
#include "game/scenario/commands/trigger_cmd.h"
#include "game/scenario/commands/variable_commands.h"

cCommandFactory::cCommandFactory()
{
    // One line per keyword, in this order: the registration order is part of the scenario language.
    registry.Register("changedialog", MakeCommand<cChangeDialogCmd>);
    registry.Register("dialog", MakeCommand<cDialogCmd>);
    registry.Register("addinventory", MakeCommand<cAddInventoryCmd>);
    registry.Register("dropinventory", MakeCommand<cDropInventoryCmd>);
    registry.Register("isininventory", MakeCommand<cIsInInventoryCmd>);
    registry.Register("click", MakeCommand<cClickCmd>);
    registry.Register("disable", MakeCommand<cDisable>);
    registry.Register("enable", MakeCommand<cEnable>);
    registry.Register("hide", MakeCommand<cHide>);
    registry.Register("isenabled", MakeCommand<cIsEnabled>);
    registry.Register("isvisible", MakeCommand<cIsVisible>);
    registry.Register("show", MakeCommand<cShow>);
    registry.Register("ispy", MakeCommand<cIspyCmd>);
    // With or without the ampersand the argument is the same kind of function pointer, so the two
    // spellings make no difference to the registry.
    registry.Register("command", &MakeCommand<cCommandCmd>);
    registry.Register("special", &MakeCommand<cSpecialCmd>);
    registry.Register("compare_variable", &MakeCommand<cCompareVariableCmd>);
    registry.Register("set_variables", &MakeCommand<cSetVariablesCmd>);
    registry.Register("sound", &MakeCommand<cSoundCmd>);
    registry.Register("sound_effects", &MakeCommand<cSoundEffectsCmd>);
    registry.Register("music", &MakeCommand<cMusicCmd>);
    registry.Register("animation", MakeCommand<cAnimationCmd>);
    registry.Register("animation_rnd", MakeCommand<cAnimationRndCmd>);
    registry.Register("delay", MakeCommand<cDelayCmd>);
    registry.Register("event", MakeCommand<cEventCmd>);
    registry.Register("location", MakeCommand<cLocationCmd>);
    registry.Register("game", MakeCommand<cGameCmd>);
    registry.Register("sublocation", MakeCommand<cSublocationCmd>);
    registry.Register("state", MakeCommand<cStateCmd>);
    registry.Register("debug", MakeCommand<cDebugCmd>);
    registry.Register("journey", MakeCommand<cJourneyCmd>);
}

cCommand* cCommandFactory::Create(const std::string& keyword, cLocationForm* owner) const
{
    // The keyword "hide", for example, ends in new cHide(owner). The command comes from that plain
    // new, and nothing in this function keeps or deletes it.
    return registry.Create(keyword, "command", owner);
}
