/*
 * Builds the options window from a scene and ties its sliders, buttons and boxes to handlers. Show
 * copies the configuration into the controls, and the handlers carry the player's changes back. A
 * volume change ends with a stored key. A video change first stores the new mode, then resets the
 * device, and puts back the old keys, the box and the texture quality when the device refuses.
 */
#include "game/profile/options_menu.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"

#include <algorithm>

namespace {

// In slider units, which run from 0 to 100, so ten presses cover the whole range.
constexpr float kVolumeStep = 10.0f;

// Low quality has no key of its own: it is recognised by the stored size. Both sides must match,
// so 800x768 does not count.
bool IsLowQualityMode(const std::string& width, const std::string& height)
{
    return StringToInt(width) == 800 && StringToInt(height) == 600;
}

// The player's choices are written to the configuration file at exit.
void Store(const char* key, const std::string& text)
{
    cConfig::Instance().Set(key, true, text);
}

// The slider holds a percentage and the configuration a fraction: "cur" at 70 is stored as 0.7.
void SetVolume(const char* key, cGameObject* slider)
{
    const float value = StringToFloat(slider->bag.GetProperty("cur"));
    Store(key, FloatToString(value / 100.0f));
}

// A plus or minus button is a child of its slider, so the parent tells which volume to move and
// one handler serves both sliders. The clamp keeps the ends: 95 plus 10 gives 100, and 5 minus 10
// gives 0. The configuration is not written here; that is left to the slider's "on_change"
// handler.
void StepVolume(cGameObject* button, float step)
{
    cGameObject* slider = button != nullptr ? button->Parent() : nullptr;
    if (slider == nullptr) {
        return;
    }
    const float value = std::clamp(StringToFloat(slider->bag.GetProperty("cur")) + step, 0.0f, 100.0f);
    slider->bag.SetProperty("cur", FloatToString(value));
}

} // namespace

bool IsTrueText(const std::string& text)
{
    // The match is exact, so "True", "yes" and an empty text all read as false.
    return text == "1" || text == "true";
}

bool BuildFromScene(cGameObject& object, const std::string& scene)
{
    cResourcePtr<cSceneResource> description(scene);
    if (!description) {
        return false;
    }
    object.BuildFromDescription(description->GetRoot());
    return true;
}

cOptionsMenu::cOptionsMenu(const std::string& scene) : cModalWindow("Options Menu", nullptr, false)
{
    // These are the names that OnBackToMainMenu, OnHelp and OnClose fire; each starts with an
    // empty delegate.
    for (const char* event : {"back_to_mmenu", "help", "close"}) {
        SetEvent(event, cObjectDelegateRef());
    }
    // Must come before the Bind calls, whose paths name children that the scene creates.
    BuildFromScene(*this, scene);
    animation->SetLoop("working", true);
    Bind("window_options/sound", "on_change", &cOptionsMenu::OnSoundVolume);
    Bind("window_options/music", "on_change", &cOptionsMenu::OnMusicVolume);
    Bind("window_options/sound/plus", "on_click", &cOptionsMenu::OnVolumePlus);
    Bind("window_options/music/plus", "on_click", &cOptionsMenu::OnVolumePlus);
    Bind("window_options/sound/minus", "on_click", &cOptionsMenu::OnVolumeMinus);
    Bind("window_options/music/minus", "on_click", &cOptionsMenu::OnVolumeMinus);
    Bind("window_options/fullscreen", "on_click", &cOptionsMenu::OnFullscreen);
    Bind("window_options/low_quality", "on_click", &cOptionsMenu::OnLowQuality);
    Bind("window_options/help", "on_click", &cOptionsMenu::OnHelp);
    Bind("window_options/to_main_menu", "on_click", &cOptionsMenu::OnBackToMainMenu);
    Bind("window_options/close", "on_click", &cOptionsMenu::OnClose);
    cObjectManager& objects = cObjectManager::Instance();
    // Held while the camera is read as well as while the attach is posted.
    cLockGuard guard(objects.GetLock());
    objects.PostAttach(this, objects.camera, cObjectDelegateRef());
}

void cOptionsMenu::Bind(const std::string& path, const std::string& event, void (cOptionsMenu::*handler)(cGameObject*))
{
    SetChildEvent(path, event, cObjectDelegateRef(MakeMemberDelegate(this, handler)));
}

void cOptionsMenu::Show()
{
    cModalWindow::Show();
    cConfig& config = cConfig::Instance();
    // The values are taken before any control is touched, since setting a slider writes to the
    // configuration.
    const std::string windowed = config.GetValue("video.window");
    const float musicVolume = StringToFloat(config.GetValue("music_volume"));
    const float soundVolume = StringToFloat(config.GetValue("sound_volume"));
    if (cGameObject* box = hierarchy->FindByPath("window_options/fullscreen")) {
        // The box is the opposite of the key: "video.window" at "1" leaves full screen unchecked.
        box->bag.SetProperty("checked", IsTrueText(windowed) ? "false" : "true");
    }
    if (cGameObject* box = hierarchy->FindByPath("window_options/low_quality")) {
        const bool low = IsLowQualityMode(config.GetValue("video.width"), config.GetValue("video.height"));
        box->bag.SetProperty("checked", low ? "true" : "false");
    }
    // Setting the sliders writes the volumes back as whole percentages.
    if (cGameObject* slider = hierarchy->FindByPath("window_options/music")) {
        slider->bag.SetProperty("cur", FloatToString(musicVolume * 100.0f));
    }
    if (cGameObject* slider = hierarchy->FindByPath("window_options/sound")) {
        slider->bag.SetProperty("cur", FloatToString(soundVolume * 100.0f));
    }
    // Only the z translation is replaced; the window keeps its x, y, rotation and scale.
    cMatrix world = transform.worldMatrix;
    world._43 = -1000.0f;
    transform.SetWorldMatrix(world);
}

void cOptionsMenu::OnSoundVolume(cGameObject* slider)
{
    SetVolume("sound_volume", slider);
}

void cOptionsMenu::OnMusicVolume(cGameObject* slider)
{
    SetVolume("music_volume", slider);
}

void cOptionsMenu::OnVolumePlus(cGameObject* button)
{
    StepVolume(button, kVolumeStep);
}

void cOptionsMenu::OnVolumeMinus(cGameObject* button)
{
    StepVolume(button, -kVolumeStep);
}

// The raw texts are kept rather than parsed values, so a restore writes back exactly what was
// there.
cOptionsMenu::sModeKeys cOptionsMenu::ReadModeKeys()
{
    cConfig& config = cConfig::Instance();
    return {config.GetValue("video.window"), config.GetValue("video.width"), config.GetValue("video.height")};
}

void cOptionsMenu::WriteModeKeys(const sModeKeys& keys)
{
    Store("video.window", keys.window);
    Store("video.width", keys.width);
    Store("video.height", keys.height);
}

bool cOptionsMenu::ResetOrRestore(const sModeKeys& previous)
{
    if (ResetDevice()) {
        return true;
    }
    // Read before the previous keys go back, or the log would name the wrong mode.
    const sModeKeys refused = ReadModeKeys();
    LOG_ERROR("The device refused the video mode %sx%s (window %s); the previous mode stays\n", refused.width.c_str(),
              refused.height.c_str(), refused.window.c_str());
    WriteModeKeys(previous);
    // Brings the device back in line with the restored keys. The answer stays false whatever this
    // reset gives, because the requested mode was not applied.
    ResetDevice();
    return false;
}

void cOptionsMenu::OnFullscreen(cGameObject* checkbox)
{
    const sModeKeys previous = ReadModeKeys();
    const bool windowed = IsTrueText(previous.window);
    const bool checked = IsTrueText(checkbox->bag.GetProperty("checked"));
    // Box and key are opposites, so this means they already agree. With "video.window" at "1" and
    // the box just checked they differ, and "false" is stored.
    if (windowed == !checked) {
        return;
    }
    Store("video.window", checked ? "false" : "true");
    if (!ResetOrRestore(previous)) {
        // The box shows the mode in force; it now agrees with the configuration, so this changes nothing.
        checkbox->bag.SetProperty("checked", windowed ? "false" : "true");
    }
}

void cOptionsMenu::OnLowQuality(cGameObject* checkbox)
{
    const sModeKeys previous = ReadModeKeys();
    const bool low = IsLowQualityMode(previous.width, previous.height);
    const bool checked = IsTrueText(checkbox->bag.GetProperty("checked"));
    // Also ends the call at once if putting the box back at the end raises the event again.
    if (checked == low) {
        return;
    }
    // A checked box means reduced textures, hence the negation. This is set before the reset and
    // undone below if the mode is refused.
    SetTextureQuality(!checked);
    // Remembered before the reset, so that a window hidden here is shown again at the end by the
    // same test.
    const bool windowed = cGraphics::Instance().GetVideoMode().windowed;
    if (windowed) {
        ShowApplicationWindow(false);
    }
    // Unchecking goes to 1024x768 whatever larger size was stored before.
    Store("video.width", checked ? "800" : "1024");
    Store("video.height", checked ? "600" : "768");
    // An accepted mode follows the box, a refused one falls back to the old state. Checking the
    // box at 1024x768 and being refused gives false, so full textures return and the box is
    // cleared.
    const bool inForce = ResetOrRestore(previous) ? checked : low;
    if (inForce != checked) {
        SetTextureQuality(!inForce);
    }
    cCursorManager::Instance().SetSystemCursor(inForce);
    if (windowed) {
        ShowApplicationWindow(true);
    }
    if (inForce != checked) {
        checkbox->bag.SetProperty("checked", inForce ? "true" : "false");
    }
}

void cOptionsMenu::OnHelp(cGameObject* /*sender*/)
{
    FireEvent("help");
}

void cOptionsMenu::OnBackToMainMenu(cGameObject* /*sender*/)
{
    FireEvent("back_to_mmenu");
}

void cOptionsMenu::OnClose(cGameObject* /*sender*/)
{
    // Hidden first, so whoever handles "close" finds the window already gone from view.
    Hide();
    FireEvent("close");
}

// Takes no mode as argument: the graphics object supplies its current one, which follows the
// configuration keys. The new keys must therefore be stored before this call.
bool cOptionsMenu::ResetDevice()
{
    cGraphics& graphics = cGraphics::Instance();
    return graphics.Reset(graphics.GetVideoMode());
}

void cOptionsMenu::SetTextureQuality(bool full)
{
    cGraphics::Instance().SetTextureQuality(full);
}

void cOptionsMenu::ShowApplicationWindow(bool visible)
{
    cWin32Application::Instance().ShowMainWindow(visible);
}
