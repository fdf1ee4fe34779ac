#pragma once
// The fades of a location's objects, and what the scenario's waits wait for: the fades that count as busy,
// the animations and motions it started on the window, a sound and a sub-form window.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"

#include <string>
#include <vector>

class cGameObject;
class cWindow;

struct sFadeElement
{
    cGameObject* object = nullptr;
    bool show = true;
    float remaining = 0.0F;
    float duration = 0.0F;
    bool busy = true;
};

class cFadeList
{
public:
    // The owner is the window the waited animations and motions play on.
    explicit cFadeList(cGameObject* owner) : m_owner(owner) {}

    // A negative time means 0.5 s; a time of 0 (or less after that) finishes at once. A running fade of the
    // object in the other direction reverses; with reverse only, no new fade starts.
    void StartFade(cGameObject* object, bool show, bool reverseOnly, float time);
    void Update(float dt);
    // Every fade finishes at once; then ClearWait.
    void Clear();
    // Nothing counts as busy any more (the fades go on) and nothing is waited for.
    void ClearWait();
    bool IsBusy();
    bool IsFading(const cGameObject* object) const;

    void WaitForClip(const std::string& name) { waitedNames.push_back(name); }
    void WaitForSound(const cResourcePtr<cSoundResource>& sound) { waitedSound = sound; }
    void WaitForWindow(cWindow* window) { waitedWindow = window; }

    std::vector<sFadeElement> fades;
    std::vector<std::string> waitedNames;
    cResourcePtr<cSoundResource> waitedSound;
    cWindow* waitedWindow = nullptr;

private:
    sFadeElement* Find(const cGameObject* object);

    cGameObject* m_owner;
};
