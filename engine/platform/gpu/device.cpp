/*
 * Brings the GL device up and down, sizes its back buffer, and puts each finished picture into the
 * window. Everything works on the one state object returned by Device(). Create checks the
 * context, builds the GL objects and ends in Reset, which makes the back buffer; Destroy undoes
 * both. A frame runs from BeginFrame to Present, and both first delete the GL names that
 * QueueDelete collected, because GL calls need the thread that holds the context. The queue is
 * guarded by a mutex, and the generation, texture byte count and compression switch are atomic;
 * the rest of the state has no lock here.
 */
#include "engine/platform/gpu/device.h"

#include "engine/platform/gpu/effect_compiler.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <thread>

namespace platform::gpu {
namespace {

using internal::Device;

// A fixed allowance rather than a figure asked of the driver; AvailableTextureMemory subtracts the
// counted bytes from it.
constexpr std::int64_t kTextureBudget = 1024LL * 1024 * 1024;
constexpr int kDefaultRefreshHz = 60;

// Replaces the back buffer's storage and returns whether the present framebuffer is complete with
// it. The new size is recorded even when the result is false.
bool MakeBackBuffer(int width, int height)
{
    internal::sDeviceState& d = Device();
    if (d.backColor != 0) {
        glDeleteRenderbuffers(1, &d.backColor);
        glDeleteRenderbuffers(1, &d.backDepth);
    }
    glGenRenderbuffers(1, &d.backColor);
    glBindRenderbuffer(GL_RENDERBUFFER, d.backColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &d.backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, d.backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // The attach call and the status check below act on the bound framebuffer, so this bind must
    // come first. Colour alone is attached here, which is all that the blit in Present reads.
    d.gl.BindFramebuffer(d.present);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.backColor);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    d.width = width;
    d.height = height;
    // GL may hand out the names just deleted again, so a remembered attachment could wrongly look
    // current. Whatever was pending for the old buffer goes with it.
    d.attachedColor = 0;
    d.attachedDepth = 0;
    d.pendingColor = {};
    d.pendingDepth = {};
    return complete;
}

// How long one refresh of the display lasts; 60 Hz when the display does not say.
std::chrono::nanoseconds RefreshPeriod()
{
    SDL_DisplayMode mode{};
    int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
    // Integer nanoseconds, rounded down: 60 Hz gives 16,666,666.
    return std::chrono::nanoseconds(1'000'000'000LL / (hz > 0 ? hz : kDefaultRefreshHz));
}

} // namespace

namespace internal {

// Decides when to wake after a swap and when the next one is due. With a 16 ms period and a swap
// due at 100 ms, returning at 90 sleeps until 100, returning at 97 does not sleep, and both make
// the next one due at 116. Returning at 116 or later starts afresh from that moment.
sPacing Pace(const sPacing& last, bool pacing, std::chrono::nanoseconds period, Clock::time_point swapStart,
             Clock::time_point now)
{
    sPacing next;
    if (!pacing || now - swapStart >= period / 2 || now >= last.nextPresent + period) {
        // Not pacing, the swap waited (for the display or the frame), or frames run late: count from now.
        next.nextPresent = now + period;
        return next;
    }
    // A little early is left alone, so that a swap that does wait is never pushed past the next refresh.
    if (last.nextPresent - now > period / 4) {
        next.sleepUntil = last.nextPresent;
    }
    // Steps from the planned time, not from now, so small errors in waking do not add up over many
    // frames.
    next.nextPresent = last.nextPresent + period;
    return next;
}

// Goes up in both Create and Destroy, so a GL name stored with an older value belongs to a device
// that is gone.
unsigned Generation()
{
    return Device().generation.load();
}

// Clears through the scratch framebuffer, leaving it bound. Scissor and colour mask both limit
// glClear, so they are opened first or part of the texture would keep its old contents.
void ClearTexture(unsigned name, std::uint32_t argb)
{
    sDeviceState& d = Device();
    d.gl.BindFramebuffer(d.scratch);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    d.gl.Enable(cGLCache::kScissor, false);
    d.gl.ColorMaskAll();
    d.gl.ClearColor(argb);
    glClear(GL_COLOR_BUFFER_BIT);
    // Detached again because deleting a texture does not free it while a framebuffer that is not
    // bound still holds it.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

// For use after GL state was changed without going through the cache, which would otherwise skip
// calls it believes are redundant.
void ForgetGLState()
{
    sDeviceState& d = Device();
    d.gl.Invalidate();
    InvalidateFixedFunction();
}

// Needs the GL context current. The queue is swapped out under the lock and worked through after
// it, so threads calling QueueDelete do not wait for GL; names they add meanwhile stay for the
// next drain.
void DrainDeletions()
{
    sDeviceState& d = Device();
    std::vector<sQueued> queued;
    {
        std::lock_guard lock(d.queueMutex);
        queued.swap(d.queue);
    }
    if (queued.empty()) {
        return;
    }
    // A deleted name may come back for another object: forget where it was bound or attached.
    d.attachedColor = 0;
    d.attachedDepth = 0;
    for (const sQueued& q : queued) {
        switch (q.kind) {
        case eGLKind::Texture:
            d.gl.ForgetTexture(q.name);
            glDeleteTextures(1, &q.name);
            break;
        case eGLKind::Buffer:
            d.gl.ForgetBuffer(q.name);
            // A new buffer given the same name would otherwise pass for the one already set up.
            if (d.pointedBuffer == q.name) {
                d.pointedValid = false;
            }
            glDeleteBuffers(1, &q.name);
            break;
        case eGLKind::Renderbuffer:
            glDeleteRenderbuffers(1, &q.name);
            break;
        case eGLKind::Program:
            d.gl.UseProgram(0); // the name may come back for another program
            glDeleteProgram(q.name);
            break;
        }
    }
}

} // namespace internal

// On a device that already exists this is only a resize, and error is left untouched. Otherwise
// each check must pass before the next step, since everything after the first needs a current
// context.
bool Create(int width, int height, std::string& error)
{
    internal::sDeviceState& d = Device();
    if (d.created) {
        return Reset(width, height);
    }
    if (width <= 0 || height <= 0) {
        error = "the back buffer needs a size";
        return false;
    }
    if (!window::MakeGLCurrent()) {
        error = "the window has no GL context";
        return false;
    }
    // The version comes as major times ten plus minor: 3.2 gives 32 and is refused, 4.1 gives 41
    // and passes.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed";
        return false;
    }
    d.generation.fetch_add(1);
    d.gl.Invalidate();
    if (!internal::CreateFixedFunction(error)) {
        Report(eReportLevel::Error, "Fixed-function shader failed: %s\n", error.c_str());
        return false;
    }
    glGenFramebuffers(1, &d.fbo);
    glGenFramebuffers(1, &d.present);
    glGenFramebuffers(1, &d.scratch);
    glGenVertexArrays(1, &d.vao);
    glGenSamplers(kStageCount, d.samplers.data());
    d.samplersValid = false;
    d.pointedValid = false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    d.caps.maxTextureSize = maxSize;
    // Shader versions stand for effects; they exist only when the effect compiler works here.
    const std::uint32_t shaders = internal::EffectCompilerWorks() ? 0x300 : 0;
    d.caps.vertexShaderVersion = shaders;
    d.caps.pixelShaderVersion = shaders;
    d.caps.compressedTextures = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    d.anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    // Rows run top-down in our targets, so a clockwise screen triangle is counter-clockwise to GL.
    glFrontFace(GL_CCW);
    // Set before Reset, which refuses a device not yet created; Destroy in the failure path also
    // returns at once without it. Reset needs maxTextureSize from above as well.
    d.created = true;
    d.state = sRenderState{};
    if (!Reset(width, height)) {
        error = "the back buffer could not be made";
        Destroy();
        return false;
    }
    return true;
}

// Does nothing when no device exists, so a second call is harmless.
void Destroy()
{
    internal::sDeviceState& d = Device();
    if (!d.created) {
        return;
    }
    window::MakeGLCurrent();
    // References go before the drain, so that names queued as they are released are deleted while
    // the device still stands.
    d.target.reset();
    d.depth.reset();
    for (auto& texture : d.textures) {
        texture.reset();
    }
    d.vertices.store(nullptr, std::memory_order_relaxed);
    d.indices.reset();
    d.pointedValid = false;
    internal::DrainDeletions();
    internal::DestroyFixedFunction();
    glDeleteRenderbuffers(1, &d.backColor);
    glDeleteRenderbuffers(1, &d.backDepth);
    d.backColor = 0;
    d.backDepth = 0;
    glDeleteFramebuffers(1, &d.fbo);
    glDeleteFramebuffers(1, &d.present);
    glDeleteFramebuffers(1, &d.scratch);
    glDeleteVertexArrays(1, &d.vao);
    glDeleteSamplers(kStageCount, d.samplers.data());
    d.pendingColor = {};
    d.pendingDepth = {};
    d.created = false;
    d.gl.Invalidate();
    d.generation.fetch_add(1);
}

bool IsCreated()
{
    return Device().created;
}

// A refused size returns before anything is touched, so the present back buffer stays in use.
// Otherwise the bound targets are dropped and the viewport covers the whole new buffer.
bool Reset(int width, int height)
{
    internal::sDeviceState& d = Device();
    if (!d.created || width <= 0 || height <= 0 || width > d.caps.maxTextureSize || height > d.caps.maxTextureSize) {
        Report(eReportLevel::Error, "Back buffer %ix%i cannot be made\n", width, height);
        return false;
    }
    window::MakeGLCurrent();
    d.target.reset();
    d.depth.reset();
    // Whatever GL held may have changed with the window: learn it all again.
    d.gl.Invalidate();
    d.samplersValid = false;
    d.pointedValid = false;
    glFrontFace(GL_CCW);
    // Read again here, so a changed display rate takes effect at the next Reset.
    d.refreshPeriod = RefreshPeriod();
    bool ok = MakeBackBuffer(width, height);
    d.viewport = sViewport{0, 0, width, height, 0.0F, 1.0F};
    internal::InvalidateFixedFunction();
    return ok;
}

int BackBufferWidth()
{
    return Device().width;
}

int BackBufferHeight()
{
    return Device().height;
}

// Sizes of the first display, in SDL's order. An SDL error gives a negative count and so an empty
// list.
std::vector<sDisplayMode> DisplayModes()
{
    std::vector<sDisplayMode> modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        // Headless drivers list a 0x0 mode; it is no mode at all.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        sDisplayMode m{mode.w, mode.h};
        // SDL lists a size once per refresh rate and format: 1920x1080 at 60 and at 144 Hz becomes
        // one entry.
        if (std::find(modes.begin(), modes.end(), m) == modes.end()) {
            modes.push_back(m);
        }
    }
    return modes;
}

sCaps Caps()
{
    return Device().caps;
}

std::uint64_t AvailableTextureMemory()
{
    std::int64_t left = kTextureBudget - Device().textureBytes.load();
    // At least 1: once the count passes the budget the difference is negative, and the unsigned
    // cast would turn it into an enormous amount.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(left, 1));
}

// Pass a positive delta when texture storage is made and the same amount negated when it goes.
void CountTextureMemory(std::int64_t delta)
{
    Device().textureBytes.fetch_add(delta);
}

bool UseCompressedUpload()
{
    return Device().caps.compressedTextures && Device().allowCompressed.load();
}

void AllowCompressedUpload(bool allow)
{
    Device().allowCompressed.store(allow);
}

void AllowShaderVariants(bool allow)
{
    internal::AllowVariants(allow);
}

void SetFramePacing(bool pace)
{
    Device().pacingOn = pace;
}

// Callable without a GL context; the name lives on until the next BeginFrame, Present or Destroy.
void QueueDelete(eGLKind kind, unsigned name)
{
    internal::sDeviceState& d = Device();
    std::lock_guard lock(d.queueMutex);
    d.queue.push_back({kind, name});
}

void BeginFrame()
{
    internal::sDeviceState& d = Device();
    if (!d.created) {
        return;
    }
    internal::DrainDeletions();
    // Contents filled by other threads go up now rather than in the middle of drawing.
    for (auto& texture : d.textures) {
        if (texture) {
            // Called for its effect of uploading; the name it returns is not needed.
            texture->GLName();
        }
    }
}

void Present()
{
    internal::sDeviceState& d = Device();
    if (!d.created) {
        return;
    }
    internal::DrainDeletions();
    int windowWidth = 0;
    int windowHeight = 0;
    window::DrawableSize(windowWidth, windowHeight);
    // A window without area gets no drawing, but the swap and the pacing below still run.
    if (windowWidth > 0 && windowHeight > 0) {
        sViewport r = FitRect(d.width, d.height, windowWidth, windowHeight);
        std::uint32_t solid = 0;
        bool isSolid = internal::BackBufferIsSolid(solid);
        d.gl.BindDrawFramebuffer(0);
        d.gl.ColorMaskAll();
        d.gl.ClearColor(0xFF000000);
        d.gl.Enable(internal::cGLCache::kScissor, true);
        // Black margins where the picture does not reach; the picture itself is blitted over the rest.
        const sViewport margins[4] = {{0, 0, r.x, windowHeight, 0, 1},
                                      {r.x + r.width, 0, windowWidth - r.x - r.width, windowHeight, 0, 1},
                                      {r.x, 0, r.width, r.y, 0, 1},
                                      {r.x, r.y + r.height, r.width, windowHeight - r.y - r.height, 0, 1}};
        // A 640x480 picture in a 1920x1080 window is scaled by 2.25 to 1440x1080 at x 240, so the
        // left and right margins are 240 wide and the other two, with no height, are skipped.
        for (const sViewport& m : margins) {
            if (m.width > 0 && m.height > 0) {
                d.gl.Scissor(m.x, m.y, m.width, m.height);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        if (isSolid) {
            // The back buffer holds one clear colour alone: clear the picture's rectangle to it, no blit.
            d.gl.Scissor(r.x, r.y, r.width, r.height);
            d.gl.ClearColor(solid);
            glClear(GL_COLOR_BUFFER_BIT);
            d.gl.Enable(internal::cGLCache::kScissor, false);
        } else {
            // The scissor would clip the blit to the last margin drawn.
            d.gl.Enable(internal::cGLCache::kScissor, false);
            internal::FlushBackColor();
            // Bound again in case the flush moved the draw binding.
            d.gl.BindDrawFramebuffer(0);
            d.gl.BindReadFramebuffer(d.present);
            // Our rows run top-down; the window's run bottom-up.
            glBlitFramebuffer(0, 0, d.width, d.height, r.x, r.y + r.height, r.x + r.width, r.y, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        }
    }
    auto swapStart = internal::Clock::now();
    window::SwapGL();
    // The time spent inside the swap tells Pace whether the display already held this frame back.
    internal::sPacing pacing = internal::Pace(d.pacing, d.pacingOn, d.refreshPeriod, swapStart, internal::Clock::now());
    if (pacing.sleepUntil) {
        std::this_thread::sleep_until(*pacing.sleepUntil);
    }
    d.pacing = pacing;
}

// Largest centred rectangle with the content's proportions. Sizes round to the nearest pixel,
// capped at the window; an odd leftover pixel falls on the far side, so 640x480 in 801x600 gives
// 800x600 at x 0. With any size not positive, the whole window is returned.
sViewport FitRect(int contentWidth, int contentHeight, int windowWidth, int windowHeight)
{
    if (contentWidth <= 0 || contentHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return sViewport{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0), 0.0F, 1.0F};
    }
    double scale =
        std::min(static_cast<double>(windowWidth) / contentWidth, static_cast<double>(windowHeight) / contentHeight);
    int w = std::min(windowWidth, static_cast<int>(contentWidth * scale + 0.5));
    int h = std::min(windowHeight, static_cast<int>(contentHeight * scale + 0.5));
    return sViewport{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h, 0.0F, 1.0F};
}

} // namespace platform::gpu
