#pragma once
// The animator a model instance may own: named clips played on its own clock. Texture, morphing and
// skeletal animators implement it.

#include "engine/foundation/math/matrix.h"

#include <map>
#include <string>

class cModelControllerBase;
struct sModelClip;
class cShaderEffect;

struct sAnimationRequest
{
    float weight = 1.0f;
    std::string clip;
    float fadeIn = 0.0f;  // seconds
    float fadeOut = 0.0f; // seconds
    bool flag = false;
};

// Identifies what a clip was started for; null stands for every clip (the model controller passes null).
using AnimationClipKey = const void*;

class cAnimator
{
public:
    explicit cAnimator(cModelControllerBase* owner) : m_owner(owner) {}
    cAnimator(const cAnimator&) = delete;
    cAnimator& operator=(const cAnimator&) = delete;
    virtual ~cAnimator() = default;

    // Whether the instance must draw from a private dynamic vertex copy.
    virtual bool NeedsVertexCopy() const { return false; }
    // The animator's own vertex bytes, or null.
    virtual const std::uint8_t* GetVertexData() const { return nullptr; }
    virtual bool IsLooping() const = 0;
    virtual bool IsPlaying(AnimationClipKey /*key*/) const { return false; }
    virtual float GetTime(AnimationClipKey /*key*/) const { return 0.0f; }
    virtual const cMatrix* GetBoneMatrix(const std::string& name) const;
    virtual void SetTime(float seconds) = 0;
    virtual void Update(float dt) = 0;
    // The integer is not read by any animator; callers pass 0.
    virtual void Play(int unused, const sAnimationRequest& request) = 0;
    virtual void SetClipLoop(const std::string& name, bool loop) { m_clipLoops[name] = loop; }
    virtual void SetLooping(bool /*loop*/) {}
    virtual void Resume() = 0;
    virtual void Stop(AnimationClipKey key) = 0;
    virtual void SetClipValue(const std::string& name, float value) { m_clipValues[name] = value; }
    // Called before each draw with the effect that draws the instance, null for fixed-function drawing.
    virtual void ApplyToEffect(cShaderEffect* effect) = 0;
    // A fresh animator of the same kind over the same model data, not playing.
    virtual cAnimator* Clone(cModelControllerBase* owner) const = 0;

    cModelControllerBase* GetOwner() const { return m_owner; }

    // Read by the model controller of a scene object.
    std::string m_clip;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_length = 0.0f;

protected:
    // What a texture or morph clip plays: its range, length and loop flag, the per-clip settings applied.
    struct sClipPlayback
    {
        float first = 0.0f;
        float last = 0.0f;
        float length = 0.0f;
        bool loop = false;
    };
    // Makes the clip the current one and fills the playback from it; the base length follows.
    void TakeClip(const sModelClip& clip, sClipPlayback& playback);
    // The per-clip loop flag or playback length when one was set.
    bool FindClipLoop(const std::string& name, bool& loop) const;
    bool FindClipValue(const std::string& name, float& value) const;

    cModelControllerBase* m_owner;
    std::map<std::string, float> m_clipValues;
    std::map<std::string, bool> m_clipLoops;
};
