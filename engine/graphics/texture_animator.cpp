#include "engine/graphics/texture_animator.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/model_controller_base.h"

#include <cmath>
#include <cstdint>

namespace {

// A frame number from a clip's floats; a file may hold any float there, and one that is no number or lies
// beyond int must not reach the conversion.
int FrameOf(float value)
{
    if (!(value > -1.0e9f)) {
        return 0;
    }
    return static_cast<int>(std::fmin(value, 1.0e9f));
}

} // namespace

cTextureAnimator::cTextureAnimator(cModelControllerBase* owner, const sTextureAnimation& animation)
    : cAnimator(owner), m_animation(animation)
{}

void cTextureAnimator::ApplyFrame(int frame)
{
    m_frame = frame;
    if (m_owner == nullptr) {
        return;
    }
    // A sheet of no columns would divide by zero: it stays on its first cell.
    std::uint32_t columns = m_animation.columns;
    auto n = static_cast<std::uint32_t>(frame < 0 ? 0 : frame);
    std::uint32_t column = columns == 0 ? 0 : n % columns;
    std::uint32_t row = columns == 0 ? 0 : n / columns;
    m_owner->SetTextureOffset(static_cast<float>(column) * m_animation.uStep,
                              static_cast<float>(row) * m_animation.vStep);
}

void cTextureAnimator::Play(int /*unused*/, const sAnimationRequest& request)
{
    auto found = m_animation.clips.find(request.clip);
    if (found == m_animation.clips.end()) {
        return;
    }
    const sModelClip& clip = found->second;
    TakeClip(clip, m_playback);
    m_playing = true;
    SetTime(0.0f);
}

void cTextureAnimator::SetTime(float seconds)
{
    // A clip of no length stays on its first frame.
    float f = m_playback.length > 0.0f ? FloatMod(seconds, m_playback.length) / m_playback.length : 0.0f;
    m_time = seconds;
    ApplyFrame(FrameOf(m_playback.first + (m_playback.last - m_playback.first) * f));
}

void cTextureAnimator::Update(float dt)
{
    if (!m_playing) {
        return;
    }
    m_time += dt;
    if (m_time > m_playback.length) {
        if (m_playback.loop && m_playback.length > 0.0f) {
            m_time = FloatMod(m_time, m_playback.length);
        } else {
            m_playing = false;
            m_time = m_playback.length;
        }
    }
    float f = m_playback.length > 0.0f ? m_time / m_playback.length : 0.0f;
    int frame = FrameOf(m_playback.first + (m_playback.last - m_playback.first) * f + 0.5f);
    if (m_animation.frameCount > 0 && static_cast<std::int64_t>(frame) >= std::int64_t{m_animation.frameCount}) {
        frame = static_cast<int>(m_animation.frameCount - 1);
    }
    ApplyFrame(frame);
}

cAnimator* cTextureAnimator::Clone(cModelControllerBase* owner) const
{
    return new cTextureAnimator(owner, m_animation);
}
