#pragma once
// Sounds keyed to the key times of the object's motion: each fires when the motion's key position moves
// forward past its time, and again after the motion restarts.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_resource.h"

#include <string>
#include <vector>

struct sSoundControlEntry
{
    float time = 0.0F;
    bool loop = false;
    cResourcePtr<cSoundResource> sound;
    std::string name; // the sound's name as the text gave it
};

// One "time, name[, loop]" text; a text without a comma gives an entry without a sound name.
sSoundControlEntry ParseSoundControlEntry(const std::string& text);

class cSoundControlObject : public cGameObject
{
public:
    cSoundControlObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent) {}

    const char* GetTypeName() const override { return "sound_control"; }
    void OnLoaded() override;
    void Update(float dt) override;

    const std::vector<sSoundControlEntry>& GetEntries() const { return m_entries; }
    float GetLastKeyTime() const { return m_lastKeyTime; }

private:
    std::vector<sSoundControlEntry> m_entries;
    float m_lastKeyTime = 0.0F;
    bool m_firstUpdate = true;
    bool m_keyRead = false;
};
