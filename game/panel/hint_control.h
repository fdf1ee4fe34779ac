#pragma once
// The hint control of the game panel; the hint itself is not shown yet.

class cHintControl
{
public:
    void HideHint() {}
    // The hint buttons follow it.
    bool enabled = true;
};
