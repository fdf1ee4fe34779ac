/*
 * Plays one clip: it runs the fades and the clip's time, and adds its weighted pose to the
 * animator's nodes. The constructor binds tracks to node indices and finds the clip's key range;
 * Start then arms the fade-in. In each update the animator calls FadeStep, then SetFactors, then
 * Sample, because the factors depend on the weights of all active clips. The clip and the keys are
 * held by reference and must outlive the set.
 */
#include "engine/graphics/skeletal_animation_set.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/skeletal_animator.h"

#include <algorithm>
#include <cmath>

namespace {

// The first index whose time is not below t, stopping at the last index.
std::size_t FirstNotBelow(const std::vector<float>& times, float t)
{
    // With times 0, 0.5 and 1, a t of 0.6 gives index 2, and so does a t of 9. An empty list gives
    // 0.
    std::size_t i = 0;
    while (i + 1 < times.size() && times[i] < t) {
        ++i;
    }
    return i;
}

cVector3d Lerp(const cVector3d& a, const cVector3d& b, float f)
{
    return a + (b - a) * f;
}

} // namespace

cSkeletalAnimationSet::cSkeletalAnimationSet(cSkeletalAnimator& animator, const sSkeletalClip& clip,
                                             const sSkeletalKeys& keys)
    : m_clip(clip), m_keys(keys)
{
    // The animator's nodes must already be flattened, since the index found here is used later to
    // address that list. Tracks for nodes the skeleton lacks are dropped.
    for (const sBoneTrack& track : keys.tracks) {
        int node = animator.FindNode(track.node);
        if (node >= 0) {
            m_tracks.push_back(sTrackBinding{static_cast<std::size_t>(node), &track});
        }
    }
    // With fewer than two keys the range stays at index 0 and the pose does not move.
    if (keys.times.size() >= 2) {
        m_firstKey = FirstNotBelow(keys.times, clip.start);
        m_lastKey = FirstNotBelow(keys.times, clip.end);
    }
    m_currentKey = m_nextKey = m_firstKey;
}

// The weight starts at 0 even without a fade; the next FadeStep brings it up to the target.
void cSkeletalAnimationSet::Start(const void* key, float weight, float fadeIn, float fadeOut, bool flag, float length)
{
    m_targetWeight = weight;
    m_weight = 0.0f;
    m_fadeIn = fadeIn;
    m_fadeOut = fadeOut;
    m_flag = flag;
    m_key = key;
    m_fadeTimer = 0.0f;
    m_localTime = 0.0f;
    m_state = kFadingIn;
    // A length of no time would divide by zero: such a clip takes the default second.
    m_length = length > 0.0f ? length : 1.0f;
    SetLocalTime(0.0f);
}

void cSkeletalAnimationSet::SetLocalTime(float t)
{
    m_localTime = t;
    m_currentKey = m_nextKey = m_firstKey;
    while (m_nextKey < m_lastKey && m_keys.times[m_nextKey] < t) {
        m_currentKey = m_nextKey;
        ++m_nextKey;
    }
}

// A clip already fading out keeps its timer, so repeated stops do not prolong the fade.
void cSkeletalAnimationSet::BeginFadeOut()
{
    if (m_state != kFadingOut && m_state != kStopped) {
        m_state = kFadingOut;
        m_fadeTimer = 0.0f;
    }
}

// The weight moves by dt over the fade time, whatever the target is. With a target of 0.5 and a
// fade-in of 1 second it reaches 0.5 after half a second, but the state becomes kPlaying only when
// the timer reaches the full second. A fade-out starts from the current weight, even in the middle
// of a fade-in.
void cSkeletalAnimationSet::FadeStep(float dt)
{
    m_fadeTimer += dt;
    m_localTime += dt;
    if (m_state == kFadingIn) {
        m_weight = m_fadeIn > 0.0f ? std::min(m_weight + dt / m_fadeIn, m_targetWeight) : m_targetWeight;
        if (m_fadeTimer >= m_fadeIn) {
            m_state = kPlaying;
        }
    } else if (m_state == kFadingOut) {
        m_weight = m_fadeOut > 0.0f ? std::max(m_weight - dt / m_fadeOut, 0.0f) : 0.0f;
        if (m_fadeTimer >= m_fadeOut) {
            m_state = kStopped;
        }
    }
}

void cSkeletalAnimationSet::Sample(std::vector<sSkeletalRuntimeNode>& nodes)
{
    const std::vector<float>& times = m_keys.times;
    if (times.empty()) {
        return;
    }
    // The key search below only moves forward, so wrapping to the start of the clip has to reset
    // the key pair as well.
    if (m_localTime >= m_length) {
        SetLocalTime(FloatMod(m_localTime, m_length));
    }
    float first = times[m_firstKey];
    // Stretches the clip's key range over its length: for keys from 2 to 4 and a length of 1, a
    // local time of 0.25 gives key time 2.5.
    float keyTime = first + (times[m_lastKey] - first) * m_localTime / m_length;
    while (m_nextKey < m_lastKey && times[m_nextKey] < keyTime) {
        m_currentKey = m_nextKey;
        ++m_nextKey;
    }
    float span = times[m_nextKey] - times[m_currentKey];
    // For key time 2.5 between keys at 2 and 3 this is 0.5. Equal indices or equal times give 0
    // and avoid a division by zero.
    float f = m_currentKey == m_nextKey || span == 0.0f ? 0.0f : (keyTime - times[m_currentKey]) / span;
    // A key list shorter than the key times leaves its channel alone rather than reading past its end.
    std::size_t needed = std::max(m_currentKey, m_nextKey) + 1;
    for (const sTrackBinding& binding : m_tracks) {
        const sBoneTrack& track = *binding.track;
        sSkeletalRuntimeNode& node = nodes[binding.node];
        if (track.rotations.size() >= needed) {
            sQuaternion q;
            QuaternionSlerp(q, track.rotations[m_currentKey], track.rotations[m_nextKey], f);
            // q and -q are one rotation: add each on the side of the sum so far, or they cancel.
            sQuaternion& sum = node.rotationSum;
            float side = sum.x * q.x + sum.y * q.y + sum.z * q.z + sum.w * q.w < 0.0f ? -1.0f : 1.0f;
            float factor = m_rotationFactor * side;
            sum.x += q.x * factor;
            sum.y += q.y * factor;
            sum.z += q.z * factor;
            sum.w += q.w * factor;
            // The weight is summed for each channel apart, since a track may lack some of them;
            // WalkNodes fills what is missing up to 1 from the node's rest pose.
            node.rotationWeight += m_blendFactor;
            node.changed = true;
        }
        if (track.scales.size() >= needed) {
            node.scaleSum =
                node.scaleSum + Lerp(track.scales[m_currentKey], track.scales[m_nextKey], f) * m_blendFactor;
            node.scaleWeight += m_blendFactor;
            node.changed = true;
        }
        if (track.translations.size() >= needed) {
            node.translationSum =
                node.translationSum +
                Lerp(track.translations[m_currentKey], track.translations[m_nextKey], f) * m_blendFactor;
            node.translationWeight += m_blendFactor;
            node.changed = true;
        }
    }
}
