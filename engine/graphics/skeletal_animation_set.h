#pragma once
// One skeletal clip played by a skeletal animator: its part of the key time line, its fades and its weight.
// Sampling adds the clip's pose, weighted, into the animator's runtime nodes.

#include "engine/graphics/model.h"

#include <vector>

class cSkeletalAnimator;
struct sSkeletalRuntimeNode;

class cSkeletalAnimationSet
{
public:
    enum eState
    {
        kFadingIn = 0,
        kPlaying = 1,
        kFadingOut = 2,
        kStopped = 3,
    };

    cSkeletalAnimationSet(cSkeletalAnimator& animator, const sSkeletalClip& clip, const sSkeletalKeys& keys);
    virtual ~cSkeletalAnimationSet() = default;

    void Start(const void* key, float weight, float fadeIn, float fadeOut, bool flag, float length);
    void SetLocalTime(float t);
    // Moves the fades and the local time on. A fade of no time is done at once.
    void FadeStep(float dt);
    void BeginFadeOut();
    // Adds the pose at the local time into the nodes; every clip repeats.
    void Sample(std::vector<sSkeletalRuntimeNode>& nodes);

    eState GetState() const { return m_state; }
    const void* GetKey() const { return m_key; }
    float GetWeight() const { return m_weight; }
    float GetLength() const { return m_length; }
    float GetLocalTime() const { return m_localTime; }
    const sSkeletalClip& GetClip() const { return m_clip; }
    void SetFactors(float factor) { m_rotationFactor = m_blendFactor = factor; }

private:
    struct sTrackBinding
    {
        std::size_t node = 0;
        const sBoneTrack* track = nullptr;
    };

    const sSkeletalClip& m_clip;
    const sSkeletalKeys& m_keys;
    std::vector<sTrackBinding> m_tracks;
    eState m_state = kStopped;
    const void* m_key = nullptr;
    std::size_t m_firstKey = 0;
    std::size_t m_lastKey = 0;
    std::size_t m_currentKey = 0;
    std::size_t m_nextKey = 0;
    bool m_flag = false;
    float m_targetWeight = 1.0f;
    float m_rotationFactor = 0.0f;
    float m_blendFactor = 0.0f;
    float m_weight = 1.0f;
    float m_fadeIn = 0.0f;
    float m_fadeOut = 0.0f;
    float m_localTime = 0.0f;
    float m_fadeTimer = 0.0f;
    float m_length = 1.0f;
};
