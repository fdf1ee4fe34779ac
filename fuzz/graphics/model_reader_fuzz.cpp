// Reads arbitrary bytes as a model file. A model the reader takes must have its indices and material
// ranges inside its data, and its animators must play every clip without reading out of bounds.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/model.h"
#include "engine/graphics/morphing_animator.h"
#include "engine/graphics/skeletal_animator.h"
#include "engine/graphics/texture_animator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

template <class Clips>
void PlayAll(cAnimator& animator, const Clips& clips)
{
    for (const auto& [name, clip] : clips) {
        sAnimationRequest request;
        request.clip = name;
        animator.Play(0, request);
        animator.Update(0.25f);
        animator.SetTime(0.6f);
        animator.Update(2.0f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    cModel model;
    if (!model.Load(stream)) {
        return 0;
    }
    std::uint32_t vertices = model.GetVertexCount();
    for (std::uint16_t index : model.m_indices) {
        if (index >= vertices) {
            std::abort();
        }
    }
    for (const sModelMaterial& material : model.m_materials) {
        if (material.startIndex + std::uint64_t{material.triangleCount} * 3 > model.m_indices.size()) {
            std::abort();
        }
    }
    cMorphingAnimator morph(nullptr, model);
    PlayAll(morph, model.m_morph.clips);
    cTextureAnimator texture(nullptr, model.m_textureAnimation);
    PlayAll(texture, model.m_textureAnimation.clips);
    cSkeletalAnimator skeletal(nullptr);
    skeletal.Bind(model.m_skeleton, model.m_skeletalClips, model.m_skeletalKeys);
    PlayAll(skeletal, model.m_skeletalClips);
    return 0;
}
