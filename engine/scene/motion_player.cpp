/*
 * Turns a clip time into a pair of neighbouring keys and a blend factor, then writes the blended
 * pose to the transform. Play selects a clip and calls SetTime, which finds the clip's key range
 * and starting pair; Update advances the time and walks the pair onward from there. Both end in
 * Apply, which combines the keys with the base pose taken from the object's matrix. Update depends
 * on the range SetTime left behind, so a clip has to be started through Play or SetTime before its
 * keys are stepped.
 */
#include "engine/scene/motion_player.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_resource.h"

#include <cmath>

cMotionPlayer::cMotionPlayer(cTransform& transform, cResourcePtr<cMotionResource> motion)
    : m_motion(std::move(motion)), m_transform(transform)
{
    SetBasePose(transform.localMatrix);
}

void cMotionPlayer::AddClips(const std::vector<sSceneClip>& sceneClips)
{
    for (const sSceneClip& clip : sceneClips) {
        // A clip of the same name is overwritten in place, so currentClip stays valid and sees the
        // new values; among duplicates the last one wins.
        clips[clip.name] = {clip.first, clip.last, clip.length, clip.loop};
    }
}

void cMotionPlayer::SetLoop(const std::string& clip, bool loop)
{
    if (auto found = clips.find(clip); found != clips.end()) {
        found->second.loop = loop;
    }
}

void cMotionPlayer::SetLength(const std::string& clip, float seconds)
{
    if (auto found = clips.find(clip); found != clips.end()) {
        found->second.length = seconds;
    }
}

float cMotionPlayer::GetLength(const std::string& clip) const
{
    auto found = clips.find(clip);
    return found != clips.end() ? found->second.length : 0.0F;
}

void cMotionPlayer::SetBasePose(const cMatrix& m)
{
    cVector3d rows[3] = {m.GetRow(0), m.GetRow(1), m.GetRow(2)};
    // The row lengths are the scale. It is kept apart from the rotation because Apply adds the
    // scale keys to it; if one length is zero the rotation is left at its default instead of
    // dividing by zero.
    m_baseScale = cVector3d(rows[0].Length(), rows[1].Length(), rows[2].Length());
    cMatrix rotation;
    if (m_baseScale.x > 0.0F && m_baseScale.y > 0.0F && m_baseScale.z > 0.0F) {
        rotation.SetRow(0, rows[0] * (1.0F / m_baseScale.x));
        rotation.SetRow(1, rows[1] * (1.0F / m_baseScale.y));
        rotation.SetRow(2, rows[2] * (1.0F / m_baseScale.z));
    }
    sQuaternion q = rotation.ToQuaternion();
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 0.0F) {
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
    } else {
        q = {};
    }
    m_basePose.FromQuaternion(q);
    m_basePose.SetRow(3, m.GetTranslation());
}

void cMotionPlayer::Play(const std::string& clip)
{
    auto found = clips.find(clip);
    if (found == clips.end() || !m_motion) {
        return;
    }
    // Asking again for a loop that is already running leaves it undisturbed, so callers may repeat
    // the request. A clip that does not loop starts over.
    if (currentClip == &found->second && currentClip->loop && playing) {
        return;
    }
    currentClip = &found->second;
    currentName = clip;
    forward = true;
    playing = true;
    SetTime(0.0F);
}

void cMotionPlayer::SetTime(float t)
{
    time = t;
    if (currentClip == nullptr) {
        return;
    }
    const sMotionClip& clip = *currentClip;
    if (t > clip.length) {
        // With a length of 2, time 5 becomes 1 in a looping clip and 2 in one that stops at its
        // end.
        time = clip.loop && clip.length > 0.0F ? std::fmod(t, clip.length) : clip.length;
    }
    const float fraction = clip.length != 0.0F ? time / clip.length : 1.0F;
    const sMotionData* data = Data();
    if (data != nullptr && !data->times.empty()) {
        const std::vector<float>& times = data->times;
        const int count = static_cast<int>(times.size());
        int first = 0;
        // Narrows the keys to those inside the clip. Both walks stay within the list, so a clip
        // lying outside all the key times still ends up with one valid key.
        while (clip.first > times[first] && first + 1 < count) {
            ++first;
        }
        int last = count - 1;
        while (clip.last < times[last] && last > first) {
            --last;
        }
        m_firstIndex = first;
        m_lastIndex = last;
        m_firstKey = times[first];
        m_lastKey = times[last];
        m_nextIndex = m_previousIndex = first;
        // For keys at 0, 1, 2, 3 and a clip from 1 to 3, half way wants 2: the pair starts at
        // index 1 and stops with previous 1 and next 2.
        const float wanted = clip.first + (clip.last - clip.first) * fraction;
        for (int k = first; k < last; ++k) {
            if (wanted <= times[m_nextIndex]) {
                break;
            }
            m_previousIndex = m_nextIndex;
            ++m_nextIndex;
        }
    }
    // Update ignores a stopped player, so the flag is raised for a step of zero length that only
    // applies the pose. Afterwards a stopped player is stopped again, and one that reached its end
    // in that step stays stopped.
    const bool wasPlaying = playing;
    playing = true;
    Update(0.0F);
    playing = wasPlaying && playing;
}

void cMotionPlayer::Update(float dt)
{
    if (!playing || currentClip == nullptr) {
        return;
    }
    const sMotionClip& clip = *currentClip;
    if (forward) {
        time += dt;
        if (clip.length == 0.0F) {
            playing = false;
        } else if (time >= clip.length) {
            if (clip.loop) {
                time = std::fmod(time, clip.length);
                // The walk below only moves forward, so after a wrap it has to begin again at the
                // first key.
                m_nextIndex = m_previousIndex = m_firstIndex;
            } else {
                playing = false;
                time = clip.length;
            }
        }
    } else {
        time -= dt;
        if (clip.length == 0.0F) {
            playing = false;
        } else if (time <= 0.0F) {
            if (clip.loop) {
                // Running backwards past the start wraps to the end: with length 2, a time of -0.5
                // becomes 1.5.
                time = clip.length - std::fmod(-time, clip.length);
                m_nextIndex = m_previousIndex = m_lastIndex;
            } else {
                playing = false;
                time = 0.0F;
            }
        }
    }
    const sMotionData* data = Data();
    // Without keys, or with keys changed under the player since its range was found, nothing moves.
    if (data == nullptr || data->times.empty() || m_lastIndex >= static_cast<int>(data->times.size())) {
        return;
    }
    const std::vector<float>& times = data->times;
    const float fraction = clip.length != 0.0F ? time / clip.length : 1.0F;
    // Scales by the times of the keys found, not by the clip's own bounds, so the result stays
    // between the first and last key.
    const float wanted = m_firstKey + (m_lastKey - m_firstKey) * fraction;
    if (forward) {
        while (times[m_nextIndex] < wanted && m_nextIndex != m_lastIndex) {
            m_previousIndex = m_nextIndex;
            ++m_nextIndex;
        }
    } else {
        while (m_previousIndex != m_firstIndex && times[m_previousIndex] > wanted) {
            m_nextIndex = m_previousIndex;
            --m_previousIndex;
        }
        m_previousIndex = std::max(m_previousIndex, m_firstIndex);
    }
    // Keys at 1 and 2 with 1.25 wanted give a blend of 0.25.
    const float span = times[m_nextIndex] - times[m_previousIndex];
    // Equal key times give the earlier key rather than a division by zero.
    const float s = m_previousIndex == m_nextIndex || span == 0.0F ? 0.0F : (wanted - times[m_previousIndex]) / span;
    Apply(*data, m_previousIndex, m_nextIndex, s);
}

namespace {

float Lerp(float a, float b, float s)
{
    return a + s * (b - a);
}

} // namespace

void cMotionPlayer::Apply(const sMotionData& data, int previous, int next, float s)
{
    const auto p = static_cast<std::size_t>(previous);
    const auto n = static_cast<std::size_t>(next);
    cMatrix keyed;
    bool keyedAny = false;
    // Testing the next index is enough, since the previous one is not above it. Each track may be
    // shorter than the list of times or empty, and is then skipped.
    if (n < data.rotations.size()) {
        const sMotionKey& a = data.rotations[p];
        const sMotionKey& b = data.rotations[n];
        sQuaternion rotation;
        QuaternionSlerp(rotation, {a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, s);
        keyed.FromQuaternion(rotation);
        keyedAny = true;
    }
    cVector3d scale = m_baseScale;
    if (n < data.scales.size()) {
        const sMotionKey& a = data.scales[p];
        const sMotionKey& b = data.scales[n];
        scale = scale + cVector3d(Lerp(a[0], b[0], s), Lerp(a[1], b[1], s), Lerp(a[2], b[2], s));
        keyedAny = true;
    }
    // Scaling the rows before the product applies the scale along the object's own axes, ahead of
    // the keyed rotation and the base pose.
    keyed.SetRow(0, keyed.GetRow(0) * scale.x);
    keyed.SetRow(1, keyed.GetRow(1) * scale.y);
    keyed.SetRow(2, keyed.GetRow(2) * scale.z);
    if (n < data.positions.size()) {
        const sMotionKey& a = data.positions[p];
        const sMotionKey& b = data.positions[n];
        keyed.SetRow(3, cVector3d(Lerp(a[0], b[0], s), Lerp(a[1], b[1], s), Lerp(a[2], b[2], s)));
        keyedAny = true;
    }
    // A motion with colour keys alone leaves the local matrix as it was.
    if (keyedAny) {
        m_transform.SetLocalMatrix(keyed * m_basePose);
    }
    if (n < data.colors.size()) {
        const sMotionKey& a = data.colors[p];
        const sMotionKey& b = data.colors[n];
        m_transform.SetLocalColor({Lerp(a[0], b[0], s), Lerp(a[1], b[1], s), Lerp(a[2], b[2], s), Lerp(a[3], b[3], s)});
    }
}

float cMotionPlayer::GetPreviousKeyTime() const
{
    const sMotionData* data = Data();
    if (data == nullptr || m_previousIndex < 0 || static_cast<std::size_t>(m_previousIndex) >= data->times.size()) {
        return 0.0F;
    }
    return data->times[static_cast<std::size_t>(m_previousIndex)];
}
