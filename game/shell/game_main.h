#pragma once
// The game's main routine: start-up, the main loop and shut-down.

#include "engine/foundation/app/win32_application.h"

// The process exit code: 0 after a normal run, non-zero when start-up failed.
int GameMain(const sStartInfo& info);

// The root camera looks along +z from z = -1800 at the origin, over the logical screen.
void SetupRootCamera();
