#pragma once
// Builds a main location on a worker thread behind the loading window, then hands it to the object manager's
// deferred attach, or to the diary, which attaches it when the player presses "play".

#include "engine/foundation/core/thread.h"

#include <string>

class cGameObject;

class cLocationStarter : public cThread
{
public:
    // Shows the loading screen (the diary, or the location loading window) and starts building the location.
    // The starter deletes itself when its thread ends.
    cLocationStarter(const std::string& name, bool useDiary);
    ~cLocationStarter() override;

    // A starter stopped before it handed its window over, even before its first step, leaves nothing loading.
    void OnExit() override;
    bool Run() override;

    // The done handler of the deferred attach, on the main thread: the new window shows and loading ends.
    static void OnAttached(cGameObject* window);

private:
    // Waits, checking under the object manager's lock, until the condition holds; false when a stop came first.
    template <class tCondition>
    bool WaitFor(tCondition condition);

    std::string m_name;
    bool m_handedOver = false;
};

// Starts a location change; one runs at a time.
void StartLocation(const std::string& name, bool useDiary);
// A location is being built and not yet shown.
bool IsLocationLoading();
// The starter has built its window.
bool IsLocationBuilt();
// The main thread takes the cursor the starter asked for, so the cursor never changes while it is drawn.
void ApplyRequestedCursor();
