#pragma once
// The movie window: a modal window that plays a scene's "main" animation and motion once and closes when they end,
// or earlier on Esc or a click after its first 2 s. Under another modal window its movie stands still.

#include "engine/scene/window.h"

class cMovieWindow : public cModalWindow
{
public:
    // Built from the scene of its name when it exists; under the camera object when the parent is none.
    cMovieWindow(const std::string& name, cGameObject* parent);

    void OnInputPre() override { m_inputSeen = false; }
    bool HandleInput() override;
    void Update(float dt) override;
    bool IsWorkingDone(float dt) override;
    void SetState(int value) override;
    void Show() override;
    void Hide() override;
    void OnClosed() override { showing = false; }

    // Set when shown, cleared once the window has closed: the scenario waits on it.
    bool showing = false;
    // Cleared by Esc or a click, and when the window disappears; the window then hides.
    bool keepOpen = false;

private:
    float m_inputTimer = 0.0F;
    bool m_inputSeen = false;
};
