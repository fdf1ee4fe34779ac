#pragma once
// The diary: a modal book of pages, the loading screen between locations once the scenario switches it on. While
// the next location is built the player leafs through the pages unlocked so far; once it is ready the play button
// comes up, and pressing it closes the diary and shows the new location, parked here until then.

#include "engine/scene/window.h"

#include <vector>

class cDiary : public cModalWindow
{
public:
    // Attached (deferred) under the parent, or under the camera object when there is none.
    explicit cDiary(cGameObject* parent);
    ~cDiary() override;

    // The one diary while it exists, else null.
    static cDiary* Get();

    // Opens as the loading screen with the pages the player has unlocked; forgets any parked location.
    void Show() override;
    void Hide() override;
    // Brings up the play button once the location is built.
    void Update(float dt) override;
    // Shows the visible page of that index (-1 for none) and enables "prev" and "next" by it.
    void SetPage(int index);
    void OnPrev(cGameObject* button);
    void OnNext(cGameObject* button);
    // Only once the play button has come up: hides the diary, attaches the parked location and shows it.
    void OnPlay(cGameObject* button);
    // The location starter hands over the window it built and the object it goes under.
    void Park(cWindow* location, cGameObject* parent);

    bool IsWaiting() const { return m_shown; }
    cWindow* GetParked() const { return m_parked; }
    const std::vector<cGameObject*>& Pages() const { return m_pages; }
    const std::vector<cGameObject*>& VisiblePages() const { return m_visible; }
    int PageIndex() const { return m_index; }
    cGameObject* Button(const char* name) const;

private:
    void Play();

    std::vector<cGameObject*> m_pages;
    std::vector<cGameObject*> m_visible;
    bool m_shown = false;
    int m_index = -1;
    bool m_loaded = false;
    cGameObject* m_next = nullptr;
    cGameObject* m_prev = nullptr;
    cGameObject* m_play = nullptr;
    cWindow* m_parked = nullptr;
    cGameObject* m_parkedParent = nullptr;
};

// Makes the one diary, attached (deferred) under the camera object; later calls do nothing.
void CreateDiary();
