#include "game/scenario/command_factory.h"

#include "engine/foundation/core/log.h"
#include "game/scenario/commands/command_cmd.h"
#include "game/scenario/commands/sound_commands.h"
#include "game/scenario/commands/special_cmd.h"
#include "game/scenario/commands/variable_commands.h"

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
    registry.Register("changedialog", NotBuilt("changedialog"));
    registry.Register("dialog", NotBuilt("dialog"));
    registry.Register("addinventory", NotBuilt("addinventory"));
    registry.Register("dropinventory", NotBuilt("dropinventory"));
    registry.Register("isininventory", NotBuilt("isininventory"));
    registry.Register("click", NotBuilt("click"));
    registry.Register("disable", NotBuilt("disable"));
    registry.Register("enable", NotBuilt("enable"));
    registry.Register("hide", NotBuilt("hide"));
    registry.Register("isenabled", NotBuilt("isenabled"));
    registry.Register("isvisible", NotBuilt("isvisible"));
    registry.Register("show", NotBuilt("show"));
    registry.Register("ispy", NotBuilt("ispy"));
    registry.Register("command", &MakeCommand<cCommandCmd>);
    registry.Register("special", &MakeCommand<cSpecialCmd>);
    registry.Register("compare_variable", &MakeCommand<cCompareVariableCmd>);
    registry.Register("set_variables", &MakeCommand<cSetVariablesCmd>);
    registry.Register("sound", &MakeCommand<cSoundCmd>);
    registry.Register("sound_effects", &MakeCommand<cSoundEffectsCmd>);
    registry.Register("music", &MakeCommand<cMusicCmd>);
    registry.Register("animation", NotBuilt("animation"));
    registry.Register("animation_rnd", NotBuilt("animation_rnd"));
    registry.Register("delay", NotBuilt("delay"));
    registry.Register("event", NotBuilt("event"));
    registry.Register("location", NotBuilt("location"));
    registry.Register("game", NotBuilt("game"));
    registry.Register("sublocation", NotBuilt("sublocation"));
    registry.Register("state", NotBuilt("state"));
    registry.Register("debug", NotBuilt("debug"));
    registry.Register("journey", NotBuilt("journey"));
}

cCommand* cCommandFactory::Create(const std::string& keyword, cLocationForm* owner) const
{
    return registry.Create(keyword, "command", owner);
}
