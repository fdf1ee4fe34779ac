// The game installs the scenario's answers to the panel at start-up; test programs that play locations without
// the game's start-up install them before any test runs.
#include "game/scenario/scenario_services.h"

namespace {

[[maybe_unused]] const bool g_installed = (InstallScenarioServices(), true);

} // namespace
