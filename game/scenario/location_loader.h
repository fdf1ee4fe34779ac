#pragma once
// The loading screen of a location change: it opens, works while the location is built, plays "hide" once the
// location is ready, and closes.

#include "engine/scene/window.h"

#include <atomic>

class cLocationLoader : public cWindow
{
public:
    // Builds the window "loading" from the scene "location_loader" and queues it under the camera object.
    static cLocationLoader* Create();
    // The loading window once made, else null.
    static cLocationLoader* Get();
    ~cLocationLoader() override;

    void Show() override;
    void Update(float dt) override;
    // True once the hide started and its "hide" tracks ended; true before the first show.
    bool IsHideFinished() const;

    std::atomic<bool> hideStarted{true};
    std::atomic<bool> done{true};

private:
    cLocationLoader();
    bool HidePlaying() const;
};
