// 2,000 textured, alpha-blended 128 x 128 quads per frame into a 1024 x 768 render target, each quad its own
// vertex buffer drawn through the quad index buffer, as scene objects draw.
//
// BM_LayerOnly (runs first): the same calls before the device exists, so the GPU layer returns before any
// GL call: the CPU time of our device object, buffers and state handling per frame.
// BM_Frame: whole frames on the GL driver (llvmpipe when headless); reading the target back at the end waits
// for the frame, so the Time column is the frame time and the CPU column the main thread's share.
// Run: SDL_VIDEODRIVER=offscreen build-release/bench/graphics_quads_bench

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kQuads = 2000;
constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;

struct sVertex
{
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};

struct sScene
{
    std::unique_ptr<cTexture> picture;
    std::unique_ptr<cTexture> target;
    std::vector<std::unique_ptr<cVertexBuffer>> quads;
};

sScene MakeScene()
{
    sScene scene;
    scene.picture = std::make_unique<cTexture>(128, 128, kTextureFormatA8R8G8B8, kPoolManaged, false);
    std::uint8_t* bytes = scene.picture->GetTexture()->Lock();
    for (int i = 0; i < 128 * 128; ++i) {
        std::uint32_t argb = static_cast<std::uint32_t>((i * 7) & 0xFF) << 24 | 0x00FF8040U;
        std::memcpy(bytes + i * 4, &argb, 4);
    }
    scene.picture->GetTexture()->Unlock();
    scene.target = std::make_unique<cTexture>(kTargetWidth, kTargetHeight, kTextureFormatA8R8G8B8, kPoolDefault, true);
    for (int q = 0; q < kQuads; ++q) {
        float x = static_cast<float>((q * 37) % (kTargetWidth - 128));
        float y = static_cast<float>((q * 53) % (kTargetHeight - 128));
        const sVertex v[4] = {{x, y, 0.5F, 0xFFFFFFFF, 0, 0},
                              {x + 128, y, 0.5F, 0xFFFFFFFF, 1, 0},
                              {x + 128, y + 128, 0.5F, 0xFFFFFFFF, 1, 1},
                              {x, y + 128, 0.5F, 0xFFFFFFFF, 0, 1}};
        auto buffer = std::make_unique<cVertexBuffer>(kFvfPosition | kFvfDiffuse | FvfTexCoords(1), nullptr, 0);
        buffer->SetData(v, 4);
        scene.quads.push_back(std::move(buffer));
    }
    return scene;
}

void DrawFrame(cGraphics& graphics, sScene& scene)
{
    graphics.BeginFrame();
    graphics.SetRenderTarget(scene.target.get());
    graphics.ClearScreen(0xFF000000);
    graphics.GetQuadIndexBuffer().Bind();
    for (auto& quad : scene.quads) {
        scene.picture->Bind(0);
        quad->Bind();
        graphics.DrawIndexedTriangles(4, 2);
    }
    graphics.SetRenderTarget(nullptr);
}

void UseScreenProjection(cGraphics& graphics)
{
    cMatrix projection;
    projection._11 = 2.0F / kTargetWidth;
    projection._22 = -2.0F / kTargetHeight;
    projection._41 = -1.0F;
    projection._42 = 1.0F;
    g_transforms.projection = projection;
    g_transforms.viewProjection = projection;
    platform::gpu::State().projection = ToGpuMatrix(projection);
    graphics.SetWorldMatrix(cMatrix());
    graphics.EnableLighting(false);
}

void BM_LayerOnly(benchmark::State& state)
{
    // Without a device the GPU layer's draws return at once; only our side of each call is timed.
    cConfig::Instance();
    cResourceManager::Instance();
    cGraphics& graphics = cGraphics::Instance();
    if (graphics.IsDeviceCreated()) {
        state.SkipWithError("the device exists already; run this one first");
        return;
    }
    sScene scene = MakeScene();
    for (auto _ : state) {
        DrawFrame(graphics, scene);
        graphics.EndFrame();
    }
}
BENCHMARK(BM_LayerOnly)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state)
{
    cConfig::Instance();
    cResourceManager::Instance();
    std::string error;
    if (!platform::window::Exists() && !platform::window::Create("graphics bench", error)) {
        state.SkipWithError("no window");
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    sVideoMode mode;
    mode.windowed = false; // a headless display lists no mode, so the size stays
    if (!graphics.IsDeviceCreated() && (!platform::window::HasGLContext() || !graphics.CreateDevice(mode))) {
        state.SkipWithError("no GL device");
        return;
    }
    UseScreenProjection(graphics);
    sScene scene = MakeScene();
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        DrawFrame(graphics, scene);
        scene.target->SetAsRenderTarget();
        platform::gpu::ReadPixels(pixels, width, height);
        graphics.SetRenderTarget(nullptr);
        graphics.EndFrame();
    }
    scene = sScene{};
    graphics.ReleaseDevice(); // while the GPU layer's statics are still there
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
