#pragma once
// The game object that the main loop drives each frame.

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/debug_manager.h"
#include "engine/sound/sound_resource.h"
#include "game/shell/game_start.h"

#include <functional>

class cXmlNode;

// The windows of play that the game loader builds (game panel, dialog manager, location loading window), made
// now under the camera for each one missing: a run started straight into a location has had no loader.
void EnsurePlayWindows();

// Takes the game configuration's texts, fonts and cursors from its top element ("game_config.xml").
void ReadGameConfig(const cXmlNode& config);

class cGame : public cApplicationListener, public cGameStart
{
public:
    // Reads the game configuration (texts, fonts, cursors), starts the menu music and titles the window.
    cGame();
    ~cGame() override;

    bool IsDeviceReady() override;
    bool Update(float step) override;
    void IdleUpdate() override;
    void Render() override;
    // Starts the location behind the loading window; the windows of play are made first when no loader made them.
    void LaunchLocation(const std::string& name) override;

private:
    cDebugManager m_overlay;
    bool m_overlayOn = false;
    cResourcePtr<cSoundResource> m_menuMusic;
};
