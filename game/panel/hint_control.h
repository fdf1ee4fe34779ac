#pragma once
// The hint control of the game panel. Only the hover test of its two buttons works so far: a hovered button
// keeps the click from the location. The charge and the hint itself are not shown yet.

#include "engine/foundation/math/vector.h"

#include <string>

class cGameObject;
class cGamePanel;

class cHintControl
{
public:
    explicit cHintControl(cGamePanel* owner) : m_owner(owner) {}
    // Finds the hint buttons in the panel's scene.
    void Build();
    // Sets the strip's panel-used flag while the mouse ray hits a hint button.
    void TestHover();
    void Update(float /*dt*/) {}
    void HideHint() {}
    // The target effect at a world position; the hint issue fills it in.
    void ShowHint(const cVector3d& /*position*/, int /*mode*/, const std::string& /*item*/) {}

    // The hint buttons follow it.
    bool enabled = true;

private:
    cGamePanel* m_owner;
    cGameObject* m_buttons[2] = {nullptr, nullptr};
};
