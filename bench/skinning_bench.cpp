// Processor skinning of a 5,000-vertex model with 40 bones, each vertex following two neighbouring bones.
//
// BM_AnimatorFrame: one animator step per iteration: fades, sampling, the bone matrices and skinning into the
// instance's dynamic vertex copy (the CPU copy; no GL device is needed).
// BM_AnimatorSkinning: the skinning part alone, through the animator's influence lists.
// BM_ReferenceSkinning: a plain loop doing the same skinning over flat arrays.
// Run: build-release/bench/skinning_bench

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/model_instance.h"
#include "engine/graphics/skeletal_animator.h"
#include "tools/model_writer/model_file_writer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kVertices = 5000;
constexpr int kBones = 40;

// A strip of 40 bones along x with 5,000 vertices spread along it; vertex v follows bones b and b + 1 by
// its place between their joints. Every bone turns a little over the clip.
model_writer::sModelFile SkinnedModel()
{
    model_writer::sModelFile file = model_writer::SkinnedStrip(kBones);
    file.vertices.clear();
    for (sModelBone& bone : file.skeleton.bones) {
        bone.influences.clear();
    }
    for (int v = 0; v < kVertices; ++v) {
        float x = static_cast<float>(kBones - 1) * static_cast<float>(v) / kVertices;
        file.AddFloats({x, static_cast<float>(v % 2), 0});
        auto bone = static_cast<std::size_t>(x);
        float along = x - static_cast<float>(bone);
        file.skeleton.bones[bone].influences.push_back({static_cast<std::uint32_t>(v), 1.0f - along});
        file.skeleton.bones[bone + 1].influences.push_back({static_cast<std::uint32_t>(v), along});
    }
    file.indices = {0, 1, 2};
    file.materials[0].triangleCount = 1;
    file.boneTracks.clear();
    const float s = std::sin(0.05f);
    const float c = std::cos(0.05f);
    for (int b = 1; b < kBones; ++b) {
        file.boneTracks.push_back(
            sBoneTrack{"bone" + std::to_string(b), {}, {sQuaternion{}, sQuaternion{0, 0, s, c}}, {}});
    }
    return file;
}

struct sFixture
{
    sFixture()
    {
        cResourceManager::Instance();
        RegisterModelResource();
        path = (std::filesystem::temp_directory_path() / "qd7_skinning_bench.model").string();
        {
            cFileStream out(path, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
            model_writer::WriteModelFile(out, SkinnedModel());
        }
        resource = cResourceManager::Instance().CreateResourceByExtension("model", "skinned", cResourceSource(path));
        resource->Register();
        instance = std::make_unique<cModelInstance>(cModelRef("skinned"));
        animator = dynamic_cast<cSkeletalAnimator*>(instance->GetAnimator());
        sAnimationRequest request;
        request.clip = "lift";
        animator->Play(0, request);
    }
    ~sFixture()
    {
        instance.reset();
        while (resource->GetRefCount() > 0) {
            resource->DecRef();
        }
        resource->Unregister();
        delete resource;
        std::filesystem::remove(path);
    }
    std::string path;
    cResource* resource = nullptr;
    std::unique_ptr<cModelInstance> instance;
    cSkeletalAnimator* animator = nullptr;
};

sFixture& Fixture()
{
    static sFixture fixture;
    return fixture;
}

void BM_AnimatorFrame(benchmark::State& state)
{
    sFixture& f = Fixture();
    for (auto _ : state) {
        f.animator->Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_AnimatorSkinning(benchmark::State& state)
{
    sFixture& f = Fixture();
    const cModel& model = *f.instance->GetModel();
    std::vector<std::uint8_t> target = model.m_vertices;
    std::uint32_t stride = model.m_vertexBuffer.GetStride();
    for (auto _ : state) {
        f.animator->SkinVertices(model.m_vertices.data(), target.data(), stride, kVertices);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// The same work written plainly: flat arrays of positions, two (bone, weight) pairs per vertex, and the
// point times matrix spelled out.
void BM_ReferenceSkinning(benchmark::State& state)
{
    sFixture& f = Fixture();
    const cModel& model = *f.instance->GetModel();
    const std::vector<cMatrix>& bones = f.animator->GetBoneMatrices();
    std::vector<float> positions(static_cast<std::size_t>(kVertices) * 3);
    std::vector<std::uint32_t> boneOf(static_cast<std::size_t>(kVertices) * 2);
    std::vector<float> weightOf(static_cast<std::size_t>(kVertices) * 2);
    std::vector<int> filled(kVertices, 0);
    std::memcpy(positions.data(), model.m_vertices.data(), positions.size() * sizeof(float));
    for (std::uint32_t b = 0; b < model.m_skeleton.bones.size(); ++b) {
        for (const sBoneInfluence& influence : model.m_skeleton.bones[b].influences) {
            std::size_t slot = std::size_t{influence.vertex} * 2 + static_cast<std::size_t>(filled[influence.vertex]++);
            boneOf[slot] = b;
            weightOf[slot] = influence.weight;
        }
    }
    std::vector<float> out(positions.size());
    for (auto _ : state) {
        for (std::size_t v = 0; v < kVertices; ++v) {
            const float x = positions[v * 3];
            const float y = positions[v * 3 + 1];
            const float z = positions[v * 3 + 2];
            float sx = 0;
            float sy = 0;
            float sz = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                const cMatrix& m = bones[boneOf[v * 2 + k]];
                const float w = weightOf[v * 2 + k];
                sx += w * (x * m._11 + y * m._21 + z * m._31 + m._41);
                sy += w * (x * m._12 + y * m._22 + z * m._32 + m._42);
                sz += w * (x * m._13 + y * m._23 + z * m._33 + m._43);
            }
            out[v * 3] = sx;
            out[v * 3 + 1] = sy;
            out[v * 3 + 2] = sz;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

BENCHMARK(BM_AnimatorFrame);
BENCHMARK(BM_AnimatorSkinning);
BENCHMARK(BM_ReferenceSkinning);

} // namespace
