#pragma once
// The diary: the loading screen between locations once the scenario switches it on. Its pages and buttons are
// not built yet; it parks the location built while it is up and attaches it when the player presses "play".

#include "engine/scene/window.h"

class cDiary : public cModalWindow
{
public:
    explicit cDiary(cGameObject* parent);
    ~cDiary() override;

    // The one diary while it exists, else null.
    static cDiary* Get();

    // Opens as the loading screen: waits for a location and forgets any parked one.
    void Show() override;
    void Hide() override;
    // While it waits: the loading cursor, then the plain cursor and "complete_loading" once the location is built.
    void Update(float dt) override;
    // The "play" button: hides the diary; a parked location is queued for attaching and shown.
    void OnPlay();
    // The location starter hands over the window it built and the object it goes under.
    void Park(cWindow* location, cGameObject* parent);

    bool IsWaiting() const { return m_shown; }
    cWindow* GetParked() const { return m_parked; }

private:
    cWindow* m_parked = nullptr;
    cGameObject* m_parkedParent = nullptr;
    bool m_shown = false;
    bool m_loadingShown = false;
};
