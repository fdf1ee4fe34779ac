#pragma once
// The game object that the main loop drives each frame.

#include "engine/foundation/win32_application.h"

class cGame : public cApplicationListener
{
public:
    // Reads the game configuration (texts for now) and titles the window.
    cGame();

    bool IsDeviceReady() override;
    bool Update(float step) override;
    void IdleUpdate() override;
    void Render() override;

private:
    void ReadGameConfig();
};
