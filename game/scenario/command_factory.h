#pragma once
// The command factory: the thirty keywords of the scenario language and the classes that run them.

#include "engine/foundation/core/singleton.h"
#include "game/profile/creator_registry.h"
#include "game/scenario/command.h"

#include <string>

class cCommandFactory : public Singletone<cCommandFactory>
{
public:
    // Creators take the text "command" (unused) and the owning location window.
    using tRegistry = cCreatorRegistry<cCommand, const std::string&, cLocationForm*>;

    cCommandFactory();

    // A new command for the keyword, or null when none is registered.
    cCommand* Create(const std::string& keyword, cLocationForm* owner) const;

    tRegistry registry;
};

// The creator of a command class built with its owner.
template <class tCommand>
cCommand* MakeCommand(const std::string& /*kind*/, cLocationForm* owner)
{
    return new tCommand(owner);
}
