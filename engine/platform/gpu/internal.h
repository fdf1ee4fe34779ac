#pragma once
// Shared between the GPU layer's own files, and test hooks; not for the engine.

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/objects.h"
#include "engine/platform/gpu/types.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {

// Layer use: queues a GL object for deletion on the main thread (any thread).
enum class eGLKind
{
    Texture,
    Buffer,
    Renderbuffer,
    Program,
};
void QueueDelete(eGLKind kind, unsigned name);
void CountTextureMemory(std::int64_t delta);
bool UseCompressedUpload();
// Tests: decode DXT on the CPU even when GL offers S3TC.
void AllowCompressedUpload(bool allow);
// Tests: draw with the general fixed-function shader instead of the variants specialised per state.
void AllowShaderVariants(bool allow);

} // namespace platform::gpu

namespace platform::gpu::internal {

// Counts device creations; a GL name made under an older one is gone with its context.
unsigned Generation();
// Clears a render-target texture to one ARGB colour (main thread).
void ClearTexture(unsigned name, std::uint32_t argb);

// What GL holds, so that each call is made only when it changes something. Main thread only.
// Invalidate forgets everything (after a context change); the next setter of each state calls GL.
class cGLCache
{
public:
    enum eCap : std::uint8_t
    {
        kDepthTest,
        kBlend,
        kCull,
        kScissor,
        kClip0, // .. kClip0 + 3
        kCapCount = kClip0 + kClipPlaneCount,
    };

    void Invalidate();
    void Enable(eCap cap, bool on);
    void UseProgram(unsigned program);
    void BindFramebuffer(unsigned framebuffer); // draw and read
    void BindDrawFramebuffer(unsigned framebuffer);
    void BindReadFramebuffer(unsigned framebuffer);
    void Viewport(int x, int y, int width, int height);
    void DepthRange(float minZ, float maxZ);
    void Scissor(int x, int y, int width, int height);
    void DepthFunc(unsigned func);
    void DepthMask(bool write);
    void ColorMaskAll();
    void StencilMaskAll();
    void CullFace(unsigned face);
    void BlendFunc(unsigned src, unsigned dest, unsigned srcAlpha, unsigned destAlpha);
    void BlendEquation(unsigned color, unsigned alpha);
    void ClearColor(std::uint32_t argb);
    void ClearDepth(float depth);
    void ClearStencil(int stencil);
    // Texture unit kStageCount is the layer's own, for uploads.
    void BindTexture(int unit, unsigned name);
    // Binds and leaves the unit active, for calls on the bound texture.
    void SelectTexture(int unit, unsigned name);
    void BindSampler(int unit, unsigned name);
    void BindVertexArray(unsigned name);
    void BindArrayBuffer(unsigned name);
    void BindElementBuffer(unsigned name);
    // After a name was deleted: it may come back for another object.
    void ForgetTexture(unsigned name);
    void ForgetBuffer(unsigned name);
    unsigned BoundArrayBuffer() const { return m_arrayBuffer; }

private:
    void ActiveTexture(int unit);

    static constexpr unsigned kUnknown = 0xFFFFFFFFU;
    std::array<std::int8_t, kCapCount> m_caps{};
    unsigned m_program = kUnknown;
    unsigned m_drawFramebuffer = kUnknown;
    unsigned m_readFramebuffer = kUnknown;
    std::array<int, 4> m_viewport{};
    std::array<float, 2> m_depthRange{};
    std::array<int, 4> m_scissor{};
    unsigned m_depthFunc = kUnknown;
    std::int8_t m_depthMask = -1;
    std::int8_t m_colorMask = -1;
    std::int8_t m_stencilMask = -1;
    unsigned m_cullFace = kUnknown;
    std::array<unsigned, 4> m_blendFunc{};
    std::array<unsigned, 2> m_blendEquation{};
    std::uint32_t m_clearColor = 0;
    bool m_clearColorKnown = false;
    float m_clearDepth = -1;
    int m_clearStencil = -1;
    unsigned m_activeUnit = kUnknown;
    std::array<unsigned, kStageCount + 1> m_textures{};
    std::array<unsigned, kStageCount> m_samplers{};
    unsigned m_vertexArray = kUnknown;
    unsigned m_arrayBuffer = kUnknown;
    unsigned m_elementBuffer = kUnknown;
};

// What the bound vertex layout offers the fixed-function shader.
struct sVertexInputs
{
    bool hasDiffuse = false;
    std::array<int, kStageCount> texDims{}; // components of each coordinate set, 0 when absent
    bool operator==(const sVertexInputs&) const = default;
};

// The states that change the fixed-function program's code, packed; equal keys share one program.
// Anything the code does not read (the operations of stages after the first disabled one, the alpha
// function while the alpha test is off, lights while lighting is off) is left out.
struct sVariantKey
{
    bool general = false; // the uniform-driven program that serves every state
    std::uint8_t stageCount = 0;
    std::array<std::uint32_t, kStageCount> stages{}; // operations, arguments, texture, coordinate source
    std::uint8_t alphaFunc = 0;                      // eCompare + 1 when the alpha test may discard, else 0
    std::uint8_t clipPlanes = 0;                     // mask, bit 4: planes in clip space
    std::uint32_t lighting = 0; // 0: off; else 1 | lights (2 bits each) | normalise | material sources
    bool hasDiffuse = false;
    bool operator==(const sVariantKey&) const = default;
    std::string Name() const; // readable, for logs and tests
};
struct sVariantKeyHash
{
    std::size_t operator()(const sVariantKey& key) const;
};
sVariantKey VariantKeyOf(const sRenderState& state, const sVertexInputs& inputs,
                         const std::array<bool, kStageCount>& textured);
// The sources of a variant; the general key gives the uniform-driven program.
std::string FixedVertexSource(const sVariantKey& key);
std::string FixedFragmentSource(const sVariantKey& key);

// Where a fixed-function program keeps its uniforms (-1: the program does not read it).
struct sUniformLocations
{
    int world, view, proj, normalMatrix, pixelOffset, clipPlanes, clipInClipSpace;
    int texCoordIndex, texTransform, texDims, texMatrix;
    int lighting, normalize, hasDiffuse, colorVertex, diffuseSource, ambientSource, emissiveSource;
    int ambient, matDiffuse, matAmbient, matEmissive;
    int lightOn, lightType, lightDiffuse, lightAmbient, lightPosition, lightDirection, lightAttenuation, lightSpot;
    int textured, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, factor, alphaFunc, alphaRef;
};
sUniformLocations UniformLocationsOf(unsigned program);

// Uniform groups, uploaded to a program only when their version differs from the one it last received.
enum eUniformGroup : std::uint8_t
{
    kTransforms,
    kClip,
    kStages,
    kAlpha,
    kMaterial,
    kLights,
    kInputs,
    kPixelOffset,
    kTextured,
    kGroupCount,
};
// Sends one group of uniforms to the program in use.
void UploadUniforms(eUniformGroup group, const sUniformLocations& at, const sRenderState& state,
                    const sVertexInputs& inputs, const sViewport& viewport,
                    const std::array<bool, kStageCount>& textured);

// The fixed-function programs and what each last received.
struct sFixedFunction;
bool CreateFixedFunction(std::string& error);
void DestroyFixedFunction();
// Applies the state block, the vertex inputs and the viewport (GL state and uniforms); skips what is unchanged.
void ApplyFixedFunction(const sRenderState& state, const sVertexInputs& inputs, const sViewport& viewport,
                        const std::array<bool, kStageCount>& textured);
void AllowVariants(bool allow);
// Forgets what was applied (after other code changed GL state).
void InvalidateFixedFunction();
// Compiles and links a vertex and a fragment shader; 0 with the GL log in error on failure.
unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
// Tests and benchmarks: other code changed GL state; the layer learns it all again.
void ForgetGLState();
// Tests: the number of fixed-function programs made since the device was created.
std::size_t FixedProgramCount();

struct sQueued
{
    eGLKind kind;
    unsigned name;
};

// A clear of the back buffer's colour or depth-stencil that waits for the next use of what it clears, so that
// a clear the next clear covers costs nothing, and a frame that draws first into a target switches once.
struct sPendingClear
{
    unsigned mask = 0; // GL clear bits; 0: nothing waits
    std::uint32_t argb = 0;
    float depth = 1;
    std::uint8_t stencil = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Frame pacing: presents wait for the display's refresh. Where the swap returned at once (the swap interval had
// no effect: a virtual or headless display, a driver that ignores it), the present sleeps until its place in a
// steady cadence of one refresh per frame.
using Clock = std::chrono::steady_clock;
struct sPacing
{
    Clock::time_point nextPresent{};             // when the next present is due
    std::optional<Clock::time_point> sleepUntil; // how long this present waits
};
// The next step of the cadence after a swap that started at swapStart and returned at now.
sPacing Pace(const sPacing& last, bool pacing, std::chrono::nanoseconds period, Clock::time_point swapStart,
             Clock::time_point now);

// The device: everything the layer keeps between calls, in one object.
struct sDeviceState
{
    bool created = false;
    std::atomic<unsigned> generation{1};
    int width = 0;
    int height = 0;
    unsigned backColor = 0; // renderbuffers of the back buffer
    unsigned backDepth = 0;
    unsigned fbo = 0;     // the drawing target: colour and depth attachments change
    unsigned present = 0; // the back buffer's colour alone, read when presenting
    unsigned scratch = 0; // clears of render-target textures
    unsigned vao = 0;
    std::array<unsigned, kStageCount> samplers{};
    std::array<sSampler, kStageCount> appliedSamplers{};
    bool samplersValid = false;
    unsigned attachedColor = 0;
    bool attachedColorIsTexture = false;
    unsigned attachedDepth = 0;
    sPendingClear pendingColor; // on backColor
    sPendingClear pendingDepth; // on backDepth

    sRenderState state;
    sViewport viewport;
    std::shared_ptr<cGpuTexture> target;
    std::shared_ptr<cGpuDepthStencil> depth;
    std::array<std::shared_ptr<cGpuTexture>, kStageCount> textures;
    // Not owned, so that binding costs no reference count: whoever binds a buffer holds it while drawing from
    // it, and a buffer that goes while bound unbinds itself (from any thread).
    std::atomic<cGpuVertexBuffer*> vertices{nullptr};
    std::shared_ptr<cGpuIndexBuffer> indices;
    unsigned pointedBuffer = 0; // the GL buffer the attributes point into
    sVertexLayout pointedLayout;
    bool pointedValid = false;
    sVertexInputs inputs;

    sCaps caps;
    std::atomic<bool> allowCompressed{true};
    bool anisotropic = false;
    std::atomic<std::int64_t> textureBytes{0};
    std::mutex queueMutex;
    std::vector<sQueued> queue;

    bool pacingOn = true;
    std::chrono::nanoseconds refreshPeriod{16'666'667};
    sPacing pacing;

    cGLCache gl;
    sFixedFunction* fixed = nullptr;
};
inline sDeviceState& Device()
{
    static sDeviceState s_device;
    return s_device;
}

// Deletes the GL objects queued by other threads.
void DrainDeletions();
// True, with its colour, when the back buffer's colour is one waiting full clear and nothing else.
bool BackBufferIsSolid(std::uint32_t& argb);
// Carries out a waiting clear of the back buffer's colour.
void FlushBackColor();

} // namespace platform::gpu::internal
