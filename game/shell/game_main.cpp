#include "game/shell/game_main.h"

#include "engine/foundation/app/crash_report.h"
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_resource.h"
#include "game/shell/game.h"
#include "game/shell/resource_kinds.h"

int GameMain(const sStartInfo& info)
{
    cConfig& config = cConfig::Instance();
    config.SetValue("short_name", "qd7");
    config.Load();
    cLog::Instance().Open();
    PrepareCrashReport();
    LOG_INFO("Version: %s\n", __DATE__ " " __TIME__);
    SeedRandom();

    cWin32Application& application = cWin32Application::Instance();
    int exitCode = 0;
    if (application.CreateMainWindow(info, "qd7", "Loading...")) {
        // The services register their resource kinds before any group is read.
        cResourceManager& resources = cResourceManager::Instance();
        cGraphics& graphics = cGraphics::Instance();
        graphics.SetLogicalScreen(0, 0, 1024, 768);
        graphics.CreateDevice(graphics.GetVideoMode());
        cInputManager::Instance().Init(false);
        cSoundManager::Instance();
        cTextManager::Instance();
        // The same kinds as the packer's, so that packed data is found as the folders are.
        RegisterResourceKinds();
        resources.AddGroup("data");
        resources.AddGroup("localization");
        resources.AddGroup("splash");
        {
            cGame game;
            application.Run(game);
        }
        ReportUnusedSounds();
        graphics.ReleaseDevice();
    } else {
        // A failed start (or a second instance) is not a success.
        exitCode = 1;
    }
    config.Save();
    return exitCode;
}
