/*
 * Blends stored vertex streams between two key frames into a private copy of the vertex bytes and
 * sends that copy to the owner's dynamic buffer. Play picks a clip's range of keys and calls
 * SetTime, which places the key cursor and runs Update with a zero step; Update moves the clock,
 * then calls Blend and Upload. The four key indices are shared by these steps, and while they are
 * -1 no time change has an effect. The model is held by reference, so it has to outlive the
 * animator.
 */
#include "engine/graphics/morphing_animator.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/graphics/model_controller_base.h"

#include <algorithm>
#include <cstring>

// m_vertices starts as a full copy of the model's vertex bytes, so parts that no target writes
// keep the model's values.
cMorphingAnimator::cMorphingAnimator(cModelControllerBase* owner, const cModel& model)
    : cAnimator(owner), m_model(model), m_vertices(model.m_vertices), m_stride(model.m_vertexBuffer.GetStride()),
      m_vertexCount(model.GetVertexCount())
{
    const std::size_t keyCount = model.m_morph.times.size();
    for (const sMorphStream& stream : model.m_morph.streams) {
        std::uint32_t flag = MorphElementFlag(stream.kind);
        sStreamTarget target{&stream, flag != 0 ? model.m_vertexBuffer.GetElementOffset(flag) : 0, eWrite::None};
        if (stream.kind == kMorphPosition || stream.kind == kMorphNormal) {
            target.write = eWrite::Float3;
        } else if (stream.kind >= kMorphTexCoord0 && flag != 0) {
            target.write = eWrite::Float2;
        }
        // Every key needs its frame, every frame one value per vertex, and the part must lie in the vertex.
        std::uint32_t size = target.write == eWrite::Float3 ? 12 : 8;
        // Blend indexes frames by key and vertex without further checks, so a stream that falls
        // short is left out here.
        bool fits = stream.frames.size() >= keyCount &&
                    std::all_of(stream.frames.begin(), stream.frames.end(),
                                [this](const std::vector<cVector3d>& frame) { return frame.size() == m_vertexCount; });
        if (target.write != eWrite::None && (!fits || target.offset + size > m_stride)) {
            LOG_ERROR("Morph stream of kind %u does not fit %u vertices and %zu keys; ignored\n", stream.kind,
                      m_vertexCount, keyCount);
            continue;
        }
        if (target.write != eWrite::None) {
            m_targets.push_back(target);
        }
    }
}

void cMorphingAnimator::Play(int /*unused*/, const sAnimationRequest& request)
{
    auto found = m_model.m_morph.clips.find(request.clip);
    if (found == m_model.m_morph.clips.end()) {
        return;
    }
    if (request.clip == m_clip && m_playback.loop && m_playing) {
        return;
    }
    const sModelClip& clip = found->second;
    TakeClip(clip, m_playback);
    const std::vector<float>& times = m_model.m_morph.times;
    // The range runs from the first key not before the clip's start to the first key not before
    // its end, or to the final key. With keys at 0, 10, 20 and 30, a clip from 5 to 15 gets keys 1
    // and 2.
    auto first = std::find_if(times.begin(), times.end(), [&](float t) { return !(t < m_playback.first); });
    if (first == times.end()) {
        // No key lies at or after the start: -1 makes HasCursor false, which turns SetTime, Update
        // and Resume into no-ops.
        m_firstKey = m_previousKey = m_nextKey = m_lastKey = -1;
    } else {
        auto last = std::find_if(first, times.end(), [&](float t) { return !(t < m_playback.last); });
        m_firstKey = static_cast<int>(first - times.begin());
        m_lastKey = last == times.end() ? static_cast<int>(times.size()) - 1 : static_cast<int>(last - times.begin());
        m_previousKey = m_nextKey = m_firstKey;
    }
    m_playing = true;
    SetTime(0.0f);
}

// Maps clip time linearly onto the range's key times: with keys at 10 and 30 and a length of 2,
// time 0.5 gives 10 + 20 * 0.25 = 15. Needs a cursor, since it indexes with m_firstKey.
float cMorphingAnimator::KeyTimeAt(float time) const
{
    const std::vector<float>& times = m_model.m_morph.times;
    float f = m_playback.length > 0.0f ? time / m_playback.length : 0.0f;
    float first = times[static_cast<std::size_t>(m_firstKey)];
    return first + (times[static_cast<std::size_t>(m_lastKey)] - first) * f;
}

void cMorphingAnimator::SetTime(float seconds)
{
    if (!HasCursor()) {
        return;
    }
    if (seconds > m_playback.length) {
        seconds =
            m_playback.loop && m_playback.length > 0.0f ? FloatMod(seconds, m_playback.length) : m_playback.length;
    }
    m_time = seconds;
    float keyTime = KeyTimeAt(seconds);
    const std::vector<float>& times = m_model.m_morph.times;
    // A seek may go backwards, so the search restarts at the first key, whereas Update walks on
    // from its current keys.
    m_nextKey = m_firstKey;
    while (m_nextKey < m_lastKey && keyTime > times[static_cast<std::size_t>(m_nextKey)]) {
        ++m_nextKey;
    }
    m_previousKey = std::max(m_nextKey - 1, m_firstKey);
    bool playing = m_playing;
    // Update returns early when stopped, so the flag is raised for this one call to show the new
    // pose, then put back.
    m_playing = true;
    Update(0.0f);
    m_playing = playing;
}

void cMorphingAnimator::Update(float dt)
{
    cVertexBuffer* copy = m_owner != nullptr ? m_owner->GetDynamicCopy() : nullptr;
    bool lost = copy != nullptr && copy->IsContentsLost();
    if (!HasCursor() || (!m_playing && !lost)) {
        return;
    }
    // A reset while stopped rewrites the vertices once; the clock stays where it is.
    if (m_playing) {
        m_time += dt;
        if (m_time > m_playback.length) {
            m_playing = m_playback.loop;
            m_time =
                m_playback.loop && m_playback.length > 0.0f ? FloatMod(m_time, m_playback.length) : m_playback.length;
            // The clock has jumped, so the walk below starts over; for a clip that just ended it
            // runs up to the last key.
            m_previousKey = m_nextKey = m_firstKey;
        }
    }
    float keyTime = KeyTimeAt(m_time);
    const std::vector<float>& times = m_model.m_morph.times;
    while (m_nextKey < m_lastKey && keyTime > times[static_cast<std::size_t>(m_nextKey)]) {
        m_previousKey = m_nextKey;
        ++m_nextKey;
    }
    float previous = times[static_cast<std::size_t>(m_previousKey)];
    float next = times[static_cast<std::size_t>(m_nextKey)];
    // Share of the next key: between keys at 10 and 20, key time 12 gives 1 - 8 / 10 = 0.2. Equal
    // keys or times give 0, which avoids a division by zero.
    float factor = m_previousKey == m_nextKey || next == previous ? 0.0f : 1.0f - (next - keyTime) / (next - previous);
    Blend(factor);
    Upload();
}

void cMorphingAnimator::Blend(float factor)
{
    auto previousKey = static_cast<std::size_t>(m_previousKey);
    auto nextKey = static_cast<std::size_t>(m_nextKey);
    for (const sStreamTarget& target : m_targets) {
        const std::vector<cVector3d>& from = target.stream->frames[previousKey];
        const std::vector<cVector3d>& to = target.stream->frames[nextKey];
        std::size_t floats = target.write == eWrite::Float3 ? 3 : 2;
        for (std::uint32_t k = 0; k < m_vertexCount; ++k) {
            cVector3d value = from[k] + (to[k] - from[k]) * factor;
            const float xyz[3] = {value.x, value.y, value.z};
            std::memcpy(m_vertices.data() + std::size_t{k} * m_stride + target.offset, xyz, floats * sizeof(float));
        }
    }
}

void cMorphingAnimator::Upload()
{
    cVertexBuffer* copy = m_owner != nullptr ? m_owner->GetDynamicCopy() : nullptr;
    if (copy == nullptr) {
        return;
    }
    // After a reset the copy holds nothing: filling it anew also clears its lost flag.
    if (copy->IsContentsLost()) {
        copy->SetData(m_vertices.data(), m_vertexCount);
    } else {
        copy->Update(m_vertices.data(), m_vertexCount);
    }
}

void cMorphingAnimator::SetClipLoop(const std::string& name, bool loop)
{
    cAnimator::SetClipLoop(name, loop);
    if (name == m_clip) {
        SetLooping(loop);
    }
}

void cMorphingAnimator::Resume()
{
    if (HasCursor()) {
        m_playing = true;
    }
}

// The clone shares the model but not the playback: it has no key range until its own Play.
cAnimator* cMorphingAnimator::Clone(cModelControllerBase* owner) const
{
    return new cMorphingAnimator(owner, m_model);
}
