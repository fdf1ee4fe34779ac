#pragma once
// The part title screen: a modal window that plays a chaptered scene. Its motion "show" is cut into equal parts; a
// click jumps to the next part, and after the last one the text "press_any_key" fades in and the next click closes
// the window.

#include "engine/scene/window.h"

class cPartScreen : public cModalWindow
{
public:
    // Built from the scene of its name when it exists; under the camera object when the parent is none.
    cPartScreen(const std::string& name, cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Show() override;
    void OnClosed() override { showing = false; }
    // Moves the motion "show" on to the start of its next part.
    void SkipToNextPart();

    cGameObject* PressKey() const { return m_pressKey; }
    float PartLength() const { return m_partLength; }

    // Set when shown, cleared once the window has closed: the scenario waits on it.
    bool showing = false;
    // Cleared by the click after the last part; the window then hides.
    bool keepOpen = false;

private:
    cGameObject* m_pressKey = nullptr;
    float m_partLength = 0.0F;
    float m_fadeTimer = 0.0F;
    bool m_pressKeyPhase = false;
    bool m_start = false;
};
