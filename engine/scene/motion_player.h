/*
 * Keeps a table of clips and a playback cursor over a motion resource, and drives a transform held
 * by reference. Clips are added first, Play picks one by name, and Update is then called with each
 * time step. Stop and Resume only change the playing flag, so the time and the key indices survive
 * a pause.
 */
#pragma once
// Plays named clips (time ranges of key frames) of a motion onto one object's local matrix and colour.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/motion_resource.h"

#include <map>
#include <string>
#include <vector>

class cTransform;
struct sSceneClip;

// The bounds are key times while the length is in playback seconds: bounds 10 and 20 with length 2
// put second 1 at key time 15.
struct sMotionClip
{
    float first = 0.0F;
    float last = 0.0F;
    float length = 0.0F;
    bool loop = false;
};

class cMotionPlayer
{
public:
    cMotionPlayer(cTransform& transform, cResourcePtr<cMotionResource> motion);
    virtual ~cMotionPlayer() = default;
    cMotionPlayer(const cMotionPlayer&) = delete;
    cMotionPlayer& operator=(const cMotionPlayer&) = delete;

    void AddClips(const std::vector<sSceneClip>& clips);
    void Play(const std::string& clip);
    void SetTime(float t);
    void Update(float dt);
    void Stop() { playing = false; }
    void Resume()
    {
        if (!currentName.empty()) {
            playing = true;
        }
    }
    void SetLoop(const std::string& clip, bool loop);
    void SetLength(const std::string& clip, float seconds);
    float GetLength(const std::string& clip) const;
    void SetBasePose(const cMatrix& m);
    // The time of the key the playback last passed (the previous key index); 0 without motion data.
    float GetPreviousKeyTime() const;

    std::map<std::string, sMotionClip> clips;
    // Points into the map above, so erasing that entry would leave it dangling; adding other clips
    // does not move it.
    sMotionClip* currentClip = nullptr;
    std::string currentName;
    bool playing = false;
    bool forward = true;
    float time = 0.0F;

private:
    const sMotionData* Data() const { return m_motion ? m_motion->GetData() : nullptr; }
    void Apply(const sMotionData& data, int previous, int next, float s);

    cResourcePtr<cMotionResource> m_motion;
    // Not owned; the transform has to outlive the player.
    cTransform& m_transform;
    cMatrix m_basePose;
    cVector3d m_baseScale{1.0F, 1.0F, 1.0F};
    int m_firstIndex = 0;
    int m_nextIndex = 0;
    int m_previousIndex = 0;
    int m_lastIndex = 0;
    float m_firstKey = 0.0F;
    float m_lastKey = 0.0F;
};
