// A new player's first run of the sample game: the game's own main routine runs in this process, and a second
// thread plays it the way a player would, through injected mouse and key events, waiting each time for the
// screen the previous step leads to.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/window.h"
#include "game/shell/game_main.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

namespace in = platform::input;
using namespace std::chrono_literals;

// Runs the query on the scene under the object manager's lock, the lock the frame's passes hold.
bool InScene(const std::function<bool(cGameObject& camera)>& query)
{
    cObjectManager* manager = cObjectManager::Alive();
    if (manager == nullptr) {
        return false;
    }
    cLockGuard guard(manager->GetLock());
    return manager->camera != nullptr && query(*manager->camera);
}

// The window at the path under the camera, working (its buttons take clicks).
bool IsWorking(const std::string& path)
{
    return InScene([&](cGameObject& camera) {
        auto* window = dynamic_cast<cWindow*>(camera.hierarchy->FindByPath(path));
        return window != nullptr && window->state == cWindow::kWorking && window->bag.enabled;
    });
}

bool IsHidden(const std::string& path)
{
    return InScene([&](cGameObject& camera) {
        cGameObject* window = camera.hierarchy->FindByPath(path);
        return window != nullptr && !window->bag.visible;
    });
}

const std::string kMenu = "disappear_main_menu/rt/target/Main Menu";
const std::string kOptions = kMenu + "/parent/parent/Options Menu";

// A click at a point of the logical screen (y down), mapped to the window through its letterbox.
void ClickAt(int x, int y)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    platform::window::WindowToLogical(0, 0, x0, y0);
    platform::window::WindowToLogical(1000, 1000, x1, y1);
    const int wx = x1 == x0 ? x : (x - x0) * 1000 / (x1 - x0);
    const int wy = y1 == y0 ? y : (y - y0) * 1000 / (y1 - y0);
    in::InjectMouseMotion(wx, wy, 0, 0);
    in::InjectMouseButton(0, true);
    in::InjectMouseButton(0, false);
}

// One key typed: held until the field shows more text, so that a frame saw it down.
void TypeKey(int scanCode, std::size_t lengthBefore, const std::function<std::size_t()>& length)
{
    in::InjectKey(scanCode, true);
    qd7test::WaitUntil([&] { return length() > lengthBefore; }, 10s);
    in::InjectKey(scanCode, false);
}

struct sRun
{
    std::string typedName;
    bool reachedMenu = false;
    bool optionsOpened = false;
    bool optionsClosed = false;
    bool started = false;
};

void Play(const qd7test::TempDir& dir, sRun& run)
{
    const std::string log = (dir.Path() / "qd7_0.txt").string();
    // Logos, the loading screen, then the menu, which asks a first player for a name. Until the game's log says
    // the menu is shown, the main thread is still building the scene outside the object manager's lock, so the
    // scene is only looked at from then on.
    const bool menuShown = qd7test::WaitUntil(
        [&] { return qd7test::ReadFile(log).find("The main menu is shown") != std::string::npos; }, 120s);
    run.reachedMenu = menuShown && qd7test::WaitUntil([] { return IsWorking(kMenu) && IsWorking("Edit Box"); }, 30s);
    if (run.reachedMenu) {
        const auto length = [] {
            std::size_t size = 0;
            InScene([&](cGameObject& camera) {
                auto* field = dynamic_cast<cEditboxObject*>(
                    camera.hierarchy->FindByPath("Edit Box/window_profile_small_q/edit_box"));
                size = field != nullptr ? field->text.size() : 0;
                return true;
            });
            return size;
        };
        // K, I, M: three different keys, so no key needs to be seen up before it goes down again.
        for (int key : {0x25, 0x17, 0x32}) {
            TypeKey(key, length(), length);
        }
        InScene([&](cGameObject& camera) {
            auto* field =
                dynamic_cast<cEditboxObject*>(camera.hierarchy->FindByPath("Edit Box/window_profile_small_q/edit_box"));
            run.typedName = field != nullptr ? ToUtf8(field->text) : "";
            return true;
        });
        in::InjectKey(in::SC_ENTER, true);
        qd7test::WaitUntil([] { return IsHidden("Edit Box"); }, 30s);
        in::InjectKey(in::SC_ENTER, false);
        // The sample menu's buttons: options at (432, 344), start at (432, 400), 160 x 36, y up from the bottom.
        qd7test::WaitUntil([] { return IsWorking(kMenu); }, 30s);
        ClickAt(512, 768 - 362);
        run.optionsOpened = qd7test::WaitUntil([] { return IsWorking(kOptions); }, 30s);
        // The options window's close button: (312 + 120, 184 + 30).
        ClickAt(512, 768 - 232);
        run.optionsClosed = qd7test::WaitUntil([] { return IsHidden(kOptions) && IsWorking(kMenu); }, 30s);
        ClickAt(512, 768 - 418);
        run.started = qd7test::WaitUntil(
            [&] { return qd7test::ReadFile(log).find("Starting the location") != std::string::npos; }, 30s);
    }
    // As a desktop closes it: the game saves and ends.
    platform::window::sEvent close;
    close.type = platform::window::eEventType::CloseRequest;
    close.code = platform::window::kCloseBySignal;
    platform::window::InjectEvent(close);
}

TEST(FrontEnd, ANewPlayerNamesThemselfOpensAndClosesTheOptionsAndStartsTheGame)
{
    qd7test::TempDir dir;
    for (const char* group : {"data", "localization"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                  dir.Path() / group);
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ::setenv("XDG_DATA_HOME", (dir.Path() / "user").c_str(), 1);

    sRun run;
    std::thread player([&] { Play(dir, run); });
    sStartInfo info;
    const int code = GameMain(info);
    player.join();
    std::filesystem::current_path(previous);

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.reachedMenu) << "the name prompt of the main menu never came";
    EXPECT_EQ(run.typedName, "kim");
    EXPECT_TRUE(run.optionsOpened);
    EXPECT_TRUE(run.optionsClosed);
    EXPECT_TRUE(run.started);
    const std::filesystem::path folder = dir.Path() / "user" / "Pellwick's games" / "qd7";
    const std::string list = qd7test::ReadFile(folder / "profiles.data");
    // The list names the new player as the current one (its saved game is written once a location saves it).
    const std::string kim = std::string("\x03\0\0\0k\0i\0m\0", 10);
    EXPECT_EQ(list, std::string("PRFL\x10\0\0\0\x01\0\0\0", 12) + kim + kim);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

} // namespace
