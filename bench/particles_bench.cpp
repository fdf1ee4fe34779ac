// 10,000 live particles updated and drawn each frame: an emitter set (closed-form motion of every particle
// from the emitter's state plus a per-particle colour track, billboards, depth sort, one locked copy and one
// draw) and a particle system (stepped motion, fades, colour keys, sort, copy, draw), against a plain
// reference that does the emitter's arithmetic over a flat array with the same copy and draw.
//
// The device is not created, so the GPU layer returns from the draw before any GL call: the figures are the
// CPU time of one frame; the program prints the emitter's ratio to the reference at the end.
// Run: build-release/bench/particles_bench --benchmark_repetitions=5

#include "bench/bench_ratio.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"
#include "engine/particles/particle_quads.h"
#include "engine/particles/particle_system.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kParticles = 10000;
constexpr float kFrame = 1.0F / 60.0F;

void Services()
{
    cConfig::Instance();
    cResourceManager::Instance();
    cGraphics::Instance();
    SeedRandomWith(1);
}

void PutTrack(cStream& out, int kind, int variant, const std::vector<std::vector<float>>& keys)
{
    out.WriteI32(kind);
    out.WriteI32(variant);
    out.WriteU8(0);
    out.WriteU32(static_cast<std::uint32_t>(keys.size()));
    for (const auto& key : keys) {
        for (float f : key) {
            out.WriteF32(f);
        }
    }
}

// One set: a burst of 10,000 at the first frame from a box, a long life, drift and gravity, and a colour over
// life.
std::vector<std::uint8_t> BenchEmitter()
{
    cMemoryStream out;
    out.WriteU32(1);
    out.WriteU32(5);
    PutTrack(out, 9, 3, {{0.001F, static_cast<float>(kParticles)}});
    PutTrack(out, 10, 0, {{0.0F, 1000.0F}, {1000.0F, 1000.0F}});
    PutTrack(out, 1, 0, {{0.0F, 3.0F, 20.0F, 0.0F}});
    PutTrack(out, 2, 0, {{0.0F, 0.0F, -1.0F, 0.0F}});
    PutTrack(out, 20, 0, {{0.0F, 50.0F, 50.0F, 50.0F}}); // emitted anywhere in a box of side 100
    out.WriteU32(1);
    PutTrack(out, 8, 6, {{0.0F, 1, 1, 1, 1}, {1.0F, 0, 1, 0.5F, 0.2F}});
    WriteString(out, "");
    WriteString(out, "bench");
    out.WriteU8(0);
    return out.Detach();
}

// The emitter's set after its burst, with every particle alive; null (and the benchmark skipped) otherwise.
std::unique_ptr<cEmitterSet> BurstSet(benchmark::State& state, cEmitterData& data)
{
    cMemoryStream in(BenchEmitter());
    if (!data.Read(in)) {
        state.SkipWithError("emitter refused");
        return nullptr;
    }
    auto set = std::make_unique<cEmitterSet>(&data);
    set->Play();
    set->Update(kFrame, sColor{1, 1, 1, 1});
    set->Update(kFrame, sColor{1, 1, 1, 1});
    if (set->particleCount != kParticles) {
        state.SkipWithError("not 10,000 particles");
        return nullptr;
    }
    return set;
}

void BM_EmitterSet(benchmark::State& state)
{
    Services();
    cEmitterData data;
    std::unique_ptr<cEmitterSet> set = BurstSet(state, data);
    if (!set) {
        return;
    }
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        set->Update(kFrame, sColor{1, 1, 1, 1});
        set->Draw();
    }
    meter.Record(state, "BM_EmitterSet");
    state.counters["particles"] = static_cast<double>(set->particleCount);
}
BENCHMARK(BM_EmitterSet)->Unit(benchmark::kMicrosecond);

void BM_ParticleSystem(benchmark::State& state)
{
    Services();
    sParticleSystemDef d;
    d.count = kParticles;
    d.period = 1000.0F;
    d.windowLength = 1000.0F;
    d.lifetimeBase = 1000.0F;
    d.speedBase = 1.0F;
    d.sizeBase = 10.0F;
    d.spinBase = 1;
    d.spinFactor = 1.0F;
    d.polarSpread = 1.0F;
    d.azimuthSpread = 3.0F;
    d.acceleration[1] = -0.1F;
    d.fadeIn = 0.5F;
    d.colorKeys = {{0.0F, 1, 1, 1, 1}, {0.5F, 1, 0.5F, 0.2F, 1}, {1.0F, 0, 0, 0, 0}};
    d.animations = {{"run", 2000.0F, true}};
    cParticleSystem system(&d);
    system.Play("run");
    system.timeSinceEmission = d.period; // the burst comes in the first update
    system.Update(kFrame);
    if (system.GetParticles().size() != static_cast<std::size_t>(kParticles)) {
        state.SkipWithError("not 10,000 particles");
        return;
    }
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        system.Update(kFrame);
        system.Draw();
    }
    meter.Record(state, "BM_ParticleSystem");
}
BENCHMARK(BM_ParticleSystem)->Unit(benchmark::kMicrosecond);

// The reference: the emitter's closed-form motion, colour, billboard and sort over a flat array, then the
// same buffer copy and draw. Its particles start where the emitter's did, so the sort sees the same keys, and
// its order is kept from frame to frame as the emitter's is.
struct sPlainParticle
{
    cVector3d spawn;
    float age = 0.0F;
    float lifetime = 1000.0F;
    float depth = 0.0F;
    sParticleQuad quad = MakeParticleQuad();
};

void BM_PlainReference(benchmark::State& state)
{
    Services();
    cEmitterData data;
    std::unique_ptr<cEmitterSet> set = BurstSet(state, data);
    if (!set) {
        return;
    }
    std::vector<sPlainParticle> particles;
    for (const auto& p : set->instances[0]->particles) {
        sPlainParticle plain;
        plain.spawn = p->spawnPoint;
        plain.age = p->age;
        particles.push_back(plain);
    }
    set.reset();
    std::vector<std::uint32_t> order(particles.size());
    std::iota(order.begin(), order.end(), 0U);
    cVertexBuffer buffer(kParticleVertexFormat, nullptr, 0);
    buffer.SetDynamic(true);
    const cVector3d velocity(3, 20, 0);
    const cVector3d acceleration(0, -1, 0);
    const bench_ratio::cMeter meter;
    for (auto _ : state) {
        const sBillboardCorners corners = CurrentBillboardCorners();
        for (auto& p : particles) {
            p.age += kFrame;
            const float x = p.age / p.lifetime;
            const float g = 1.0F - 0.5F * x;
            const std::uint32_t diffuse = PackColor(1.0F - x, 1.0F, g, 1.0F - 0.8F * x);
            const cVector3d at = velocity * p.age + acceleration * (p.age * p.age / 2.0F) + p.spawn;
            p.depth = corners.forward.Dot(at - corners.fourth);
            PlaceQuad(p.quad, at, 50.0F, 0.0F, corners, diffuse);
        }
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return particles[a].depth < particles[b].depth; });
        DrawParticleQuads(buffer, kParticles, [&](std::uint8_t* bytes, std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i) {
                WriteQuad(bytes, particles[order[i]].quad);
            }
        });
        benchmark::DoNotOptimize(buffer.GetCount());
    }
    meter.Record(state, "BM_PlainReference");
}
BENCHMARK(BM_PlainReference)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench_ratio::Main(argc, argv, {{"BM_EmitterSet", "BM_PlainReference"}});
}
