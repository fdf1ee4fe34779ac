#pragma once
// Plays the real game in this process: `GameMain` runs on the test's thread while a player thread drives it
// through injected mouse and key events, looking at the scene only under the object manager's lock.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/window.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/help_manager.h"
#include "game/profile/game_profile.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_starter.h"
#include "game/shell/game_main.h"
#include "platform/window_point.h"
#include "test_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace qd7e2e {

using namespace std::chrono_literals;

// Runs the query on the scene under the object manager's lock, the lock the frame's passes hold.
inline bool InScene(const std::function<bool(cGameObject& camera)>& query)
{
    cObjectManager* manager = cObjectManager::Alive();
    if (manager == nullptr) {
        return false;
    }
    cLockGuard guard(manager->GetLock());
    return manager->camera != nullptr && query(*manager->camera);
}

// The window at the path under the camera, working (its buttons take clicks).
inline bool IsWorking(const std::string& path)
{
    return InScene([&](cGameObject& camera) {
        auto* window = dynamic_cast<cWindow*>(camera.hierarchy->FindByPath(path));
        return window != nullptr && window->state == cWindow::kWorking && window->bag.enabled;
    });
}

inline bool IsHidden(const std::string& path)
{
    return InScene([&](cGameObject& camera) {
        cGameObject* window = camera.hierarchy->FindByPath(path);
        return window != nullptr && !window->bag.visible;
    });
}

inline const std::string kMenu = "disappear_main_menu/rt/target/Main Menu";
inline const std::string kOptions = kMenu + "/parent/parent/Options Menu";
inline const std::string kNameField = "Edit Box/window_profile_small_q/edit_box";

// A point of the logical screen (y down) as a window position, through the window's letterbox.
inline void MoveMouseTo(int x, int y)
{
    float wx = 0.0F;
    float wy = 0.0F;
    platform_test::WindowPointFor(static_cast<float>(x), static_cast<float>(y), wx, wy);
    platform::input::InjectMouseMotion(static_cast<int>(wx), static_cast<int>(wy), 0, 0);
}

// A click at a point of the logical screen (y down). The press waits until a frame's input pass has seen the
// mouse there, so that what lies under it is hovered before the button goes down; a press and its release in one
// frame still count as a click.
inline void ClickAt(int x, int y)
{
    namespace in = platform::input;
    MoveMouseTo(x, y);
    qd7test::WaitUntil(
        [&] {
            cObjectManager* manager = cObjectManager::Alive();
            if (manager == nullptr) {
                return false;
            }
            cLockGuard guard(manager->GetLock());
            return std::abs(manager->mousePosition.x - static_cast<float>(x)) <= 1.0F &&
                   std::abs(manager->mousePosition.y - static_cast<float>(y)) <= 1.0F;
        },
        10s);
    // Held and let go for a tenth of a second each, as a player's click is, so that frames see it down and up.
    in::InjectMouseButton(0, true);
    qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); });
    std::this_thread::sleep_for(100ms);
    in::InjectMouseButton(0, false);
    qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); });
    std::this_thread::sleep_for(100ms);
}

// One key typed: held until the field shows more text, so that a frame saw it down.
inline void TypeKey(int scanCode, std::size_t lengthBefore, const std::function<std::size_t()>& length)
{
    namespace in = platform::input;
    in::InjectKey(scanCode, true);
    qd7test::WaitUntil([&] { return length() > lengthBefore; }, 10s);
    in::InjectKey(scanCode, false);
}

// The text of the main menu's name field.
inline std::string NameFieldText()
{
    std::string text;
    InScene([&](cGameObject& camera) {
        auto* field = dynamic_cast<cEditboxObject*>(camera.hierarchy->FindByPath(kNameField));
        text = field != nullptr ? ToUtf8(field->text) : "";
        return true;
    });
    return text;
}

// Until the log says the main menu is shown and the menu and its name prompt take input. Until the log says so,
// the main thread is still building the scene outside the object manager's lock.
inline bool WaitForTheNamePrompt(const std::filesystem::path& log)
{
    const bool shown = qd7test::WaitUntil(
        [&] { return qd7test::ReadFile(log).find("The main menu is shown") != std::string::npos; }, 120s);
    return shown && qd7test::WaitUntil([] { return IsWorking(kMenu) && IsWorking("Edit Box"); }, 30s);
}

// Until the log says the -minigame option has started its game. Until then the main thread is still building the
// scene outside the object manager's lock, so nothing may look at it.
inline bool WaitForTheMiniGameOption(const std::filesystem::path& log)
{
    return qd7test::WaitUntil(
        [&] { return qd7test::ReadFile(log).find("The option -minigame starts the mini-game") != std::string::npos; },
        120s);
}

// Types "kim" (K, I, M: three different keys, so no key needs to be seen up before it goes down again) and
// confirms it with Enter, until the prompt is hidden and the menu works again; the text the field showed.
inline std::string TypeKimAndConfirm()
{
    namespace in = platform::input;
    const auto length = [] { return NameFieldText().size(); };
    for (int key : {0x25, 0x17, 0x32}) {
        TypeKey(key, length(), length);
    }
    std::string typed = NameFieldText();
    in::InjectKey(in::SC_ENTER, true);
    qd7test::WaitUntil([] { return IsHidden("Edit Box"); }, 30s);
    in::InjectKey(in::SC_ENTER, false);
    qd7test::WaitUntil([] { return IsWorking(kMenu); }, 30s);
    return typed;
}

// The sample menu's start button: (432, 400), 160 x 36, y up from the bottom. True once the log says the first
// location starts.
inline bool ClickStart(const std::filesystem::path& log)
{
    ClickAt(512, 768 - 418);
    return qd7test::WaitUntil([&] { return qd7test::ReadFile(log).find("Starting the location") != std::string::npos; },
                              30s);
}

// A dialog plays: its clouds take the clicks.
inline bool DialogRuns()
{
    return InScene([](cGameObject&) {
        const cDialogManager* dialogs = cDialogManager::Get();
        return dialogs != nullptr && dialogs->IsActive();
    });
}

// A click on the empty sky at the top of the screen, where no location has anything to take.
inline void ClickTheSky()
{
    ClickAt(512, 68);
}

// Clicks, half a second apart as a player reads, until no dialog runs; false when one still does after a minute.
inline bool PassDialogs()
{
    for (int i = 0; i < 120 && DialogRuns(); ++i) {
        std::this_thread::sleep_for(400ms);
        ClickTheSky();
    }
    return !DialogRuns();
}

// The quay's opening, clicked through: each part of the comic and the click after its last, the harbour master's
// phrases, then the help. True once the quay's scenario has reached its main state with nothing over it.
inline bool PassQuayOpening()
{
    const auto passed = [] {
        return InScene([](cGameObject&) {
            cLocationForm* quay = GetCurrentLocation();
            const cDialogManager* dialogs = cDialogManager::Get();
            const cHelpManager* help = cHelpManager::Get();
            // A location still being built belongs to the starter's thread, which fills it outside the lock.
            return !IsLocationLoading() && quay != nullptr && quay->name == "l01_quay" && quay->logic != nullptr &&
                   quay->logic->GetStateName() == "main" && (dialogs == nullptr || !dialogs->IsActive()) &&
                   (help == nullptr || !help->helpActive);
        });
    };
    for (int i = 0; i < 150 && !passed(); ++i) {
        std::this_thread::sleep_for(500ms);
        ClickTheSky();
    }
    return passed();
}

// A variable of a location's saved record, "" when it was never set.
inline std::string Variable(const std::string& where, const std::string& name)
{
    std::string value;
    InScene([&](cGameObject&) {
        const auto& locations = GetCurrentGameProfile()->locations;
        const auto location = locations.find(where);
        if (location != locations.end()) {
            const auto variable = location->second.variables.find(name);
            value = variable != location->second.variables.end() ? variable->second : std::string();
        }
        return true;
    });
    return value;
}

// Closes the game as a desktop does: it saves and ends.
inline void RequestClose()
{
    platform::window::sEvent close;
    close.type = platform::window::eEventType::CloseRequest;
    close.code = platform::window::kCloseBySignal;
    platform::window::InjectEvent(close);
}

// The sample game's data, texts and first location in the folder, the game run there in this process with a player
// thread running `play` and the command line given; the game's exit code.
inline int RunSampleGame(const qd7test::TempDir& dir, const std::function<void()>& play,
                         const std::string& commandLine = "")
{
    for (const char* group : {"data", "localization"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                  dir.Path() / group);
    }
    std::filesystem::create_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / "startup.txt",
                                    dir.Path() / "startup.txt");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ::setenv("XDG_DATA_HOME", (dir.Path() / "user").c_str(), 1);
    std::thread player(play);
    sStartInfo info;
    info.commandLine = commandLine;
    const int code = GameMain(info);
    player.join();
    std::filesystem::current_path(previous);
    return code;
}

// The folder the game keeps its players' profiles in, under the run's user folder.
inline std::filesystem::path ProfileFolder(const qd7test::TempDir& dir)
{
    return dir.Path() / "user" / "Pellwick's games" / "qd7";
}

} // namespace qd7e2e
