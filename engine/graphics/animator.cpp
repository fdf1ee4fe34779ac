/*
 * Keeps loop flags and lengths set per clip name and applies them when a clip is taken.
 */
#include "engine/graphics/animator.h"

#include "engine/graphics/model.h"

const cMatrix* cAnimator::GetBoneMatrix(const std::string& /*name*/) const
{
    // Static, so the returned pointer stays valid after the call.
    static const cMatrix kIdentity;
    return &kIdentity;
}

bool cAnimator::FindClipLoop(const std::string& name, bool& loop) const
{
    auto found = m_clipLoops.find(name);
    if (found == m_clipLoops.end()) {
        return false;
    }
    loop = found->second;
    return true;
}

bool cAnimator::FindClipValue(const std::string& name, float& value) const
{
    auto found = m_clipValues.find(name);
    if (found == m_clipValues.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void cAnimator::TakeClip(const sModelClip& clip, sClipPlayback& playback)
{
    m_clip = clip.name;
    playback.first = clip.first;
    playback.last = clip.last;
    playback.loop = clip.loop;
    // The clip's own flag is stored first, because FindClipLoop leaves it untouched when none was
    // set by name; the length works the same way.
    FindClipLoop(clip.name, playback.loop);
    playback.length = clip.length;
    FindClipValue(clip.name, playback.length);
    m_length = playback.length;
}
