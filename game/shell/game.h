#pragma once
// The game object that the main loop drives each frame.

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"

class cXmlNode;

class cGame : public cApplicationListener
{
public:
    // Reads the game configuration (texts and cursors for now), shows the cursor, starts the menu music and
    // titles the window.
    cGame();

    bool IsDeviceReady() override;
    bool Update(float step) override;
    void IdleUpdate() override;
    void Render() override;

private:
    void ReadGameConfig();
    void ReadCursors(const cXmlNode& cursors);

    cResourcePtr<cSoundResource> m_menuMusic;
};
