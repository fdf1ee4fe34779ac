#pragma once
// A modal window that plays a chaptered scene; its parts and key handling are not built yet.

#include "engine/scene/window.h"

class cPartScreen : public cModalWindow
{
public:
    // Built from the scene of its name when it exists.
    cPartScreen(const std::string& name, cGameObject* parent);

    void Show() override;
    // Closes once its pictures have played out.
    bool IsWorkingDone(float dt) override;
    void OnClosed() override { showing = false; }

    // Set when shown, cleared when it has finished and closed.
    bool showing = false;
};
