// Textured, alpha-blended 128 x 128 quads per frame into a 1024 x 768 render target, each quad its own vertex
// buffer drawn through the quad index buffer, as scene objects draw; at 2,000 quads and at 300 (a real scene).
//
// BM_LayerOnly (runs first): the same calls before the device exists, so the GPU layer returns before any
// GL call: the CPU time of our device object, buffers and state handling per frame.
// BM_Frame: whole frames through the engine and its GPU layer on the GL driver (llvmpipe when headless);
// reading the target back at the end waits for the frame, so the Time column is the frame time and the CPU
// column the main thread's share.
// BM_PlainGL: the reference, the same frame written directly in GL 3.3 core: one buffer and one draw per quad
// into a target, blitted to the window, read back.
// BM_Alternating: both in turns of four frames, so that a change of the machine's load weighs on both alike.
// At the end the program prints frames per second and main-thread CPU per draw of both, and their ratios.
// Run: SDL_VIDEODRIVER=offscreen build-bench/bench/graphics_quads_bench

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the same set of blended quads through the engine and through hand-written GL, and compares
// frame rate and CPU time per draw. Both sides take their texels from PictureTexel and their
// positions from QuadCorners, so they have equal work. The benchmarks open the shared window or
// device as needed, draw one untimed frame where GL is used, then time the loop. Results gather in
// g_figures, which PrintRatios reads once all benchmarks have run. The engine and the raw GL code
// share one context, so the layer must be told to forget its GL state after the reference has
// drawn.
constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;

// One vertex is 24 bytes: position at 0, colour at 12, texture coordinates at 16. The engine's
// vertex format flags in MakeScene and the attribute pointers in sReference::Frame both describe
// this layout, so a change of order or type has to be made in all three places.
struct sVertex
{
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};

// Owns what the engine draws. BM_Frame and BM_Alternating let it go before their normal
// ReleaseDevice call, so its textures and buffers are freed while the device still exists.
struct sScene
{
    std::unique_ptr<cTexture> picture;
    std::unique_ptr<cTexture> target;
    std::vector<std::unique_ptr<cVertexBuffer>> quads;
};

// Alpha runs through a ramp in the top byte while the colour stays fixed: i = 37 gives 259 & 0xFF
// = 3, so the texel is 0x03FF8040. The varying alpha makes blending do real work.
std::uint32_t PictureTexel(int i)
{
    return static_cast<std::uint32_t>((i * 7) & 0xFF) << 24 | 0x00FF8040U;
}

// Spreads the quads in a fixed pattern that stays within the target: the remainders are below 896
// and 640, so a 128-pixel quad ends at most at 1023 and 767. Quad 30 lands at 1110 % 896 = 214 and
// 1590 % 640 = 310.
void QuadCorners(int q, float& x, float& y)
{
    x = static_cast<float>((q * 37) % (kTargetWidth - 128));
    y = static_cast<float>((q * 53) % (kTargetHeight - 128));
}

// Main-thread CPU time and wall time over a run of frames.
struct sMeter
{
    // Counts the calling thread alone. Work that the GL driver does on threads of its own shows in
    // the wall time but not here.
    static double ThreadSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    static double WallSeconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Both clocks are read when the meter is constructed, so it has to be made directly before the
    // work it measures.
    double cpu0 = ThreadSeconds();
    double wall0 = WallSeconds();
};

struct sFigures
{
    double fps = 0;
    double cpuPerDrawUs = 0;
};
// Record and BM_Alternating write here under different names, so the separate and the alternating
// figures don't replace each other.
std::map<std::string, std::map<int, sFigures>> g_figures; // by benchmark, then quad count

// Turns a finished loop into frames per second and microseconds of CPU per draw. With 300 frames
// of 2,000 quads in 3 s, using 1.2 s of CPU, that is 100 fps and 1.2 / 600,000 * 1e6 = 2 us. The
// library may call a benchmark several times while it looks for an iteration count; each call
// overwrites the entry, so the last one stays.
void Record(const char* name, int quads, const sMeter& meter, benchmark::IterationCount frames)
{
    double wall = sMeter::WallSeconds() - meter.wall0;
    double cpu = sMeter::ThreadSeconds() - meter.cpu0;
    // Nothing is stored for an empty run, which avoids a division by zero and makes PrintRatios
    // leave the row out.
    if (frames == 0 || wall <= 0) {
        return;
    }
    auto n = static_cast<double>(frames);
    g_figures[name][quads] = {n / wall, cpu / (n * quads) * 1e6};
}

sScene MakeScene(int quads)
{
    sScene scene;
    scene.picture = std::make_unique<cTexture>(128, 128, kTextureFormatA8R8G8B8, kPoolManaged, false);
    std::uint8_t* bytes = scene.picture->GetTexture()->Lock();
    for (int i = 0; i < 128 * 128; ++i) {
        std::uint32_t argb = PictureTexel(i);
        // The texels are written as one unbroken run, which relies on locked rows being exactly
        // 128 * 4 bytes apart.
        std::memcpy(bytes + i * 4, &argb, 4);
    }
    scene.picture->GetTexture()->Unlock();
    scene.target = std::make_unique<cTexture>(kTargetWidth, kTargetHeight, kTextureFormatA8R8G8B8, kPoolDefault, true);
    for (int q = 0; q < quads; ++q) {
        float x = 0;
        float y = 0;
        QuadCorners(q, x, y);
        // Corners go round from the top left, the order the index pattern 0, 1, 2, 0, 2, 3
        // expects. The white diffuse colour leaves the texel unchanged when the two are
        // multiplied.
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

// Leaves EndFrame to the caller, because LayerFrame has to read the target back before the frame
// ends.
void DrawFrame(cGraphics& graphics, sScene& scene)
{
    graphics.BeginFrame();
    graphics.SetRenderTarget(scene.target.get());
    graphics.ClearScreen(0xFF000000);
    graphics.GetQuadIndexBuffer().Bind();
    for (auto& quad : scene.quads) {
        // The picture is bound again for each quad although it never changes, so the cost of a
        // repeated bind is part of the figure per draw.
        scene.picture->Bind(0);
        quad->Bind();
        graphics.DrawIndexedTriangles(4, 2);
    }
    graphics.SetRenderTarget(nullptr);
}

// Maps target pixels to clip space with the y axis turned over: x = 0 and 1024 become -1 and 1, y
// = 0 and 768 become 1 and -1. Only four entries are set; the others come from the default
// cMatrix. The matrix goes both into the engine's transforms and into the GPU layer's state, so
// that the two agree.
void UseScreenProjection(cGraphics& graphics)
{
    cMatrix projection;
    projection._11 = 2.0F / kTargetWidth;
    projection._22 = -2.0F / kTargetHeight;
    projection._41 = -1.0F;
    projection._42 = 1.0F;
    g_transforms.projection = projection;
    g_transforms.viewProjection = projection;
    platform::gpu::EditState(platform::gpu::kStateTransforms).projection = ToGpuMatrix(projection);
    graphics.SetWorldMatrix(cMatrix());
    graphics.EnableLighting(false);
}

void BM_LayerOnly(benchmark::State& state)
{
    // Without a device the GPU layer's draws return at once; only our side of each call is timed.
    cConfig::Instance();
    cResourceManager::Instance();
    cGraphics& graphics = cGraphics::Instance();
    // Creating a device would turn the draws into real GL work and change what is measured, so the
    // benchmark refuses to run with one.
    if (graphics.IsDeviceCreated()) {
        state.SkipWithError("the device exists already; run this one first");
        return;
    }
    sScene scene = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DrawFrame(graphics, scene);
        graphics.EndFrame();
    }
}
// Benchmarks run in the order they are registered, so this line has to stay above the ones that
// create a device.
BENCHMARK(BM_LayerOnly)->Arg(2000)->Arg(300)->Unit(benchmark::kMicrosecond);

// Creates the window on first use and leaves it open for the benchmarks that follow. On false the
// state is already marked as skipped, and the caller must return without entering its timed loop.
bool OpenWindow(benchmark::State& state)
{
    std::string error;
    if (!platform::window::Exists() && !platform::window::Create("graphics bench", error)) {
        state.SkipWithError("no window");
        return false;
    }
    if (!platform::window::HasGLContext()) {
        state.SkipWithError("no GL context");
        return false;
    }
    return true;
}

// Brings up the services, then the window, then the device, and reuses a device that is there
// already. The projection is set on each call because the benchmarks release the device when they
// finish.
bool OpenDevice(benchmark::State& state, cGraphics& graphics)
{
    cConfig::Instance();
    cResourceManager::Instance();
    if (!OpenWindow(state)) {
        return false;
    }
    sVideoMode mode;
    mode.windowed = false; // a headless display lists no mode, so the size stays
    if (!graphics.IsDeviceCreated() && !graphics.CreateDevice(mode)) {
        state.SkipWithError("no GL device");
        return false;
    }
    // With pacing on, the frame rate would show the pacing and not the cost of the work.
    platform::gpu::SetFramePacing(false);
    UseScreenProjection(graphics);
    return true;
}

// One complete engine frame including the read-back. DrawFrame ends by leaving the target, so it
// is selected again for ReadPixels and left once more before EndFrame. The width and height that
// come back aren't needed.
void LayerFrame(cGraphics& graphics, sScene& scene, std::vector<std::uint32_t>& pixels)
{
    int width = 0;
    int height = 0;
    DrawFrame(graphics, scene);
    scene.target->SetAsRenderTarget();
    platform::gpu::ReadPixels(pixels, width, height);
    graphics.SetRenderTarget(nullptr);
    graphics.EndFrame();
}

void BM_Frame(benchmark::State& state)
{
    cGraphics& graphics = cGraphics::Instance();
    if (!OpenDevice(state, graphics)) {
        return;
    }
    int quads = static_cast<int>(state.range(0));
    sScene scene = MakeScene(quads);
    std::vector<std::uint32_t> pixels;
    LayerFrame(graphics, scene, pixels); // programs and uploads are made once, outside the timing
    // Started after the warm-up frame, so first-use costs stay out of the averages.
    sMeter meter;
    for (auto _ : state) {
        LayerFrame(graphics, scene, pixels);
    }
    Record("layer", quads, meter, state.iterations());
    // Assigning an empty scene frees its textures and buffers now; otherwise they would live until
    // the function returns, after the device is gone.
    scene = sScene{};
    graphics.ReleaseDevice(); // while the GPU layer's statics are still there
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time decides the iteration count and the fps counter, since the main thread's CPU time
// would leave out both waiting and the driver's own threads.
BENCHMARK(BM_Frame)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The reference frame in plain GL 3.3 core.
const char* const kReferenceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTex;
uniform mat4 uProj;
out vec4 vDiffuse;
out vec2 vTex;
void main()
{
    vDiffuse = aDiffuse;
    vTex = aTex;
    gl_Position = uProj * vec4(aPosition, 1.0);
}
)";
const char* const kReferenceFragment = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTex;
uniform sampler2D uTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTex, vTex) * vDiffuse;
}
)";

GLuint CompileReference(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The reference frame and the GL objects it needs. The constructor, Frame and the destructor all
// call GL directly, so the context has to be current for the object's whole life.
struct sReference
{
    GLuint program = 0;
    GLuint picture = 0;
    GLuint target = 0;
    GLuint depth = 0;
    GLuint fbo = 0;
    GLuint vao = 0;
    GLuint indices = 0;
    std::vector<GLuint> quads;

    explicit sReference(int count)
    {
        program = glCreateProgram();
        GLuint vs = CompileReference(GL_VERTEX_SHADER, kReferenceVertex);
        GLuint fs = CompileReference(GL_FRAGMENT_SHADER, kReferenceFragment);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them here and frees them when the
        // program is deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        glUseProgram(program);
        // Screen pixels to clip space, rows from the top, as the layer draws into targets.
        const float proj[16] = {2.0F / kTargetWidth, 0, 0, 0, 0, 2.0F / kTargetHeight, 0, 0, 0, 0, 2, 0, -1, -1, -1, 1};
        // The array is in column order, with the translation in its last four values. Here y = 0
        // maps to -1, the first row of the target, so glReadPixels returns the rows from the top
        // of the picture. Depth 0.5 becomes 2 * 0.5 - 1 = 0.
        glUniformMatrix4fv(glGetUniformLocation(program, "uProj"), 1, GL_FALSE, proj);
        glUniform1i(glGetUniformLocation(program, "uTex"), 0);

        std::vector<std::uint32_t> texels(128 * 128);
        for (int i = 0; i < 128 * 128; ++i) {
            texels[static_cast<std::size_t>(i)] = PictureTexel(i);
        }
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        // Only level 0 is uploaded; limiting the range to it keeps the texture complete without
        // mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL_BGRA with unsigned bytes matches a 0xAARRGGBB word as a little-endian machine stores
        // it: blue, green, red, alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());

        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetWidth, kTargetHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kTargetWidth, kTargetHeight);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);

        glGenVertexArrays(1, &vao);
        // The vertex array has to be bound first, because it records the index buffer binding and
        // the enabled attributes set below. Frame then gets them all back with a single bind.
        glBindVertexArray(vao);
        const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        quads.resize(static_cast<std::size_t>(count));
        glGenBuffers(count, quads.data());
        for (int q = 0; q < count; ++q) {
            float x = 0;
            float y = 0;
            QuadCorners(q, x, y);
            const sVertex v[4] = {{x, y, 0.5F, 0xFFFFFFFF, 0, 0},
                                  {x + 128, y, 0.5F, 0xFFFFFFFF, 1, 0},
                                  {x + 128, y + 128, 0.5F, 0xFFFFFFFF, 1, 1},
                                  {x, y + 128, 0.5F, 0xFFFFFFFF, 0, 1}};
            glBindBuffer(GL_ARRAY_BUFFER, quads[static_cast<std::size_t>(q)]);
            glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STATIC_DRAW);
        }
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
    }

    ~sReference()
    {
        glDeleteBuffers(static_cast<GLsizei>(quads.size()), quads.data());
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vao);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &target);
        glDeleteTextures(1, &picture);
        glDeleteProgram(program);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // A copy would delete the same GL names a second time in its destructor.
    sReference(const sReference&) = delete;
    sReference& operator=(const sReference&) = delete;

    // Sets all the state it names on each frame instead of once, because in BM_Alternating the
    // engine changes the same context between turns.
    void Frame(std::vector<std::uint32_t>& pixels)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kTargetWidth, kTargetHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // All quads lie at the same depth, so the test must let equal values pass; GL_LESS would
        // drop the parts that overlap earlier quads.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The layer's default state culls counter-clockwise triangles; these quads face the viewer either way.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // With y growing upwards in this projection, the corners 0, 1, 2 run counter-clockwise and
        // count as front faces. Turning the projection's y over would reverse them and cull all
        // the quads.
        glFrontFace(GL_CCW);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture);
        glBindVertexArray(vao);
        for (GLuint quad : quads) {
            glBindBuffer(GL_ARRAY_BUFFER, quad);
            // An attribute pointer takes the buffer bound at the moment of the call, so all three
            // have to be set again after each glBindBuffer.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(sVertex), nullptr);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(sVertex),
                                  reinterpret_cast<const void*>(offsetof(sVertex, diffuse)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(sVertex),
                                  reinterpret_cast<const void*>(offsetof(sVertex, u)));
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        int windowWidth = 0;
        int windowHeight = 0;
        platform::window::DrawableSize(windowWidth, windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The blit scales the target to the window's size, so the copy's cost depends on the
        // window as well.
        glBlitFramebuffer(0, 0, kTargetWidth, kTargetHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        platform::window::SwapGL();
        // The blit left the window as the draw framebuffer; this binds the target for drawing and
        // reading again.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        pixels.resize(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
        glReadPixels(0, 0, kTargetWidth, kTargetHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    }
};

void BM_PlainGL(benchmark::State& state)
{
    // No engine device is opened here, so the benchmark makes the context current itself.
    if (!OpenWindow(state) || !platform::window::MakeGLCurrent()) {
        return;
    }
    int quads = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> pixels;
    {
        sReference reference(quads);
        // An untimed first frame, as in BM_Frame, keeps first-use costs out of the meter.
        reference.Frame(pixels);
        sMeter meter;
        for (auto _ : state) {
            reference.Frame(pixels);
        }
        Record("plain GL", quads, meter, state.iterations());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainGL)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same quads drawn: as many pixels covered, within the quads' edges (the layer keeps the half-pixel offset
// of the original pipeline, the reference does not).
bool SamePicture(const std::vector<std::uint32_t>& layer, const std::vector<std::uint32_t>& reference)
{
    // Counts pixels that differ from the opaque black clear colour. Texels with alpha 0 leave that
    // colour in place, so they count as uncovered on both sides.
    auto covered = [](const std::vector<std::uint32_t>& pixels) {
        return static_cast<double>(
            std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t argb) { return argb != 0xFF000000U; }));
    };
    double a = covered(layer);
    double b = covered(reference);
    std::printf("pixels covered: layer %.0f, reference %.0f\n", a, b);
    // Two blank pictures would agree perfectly, so both counts must be above zero. The tolerance
    // is 1% of the layer's count: at 500,000 pixels the reference may differ by 5,000.
    return a > 0 && b > 0 && std::abs(a - b) <= 0.01 * a;
}

// The layer and the reference in turns of a few frames each, so that a machine whose load changes during the
// run weighs on both alike.
void BM_Alternating(benchmark::State& state)
{
    cGraphics& graphics = cGraphics::Instance();
    if (!OpenDevice(state, graphics)) {
        return;
    }
    // Frames per side and turn, so one benchmark iteration draws eight frames.
    constexpr int kTurn = 4;
    int quads = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> pixels;
    {
        sScene scene = MakeScene(quads);
        sReference reference(quads);
        reference.Frame(pixels);
        // A copy is needed because LayerFrame below reuses the pixels vector.
        const std::vector<std::uint32_t> referencePixels = pixels;
        // The reference's constructor and first frame made GL calls the layer did not see, so what
        // it remembers of the state no longer holds.
        platform::gpu::internal::ForgetGLState();
        LayerFrame(graphics, scene, pixels);
        // Equal work draws the same picture.
        if (!SamePicture(pixels, referencePixels)) {
            state.SkipWithError("the layer and the reference drew different pictures");
            graphics.ReleaseDevice();
            return;
        }
        // Index 0 is the layer and index 1 the plain GL side, as in the loop over side.
        std::array<double, 2> wall{};
        std::array<double, 2> cpu{};
        for (auto _ : state) {
            for (int side = 0; side < 2; ++side) {
                sMeter meter;
                for (int frame = 0; frame < kTurn; ++frame) {
                    if (side == 0) {
                        LayerFrame(graphics, scene, pixels);
                    } else {
                        reference.Frame(pixels);
                    }
                }
                // The turn is added up before ForgetGLState runs, so that call is charged to
                // neither side.
                wall[static_cast<std::size_t>(side)] += sMeter::WallSeconds() - meter.wall0;
                cpu[static_cast<std::size_t>(side)] += sMeter::ThreadSeconds() - meter.cpu0;
                // The reference changed GL state behind the layer's back.
                platform::gpu::internal::ForgetGLState();
            }
        }
        // This is the count for one side: 10 iterations give 40 layer frames and 40 reference
        // frames.
        double frames = static_cast<double>(state.iterations()) * kTurn;
        for (int side = 0; side < 2; ++side) {
            auto at = static_cast<std::size_t>(side);
            if (frames > 0 && wall[at] > 0) {
                g_figures[side == 0 ? "layer, alternating" : "plain GL, alternating"][quads] = {
                    frames / wall[at], cpu[at] / (frames * quads) * 1e6};
            }
        }
    }
    // The scene and the reference ended with the block above, so their GL objects are deleted
    // before the device goes.
    graphics.ReleaseDevice();
}
// The 6 seconds cover both sides, where each separate benchmark has 3 for one.
BENCHMARK(BM_Alternating)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

// Prints one row for each quad count that both sides have figures for. An fps ratio below 1 means
// the layer is slower, a CPU ratio above 1 that it costs more: 90 against 100 fps prints 0.90x, 3
// against 2 us prints 1.50x.
void PrintRatios(const char* title, const char* layerName, const char* plainName)
{
    // Indexing with a name that was not recorded creates an empty map, which the count checks
    // below then skip.
    auto& layer = g_figures[layerName];
    auto& plain = g_figures[plainName];
    std::printf("\n%s\n%-8s %12s %12s %10s %18s %18s %10s\n", title, "quads", "layer fps", "plain fps", "fps ratio",
                "layer us/draw", "plain us/draw", "cpu ratio");
    // These counts must match the Arg values of the registrations, or rows go missing without a
    // message.
    for (int quads : {2000, 300}) {
        if (layer.count(quads) == 0 || plain.count(quads) == 0) {
            continue;
        }
        const sFigures& a = layer[quads];
        const sFigures& b = plain[quads];
        std::printf("%-8d %12.1f %12.1f %9.2fx %18.2f %18.2f %9.2fx\n", quads, a.fps, b.fps, a.fps / b.fps,
                    a.cpuPerDrawUs, b.cpuPerDrawUs, a.cpuPerDrawUs / b.cpuPerDrawUs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The names must match the keys used by Record and BM_Alternating exactly.
    PrintRatios("Separate runs", "layer", "plain GL");
    PrintRatios("In turns of four frames", "layer, alternating", "plain GL, alternating");
    return 0;
}
