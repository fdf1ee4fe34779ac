#pragma once
// Animates a skeleton: clip sets fade in and out and their poses blend by weight into one matrix per bone.
// The matrices reach the vertices on the processor, in the instance's dynamic vertex copy; drawing through
// an effect takes them as the bone array instead (GetBoneMatrices).

#include "engine/graphics/animator.h"
#include "engine/graphics/model.h"
#include "engine/graphics/shader_effect.h"
#include "engine/graphics/skeletal_animation_set.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A node of the animator's copy of the tree, flattened with each node before its children, plus the sums
// the active sets add into every frame.
struct sSkeletalRuntimeNode
{
    const sModelNode* source = nullptr;
    int parent = -1;
    cVector3d scaleSum;
    float scaleWeight = 0.0f;
    sQuaternion rotationSum{0, 0, 0, 0};
    float rotationWeight = 0.0f;
    cVector3d translationSum;
    float translationWeight = 0.0f;
    cMatrix world;
    bool changed = false;
};

class cSkeletalAnimator : public cAnimator
{
public:
    explicit cSkeletalAnimator(cModelControllerBase* owner);
    ~cSkeletalAnimator() override;

    void Bind(const sSkeleton& skeleton, const std::map<std::string, sSkeletalClip>& clips, const sSkeletalKeys& keys);

    // The device offers no vertex blending, so without an effect the vertices are skinned on the processor.
    bool NeedsVertexCopy() const override { return true; }
    bool IsLooping() const override { return true; }
    bool IsPlaying(AnimationClipKey key) const override;
    float GetTime(AnimationClipKey key) const override;
    const cMatrix* GetBoneMatrix(const std::string& name) const override;
    void SetTime(float /*seconds*/) override {}
    void Update(float dt) override;
    void Play(int unused, const sAnimationRequest& request) override;
    void Resume() override {}
    void Stop(AnimationClipKey key) override;
    // With an effect: the first one bound sends drawing back to the model's own buffer (the effect skins on
    // the GPU), and every call hands the bone matrices to its g_Bones. Without one nothing is needed: the
    // device has no blend matrices.
    void ApplyToEffect(cShaderEffect* effect) override;
    cAnimator* Clone(cModelControllerBase* owner) const override;

    const std::vector<cMatrix>& GetBoneMatrices() const { return m_boneMatrices; }
    const std::vector<sSkeletalRuntimeNode>& GetNodes() const { return m_nodes; }
    // Index of the first node of that name, depth first; -1 when none.
    int FindNode(const std::string& name) const;
    // Transforms the positions of every influenced vertex into the buffer (stride apart); source holds the
    // model's vertices at the same stride.
    void SkinVertices(const std::uint8_t* source, std::uint8_t* target, std::uint32_t stride,
                      std::uint32_t vertexCount) const;

private:
    void FlattenNodes(const std::vector<sModelNode>& roots);
    void WalkNodes();
    void BuildInfluences(std::uint32_t vertexCount);
    void SkinOwner();

    cShaderEffect* m_boundEffect = nullptr;
    cShaderParameter m_bones;
    const sSkeleton* m_skeleton = nullptr;
    const std::map<std::string, sSkeletalClip>* m_clipMap = nullptr;
    const sSkeletalKeys* m_keys = nullptr;
    std::vector<sSkeletalRuntimeNode> m_nodes;
    std::vector<cMatrix> m_boneMatrices;
    std::vector<int> m_boneSources; // per bone, the node driving it or -1
    // Per vertex, its influences: entries m_influenceStart[v] .. m_influenceStart[v + 1] - 1.
    std::vector<std::uint32_t> m_influenceStart;
    struct sInfluence
    {
        float weight;
        std::uint32_t bone;
    };
    std::vector<sInfluence> m_influences;
    std::map<std::string, std::unique_ptr<cSkeletalAnimationSet>> m_sets;
    std::vector<cSkeletalAnimationSet*> m_active;
};
