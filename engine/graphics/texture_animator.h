#pragma once
// Moves the texture coordinates of every material across a sprite sheet, frame by frame.

#include "engine/graphics/animator.h"
#include "engine/graphics/model.h"

class cTextureAnimator : public cAnimator
{
public:
    cTextureAnimator(cModelControllerBase* owner, const sTextureAnimation& animation);

    bool IsLooping() const override { return m_playback.loop; }
    // Truncates to a frame; no clamping.
    void SetTime(float seconds) override;
    // Takes the nearest frame, at most the sheet's last.
    void Update(float dt) override;
    void Play(int unused, const sAnimationRequest& request) override;
    void SetLooping(bool loop) override { m_playback.loop = loop; }
    void Resume() override { m_playing = true; }
    void Stop(AnimationClipKey /*key*/) override { m_playing = false; }
    void ApplyToEffect(cShaderEffect* /*effect*/) override {}
    cAnimator* Clone(cModelControllerBase* owner) const override;

    int GetFrame() const { return m_frame; }

private:
    // Shows frame n: a sheet without columns shows its first cell.
    void ApplyFrame(int frame);

    const sTextureAnimation& m_animation;
    sClipPlayback m_playback;
    int m_frame = 0;
};
