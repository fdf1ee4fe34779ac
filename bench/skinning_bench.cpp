// Processor skinning of a 5,000-vertex model with 40 bones, each vertex following two neighbouring bones.
//
// BM_AnimatorFrame: one animator step per iteration: fades, sampling, the bone matrices and skinning into the
// instance's dynamic vertex copy (the CPU copy; no GL device is needed).
// BM_AnimatorSkinning: the skinning part alone, through the animator's influence lists.
// BM_ReferenceSkinning: a plain loop doing the same skinning: per vertex its own list of (bone, weight) pairs
// of any length, read from the model's vertex bytes and written into a copy at the vertex stride. Before
// timing, its output is checked against the animator's.
// At the end the program prints both ratios to the reference.
// Run: build-release/bench/skinning_bench --benchmark_repetitions=5

#include "bench/bench_ratio.h"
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
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        f.animator->Update(1.0f / 60.0f);
    }
    meter.Record(state, "BM_AnimatorFrame");
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_AnimatorSkinning(benchmark::State& state)
{
    sFixture& f = Fixture();
    const cModel& model = *f.instance->GetModel();
    std::vector<std::uint8_t> target = model.m_vertices;
    std::uint32_t stride = model.m_vertexBuffer.GetStride();
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        f.animator->SkinVertices(model.m_vertices.data(), target.data(), stride, kVertices);
        benchmark::DoNotOptimize(target.data());
    }
    meter.Record(state, "BM_AnimatorSkinning");
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// The influences of every vertex in one flat list, vertex after vertex, in bone order.
struct sPlainInfluences
{
    std::vector<std::uint32_t> start; // vertex v's pairs are start[v] .. start[v + 1] - 1
    std::vector<std::uint32_t> bone;
    std::vector<float> weight;
};

sPlainInfluences Flatten(const cModel& model, std::size_t vertices)
{
    std::vector<std::vector<std::pair<std::uint32_t, float>>> perVertex(vertices);
    for (std::uint32_t b = 0; b < model.m_skeleton.bones.size(); ++b) {
        for (const sBoneInfluence& influence : model.m_skeleton.bones[b].influences) {
            if (influence.vertex < vertices) {
                perVertex[influence.vertex].emplace_back(b, influence.weight);
            }
        }
    }
    sPlainInfluences flat;
    flat.start.push_back(0);
    for (const auto& list : perVertex) {
        for (auto [b, w] : list) {
            flat.bone.push_back(b);
            flat.weight.push_back(w);
        }
        flat.start.push_back(static_cast<std::uint32_t>(flat.bone.size()));
    }
    return flat;
}

// The point times each matrix, weighted and summed; a vertex without influences keeps its bytes.
void PlainSkin(const sPlainInfluences& flat, const std::vector<cMatrix>& bones, const std::uint8_t* source,
               std::uint8_t* target, std::size_t stride, std::size_t vertices)
{
    for (std::size_t v = 0; v < vertices; ++v) {
        const std::uint32_t begin = flat.start[v];
        const std::uint32_t end = flat.start[v + 1];
        if (begin == end) {
            continue;
        }
        float p[3];
        std::memcpy(p, source + v * stride, sizeof(p));
        float sx = 0;
        float sy = 0;
        float sz = 0;
        for (std::uint32_t k = begin; k < end; ++k) {
            const cMatrix& m = bones[flat.bone[k]];
            const float w = flat.weight[k];
            sx += w * (p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41);
            sy += w * (p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42);
            sz += w * (p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43);
        }
        const float out[3] = {sx, sy, sz};
        std::memcpy(target + v * stride, out, sizeof(out));
    }
}

void BM_ReferenceSkinning(benchmark::State& state)
{
    sFixture& f = Fixture();
    const cModel& model = *f.instance->GetModel();
    const std::vector<cMatrix>& bones = f.animator->GetBoneMatrices();
    const std::size_t stride = model.m_vertexBuffer.GetStride();
    const sPlainInfluences flat = Flatten(model, kVertices);
    std::vector<std::uint8_t> target = model.m_vertices;
    std::vector<std::uint8_t> engine = model.m_vertices;
    PlainSkin(flat, bones, model.m_vertices.data(), target.data(), stride, kVertices);
    f.animator->SkinVertices(model.m_vertices.data(), engine.data(), static_cast<std::uint32_t>(stride), kVertices);
    if (target != engine) {
        state.SkipWithError("the reference's vertices differ from the animator's");
        return;
    }
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        PlainSkin(flat, bones, model.m_vertices.data(), target.data(), stride, kVertices);
        benchmark::DoNotOptimize(target.data());
    }
    meter.Record(state, "BM_ReferenceSkinning");
    state.SetItemsProcessed(state.iterations() * kVertices);
}

BENCHMARK(BM_AnimatorFrame);
BENCHMARK(BM_AnimatorSkinning);
BENCHMARK(BM_ReferenceSkinning);

} // namespace

int main(int argc, char** argv)
{
    return bench_ratio::Main(
        argc, argv, {{"BM_AnimatorFrame", "BM_ReferenceSkinning"}, {"BM_AnimatorSkinning", "BM_ReferenceSkinning"}});
}
