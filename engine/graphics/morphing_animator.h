#pragma once
// Blends whole vertex streams between key frames and writes the result into the instance's dynamic vertex
// copy.

#include "engine/graphics/animator.h"
#include "engine/graphics/model.h"

#include <vector>

class cMorphingAnimator : public cAnimator
{
public:
    cMorphingAnimator(cModelControllerBase* owner, const cModel& model);

    bool NeedsVertexCopy() const override { return true; }
    const std::uint8_t* GetVertexData() const override { return m_vertices.data(); }
    bool IsLooping() const override { return m_playback.loop; }
    void SetTime(float seconds) override;
    // Runs while playing, and once without moving the time when the vertex copy lost its contents.
    void Update(float dt) override;
    void Play(int unused, const sAnimationRequest& request) override;
    void SetClipLoop(const std::string& name, bool loop) override;
    void SetLooping(bool loop) override { m_playback.loop = loop; }
    void Resume() override;
    void Stop(AnimationClipKey /*key*/) override { m_playing = false; }
    void ApplyToEffect(cShaderEffect* /*effect*/) override {}
    cAnimator* Clone(cModelControllerBase* owner) const override;

private:
    enum class eWrite
    {
        None, // diffuse colour: the blend writes three- and two-float parts only
        Float3,
        Float2,
    };
    // A stream the animator writes: checked at construction against the vertex and key counts.
    struct sStreamTarget
    {
        const sMorphStream* stream = nullptr;
        std::uint32_t offset = 0;
        eWrite write = eWrite::None;
    };

    bool HasCursor() const { return m_firstKey >= 0; }
    float KeyTimeAt(float time) const;
    void Blend(float factor);
    void Upload();

    const cModel& m_model;
    sClipPlayback m_playback{0.0f, 0.0f, 100.0f, false};
    // Key indices of the clip's first key, the keys around the current time and the clip's last key; -1
    // before a clip with keys was played. Stream frame k belongs to key k.
    int m_firstKey = -1;
    int m_previousKey = -1;
    int m_nextKey = -1;
    int m_lastKey = -1;
    std::vector<sStreamTarget> m_targets;
    std::vector<std::uint8_t> m_vertices;
    std::uint32_t m_stride = 0;
    std::uint32_t m_vertexCount = 0;
};
