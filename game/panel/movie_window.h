#pragma once
// A modal window that plays a scene's "main" track once; its key and click handling are not built yet.

#include "engine/scene/window.h"

class cMovieWindow : public cModalWindow
{
public:
    // Built from the scene of its name when it exists.
    cMovieWindow(const std::string& name, cGameObject* parent);

    void Show() override;
    // Closes once its track has played out.
    bool IsWorkingDone(float dt) override;
    void OnClosed() override { showing = false; }

    // Set when shown, cleared when it has finished and closed.
    bool showing = false;
};
