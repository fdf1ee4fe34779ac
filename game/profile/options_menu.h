#pragma once
// The options window: volume sliders with plus and minus buttons, and the full-screen and low-quality boxes.
// It keeps no settings of its own: every control reads and writes the configuration, whose keys the sound
// manager and the graphics device are bound to.

#include "engine/scene/window.h"

#include <string>

class cOptionsMenu : public cModalWindow
{
public:
    // Builds the window from the scene (the main menu's "options", the panel's "in_game_options") and hands
    // it to the object manager's deferred attach under the camera object.
    explicit cOptionsMenu(const std::string& scene);

    // Fills the controls from the configuration, then shows the window.
    void Show() override;

protected:
    // Applies the configuration's video mode; false when the device refused it.
    virtual bool ResetDevice();
    virtual void ShowApplicationWindow(bool visible);
    virtual void SetTextureQuality(bool full);

private:
    struct sModeKeys
    {
        std::string window;
        std::string width;
        std::string height;
    };
    static sModeKeys ReadModeKeys();
    static void WriteModeKeys(const sModeKeys& keys);
    // The device reset for the mode now in the configuration. When the device refuses it the previous mode
    // goes back into the configuration (and to the device), so no refused mode is kept for the next start;
    // false then, so that the caller puts its box and what it changed back to that mode too.
    bool ResetOrRestore(const sModeKeys& previous);

    void OnSoundVolume(cGameObject* slider);
    void OnMusicVolume(cGameObject* slider);
    void OnVolumePlus(cGameObject* button);
    void OnVolumeMinus(cGameObject* button);
    void OnFullscreen(cGameObject* checkbox);
    void OnLowQuality(cGameObject* checkbox);
    void OnHelp(cGameObject* sender);
    void OnBackToMainMenu(cGameObject* sender);
    void OnClose(cGameObject* sender);
    void Bind(const std::string& path, const std::string& event, void (cOptionsMenu::*handler)(cGameObject*));
};

// True for the texts "1" and "true", as the configuration's flags are read.
bool IsTrueText(const std::string& text);
// Builds the object's children from the scene resource of that name; false (and a log line from the resource
// manager) when there is none.
bool BuildFromScene(cGameObject& object, const std::string& scene);
