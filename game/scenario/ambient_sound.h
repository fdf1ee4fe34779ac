#pragma once
// The sound of a location: its music, its looping sounds and weighted random sounds at random intervals.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"

#include <string>
#include <vector>

class cGameObject;

class cAmbientSound
{
public:
    struct sEntry
    {
        cResourcePtr<cSoundResource> sound; // empty for a name without a resource
        float weight = 0.0F;
    };

    // The owner tells whether the location is the current one.
    using tIsCurrent = bool (*)(cGameObject* owner);
    cAmbientSound(cGameObject* owner, tIsCurrent isCurrent) : m_owner(owner), m_isCurrent(isCurrent) {}

    void AddSound(const std::string& name, float weight);
    // When the window shows: the saved music and looping sounds play, and the random sounds begin.
    void Start();
    void Update(float dt);
    // The location's music, stored in the saved game; a name without a resource fades the music out.
    void SetMusic(const std::string& name);
    // The index of the sound drawn for a threshold: the first drawn index picks among the entries heavier
    // than the threshold, or among all when none is.
    static std::size_t Draw(const std::vector<float>& weights, float threshold, int pick);

    float period = 180.0F;
    float weightTotal = 0.0F;
    std::vector<sEntry> sounds;
    cResourcePtr<cSoundResource> music;
    bool active = false;
    float timer = 0.0F;

private:
    void ResetTimer();

    cGameObject* m_owner;
    tIsCurrent m_isCurrent;
};

// The sound stays loaded until the program ends.
void KeepSoundLoaded(const std::string& name);
