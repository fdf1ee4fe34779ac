#include "game/scenario/command_factory.h"

#include "engine/foundation/core/log.h"
#include "game/scenario/commands/flow_commands.h"
#include "game/scenario/commands/inventory_dialog_commands.h"
#include "game/scenario/commands/named_items_commands.h"
#include "game/scenario/commands/object_commands.h"

namespace {

// Stands in for a command whose class is not written yet: it logs once and finishes, so every scenario still
// reads whole and its saved trees keep the right keywords.
class cNotBuiltCmd : public cCommand
{
public:
    cNotBuiltCmd(cLocationForm* commandOwner, std::string keyword)
        : cCommand(commandOwner), m_keyword(std::move(keyword))
    {
        LOG_WARNING("Command '%s' is not built.\n", m_keyword.c_str());
    }
    void Start() override {}
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return m_keyword; }

private:
    std::string m_keyword;
};

cCommandFactory::tRegistry::tCreator NotBuilt(const char* keyword)
{
    return [keyword](const std::string& /*kind*/, cLocationForm* owner) -> cCommand* {
        return new cNotBuiltCmd(owner, keyword);
    };
}

} // namespace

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
    registry.Register("command", NotBuilt("command"));
    registry.Register("special", NotBuilt("special"));
    registry.Register("compare_variable", NotBuilt("compare_variable"));
    registry.Register("set_variables", NotBuilt("set_variables"));
    registry.Register("sound", NotBuilt("sound"));
    registry.Register("sound_effects", NotBuilt("sound_effects"));
    registry.Register("music", NotBuilt("music"));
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
    return registry.Create(keyword, "command", owner);
}
