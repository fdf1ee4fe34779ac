#include "game/shell/game_main.h"

#include "engine/foundation/app/crash_report.h"
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/particles/particle_object_types.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_resource.h"
#include "game/profile/game_profile.h"
#include "game/scenario/scenario_services.h"
#include "game/shell/game.h"
#include "game/shell/game_loader.h"
#include "game/shell/game_object_types.h"
#include "game/shell/game_options.h"

namespace {

constexpr std::uint32_t kProfileVersion = 16;
// Vertex and pixel shader 2.0.
constexpr std::uint32_t kShaderVersion = 0x200;

// Writes the group into an archive file of the working directory; false when it could not be written whole.
bool PackGroup(const std::string& group, const std::string& file, int mode)
{
    cFileStream output(file, FILE_MODE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
    if (!output.IsOpen() || !cResourceManager::Instance().SaveGroup(group, output, mode) || !output.Sync()) {
        LOG_ERROR("Cannot pack the group '%s' into '%s'\n", group.c_str(), file.c_str());
        return false;
    }
    return true;
}

// The services, in the order the game relies on; the resource groups last, once every kind is known.
void StartServices()
{
    cGraphics& graphics = cGraphics::Instance();
    graphics.SetLogicalScreen(0, 0, 1024, 768);
    graphics.CreateDevice(graphics.GetVideoMode());
    const sClientRect& client = cWin32Application::Instance().ClientRect();
    if (client.right - client.left == 1024 && client.bottom - client.top == 768) {
        // Unscaled: every texel lands on one pixel, so no filtering is needed.
        graphics.SetTextureFilter(kTextureFilterNone);
    }
    graphics.InitShaders(kShaderVersion, kShaderVersion);
    graphics.EnableLighting(g_shaderSupported);
    cInputManager::Instance().Init(false);
    if (!g_shaderSupported) {
        graphics.SetAmbientColor(sColor{0.1f, 0.1f, 0.1f, 0.1f});
    }
    cProfileManager::Instance().Init(CreateGameProfile, nullptr, kProfileVersion);
    cSoundManager::Instance();
    cResourceManager& resources = cResourceManager::Instance();
    // Models given to objects from here on load at their first draw, so loading threads leave that to drawing.
    cObjectManager& objects = cObjectManager::Instance();
    objects.loadImmediately = false;
    cTextManager::Instance();
    RegisterLightType(objects.factory);
    RegisterDiscMoverType(objects.factory);
    RegisterInventoryType(objects.factory);
    RegisterCharacterType(objects.factory);
    RegisterParticleObjectTypes();
    // The panel and the mini-games reach the location logic through these; the loader builds the panel.
    InstallScenarioServices();
    // The same kinds as the packer's, so that packed data is found as the folders are.
    RegisterResourceKinds();
    resources.AddGroup("data");
    resources.AddGroup("localization");
    resources.AddGroup("splash");
}

// Packs "data" and "localization" into "my_data" and "my_localization".
bool Pack(int mode)
{
    const bool data = PackGroup("data", "my_data", mode);
    const bool localization = PackGroup("localization", "my_localization", mode);
    return data && localization;
}

} // namespace

void SetupRootCamera()
{
    cCamera& camera = cObjectManager::Instance().camera->GetCamera();
    camera.SetOrtho(0.0f, 0.0f, 1024.0f, 768.0f, 1.0f, 2000.0f);
    cMatrix placement;
    placement.MakeTranslation(0.0f, 0.0f, -1800.0f);
    placement.LookAt(cVector3d(0.0f, 0.0f, 0.0f));
    camera.SetWorldMatrix(placement);
}

namespace {

// A handler of the command line bound to a loader event.
struct sStartHandler
{
    std::function<void()> start;
    void OnEvent(cGameObject* /*sender*/)
    {
        if (start) {
            start();
        }
    }
};

void RunGame(const sStartInfo& info)
{
    cGame game;
    cGraphicsText::Instance().LayoutRect() = {0, 0, 1024, 768};
    SetupRootCamera();
    std::vector<std::string> words;
    SplitCommandLine(words, info.commandLine);
    sStartHandler optionHandler;
    sStartHandler startGame{[&game] { game.StartGame(); }};
    if (!HandleOptions(words, game, optionHandler.start)) {
        // The loader leads through the logos and the loading screen; it belongs to the scene tree from here on.
        auto* loader = new cGameLoader();
        loader->SetEvent("on_game", cObjectDelegateRef(MakeMemberDelegate(&startGame, &sStartHandler::OnEvent)));
        if (optionHandler.start) {
            // Play starts as soon as loading ends, without the main menu.
            loader->SetEvent("on_complete",
                             cObjectDelegateRef(MakeMemberDelegate(&optionHandler, &sStartHandler::OnEvent)));
        }
        loader->GetThread().Resume();
    }
    cWin32Application::Instance().Run(game);
}

} // namespace

int GameMain(const sStartInfo& info)
{
    cConfig& config = cConfig::Instance();
    config.SetValue("short_name", "qd7");
    config.Load();
    cLog::Instance().Open();
    PrepareCrashReport();
    LOG_INFO("Version: %s\n", VersionString().c_str());
    SeedRandom();

    // A failed start (or a second instance) or a failed pack is not a success.
    int exitCode = 0;
    if (cWin32Application::Instance().CreateMainWindow(info, "qd7", "Loading...")) {
        StartServices();
        const int packMode = PackCompression(info.commandLine);
        if (packMode >= 0) {
            const bool packed = Pack(packMode);
            cGraphics::Instance().ReleaseDevice();
            return packed ? 0 : 1;
        }
        RunGame(info);
    } else {
        exitCode = 1;
    }
    ReportUnusedSounds();
    if (cGraphics::Existing() != nullptr) {
        cGraphics::Instance().ReleaseDevice();
    }
    config.Save();
    return exitCode;
}
