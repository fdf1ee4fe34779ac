/*
 * Brings the drawing device up for a video mode, rebuilds its state at each reset and brackets the
 * drawing of a picture. CreateDevice opens a windowed device, fills the quad indices and ends in
 * Reset, which OnDeviceCheck also calls to retry after a failure. Reset announces the loss, resets
 * the device, then writes back what is remembered here (transforms, viewport, lighting, ambient,
 * filter), because the device state starts again from defaults. BeginFrame and EndFrame do nothing
 * until a device exists. The screen's viewport box is kept under a lock because loading threads
 * read it.
 */
#include "engine/graphics/graphics.h"
#include "engine/graphics/shader_resource.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/core/delegate.h"
#include "engine/foundation/core/log.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/model_resource.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/texture.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/report.h"
#include "engine/platform/image.h"
#include "engine/platform/window.h"

#include <algorithm>
#include <limits>

namespace gpu = platform::gpu;

gpu::sViewport g_viewport;
std::atomic<const cVertexBuffer*> g_boundVertexBuffer{nullptr};
std::atomic<const cIndexBuffer*> g_boundIndexBuffer{nullptr};
int g_triangleCount = 0;
int g_drawCallCount = 0;
bool g_shaderSupported = false;
std::array<bool, gpu::kStageCount> g_stageBound{};
sTransformCache g_transforms;
std::atomic<int> g_defaultTextureFormat{kTextureFormatA8R8G8B8};

// PackColor(1, 0.5, 0, 0) gives 0xFF7F0000, as 127.5 truncates to 127. Callers keep the channels
// within 0..1: 1.01 becomes 257, whose ninth bit lands in the channel above.
std::uint32_t PackColor(float a, float r, float g, float b)
{
    // The step through a signed integer keeps a negative float defined; converting one straight to
    // unsigned is not.
    auto channel = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 255.0F)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

namespace {

// Turns position and size into two corners: x 160 with width 960 spans 160 to 1120. The depth
// range becomes the z extent.
cAxisAlignedBox ViewportBox(const gpu::sViewport& v)
{
    return cAxisAlignedBox::FromPoints(
        cVector3d(static_cast<float>(v.x), static_cast<float>(v.y), v.minZ),
        cVector3d(static_cast<float>(v.x + v.width), static_cast<float>(v.y + v.height), v.maxZ));
}

} // namespace

// Row and column keep their places; nothing is transposed, so both sides use the same vector
// convention.
gpu::sMatrix ToGpuMatrix(const cMatrix& m)
{
    gpu::sMatrix out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out.At(row, column) = m.m[row][column];
        }
    }
    return out;
}

namespace {

// Registration and removal both build their delegate here, from the same object and method, so
// that the two describe the same listener.
cDelegateRef<bool> DeviceCheckDelegate(cGraphics* graphics)
{
    return cDelegateRef<bool>(MakeMemberDelegate(graphics, &cGraphics::OnDeviceCheck));
}

// Sizes the window through the application, which keeps its client rectangle; without one (tools, tests)
// straight through the window layer.
void SizeWindow(int x, int y, int width, int height, bool fullscreen)
{
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->SetDisplayMode(x, y, width, height, fullscreen);
    } else {
        platform::window::SetDisplayMode(x, y, width, height, fullscreen);
    }
}

// Runs from the constructor and again from CreateDevice, since the application may not exist yet
// at the first call. Without an application nothing is registered.
void AddDeviceCheck(cGraphics* graphics)
{
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->AddListener(DeviceCheckDelegate(graphics));
    }
}

std::uint64_t TextureMemoryNow()
{
    return gpu::AvailableTextureMemory();
}

} // namespace

namespace {
// The GPU layer's problems go to the log; its texts end with a line feed, which the log adds itself.
void ReportToLog(platform::gpu::eReportLevel level, const char* text)
{
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    switch (level) {
    case platform::gpu::eReportLevel::Info:
        // The text goes in as an argument, not as the format, so a percent sign inside a driver
        // message is printed as it is.
        LOG_INFO("%s", line.c_str());
        break;
    case platform::gpu::eReportLevel::Warning:
        LOG_WARNING("%s", line.c_str());
        break;
    case platform::gpu::eReportLevel::Error:
        LOG_ERROR("%s", line.c_str());
        break;
    }
}
} // namespace

cGraphics::cGraphics()
{
    // Set first, so that reports raised during the registrations below already reach the log.
    platform::gpu::SetReportSink(&ReportToLog);
    // The graphic resource kinds; the shader kind registers with its own code. The particle kinds build on
    // graphics, so the program registers them with its other kinds.
    RegisterTextureResource();
    RegisterAlphaTextureResource();
    RegisterFontResource();
    RegisterFakeShaderResource();
    RegisterModelResource();
    BindVideoMode(cConfig::Instance().GetProperties(), m_videoMode);
    AddDeviceCheck(this);
}

cGraphics::~cGraphics()
{
    platform::gpu::SetReportSink(nullptr);
    // The listener holds a pointer to this object, so it has to go before the object does.
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->RemoveListener(DeviceCheckDelegate(this));
    }
    if (m_created) {
        ReleaseDevice();
    }
}

// The target textures and the index buffer are dropped while the device still exists, and only
// then is the device destroyed. A repeated call finds m_created false and does not destroy it
// twice.
void cGraphics::ReleaseDevice()
{
    m_renderTargets.clear();
    m_renderTargetTop = -1;
    m_quadIndices.Reserve(0);
    if (m_created) {
        gpu::Destroy();
        m_created = false;
    }
}

// Needs the desktop size that CreateDevice reads beforehand. The size and position come from
// ChooseDisplayMode and may differ from the request, while the windowed flag is taken from the
// request itself. Reset later sizes the device from the back-buffer fields stored here.
void cGraphics::ApplyPresentParameters(const sVideoMode& mode)
{
    sVideoMode chosen = ChooseDisplayMode(mode, m_desktopWidth, m_desktopHeight, gpu::DisplayModes());
    m_backBufferWidth = chosen.width;
    m_backBufferHeight = chosen.height;
    m_backBufferWindowed = mode.windowed;
    SizeWindow(chosen.x, chosen.y, chosen.width, chosen.height, !mode.windowed);
}

bool cGraphics::CreateDevice(const sVideoMode& mode)
{
    platform::window::ScreenSize(m_desktopWidth, m_desktopHeight);
    if (!platform::window::HasGLContext()) {
        LOG_ABORT("Direct3D creation failed");
        return false;
    }
    SizeWindow(mode.x, mode.y, mode.width, mode.height, !mode.windowed);
    // The device is always created windowed; the requested full-screen state comes with the final reset.
    sVideoMode windowed = mode;
    windowed.windowed = true;
    ApplyPresentParameters(windowed);
    std::string error;
    if (!gpu::Create(m_backBufferWidth, m_backBufferHeight, error)) {
        LOG_ABORT("Unable create 3d device");
        return false;
    }
    // Set before the final Reset, which returns false at once while this flag is down.
    m_created = true;
    m_caps = gpu::Caps();
    // Pictures larger than the device takes are refused before they are decoded.
    platform::image::SetMaxSide(m_caps.maxTextureSize);
    // The baseline for LogStatistics and for the choice of texture format, read before this method
    // makes the quad buffer.
    m_textureMemory = TextureMemoryNow();
    // The comparison is strict: with the minimum at its initial 0, a reading above 0 picks
    // A8R8G8B8 and a reading of 0 picks DXT3.
    SetDefaultTextureFormat(m_textureMemoryMinimum < m_textureMemory ? kTextureFormatA8R8G8B8 : kTextureFormatDXT3);
    AddDeviceCheck(this);
    // All four zero means no logical screen was set; one given before creation is kept.
    if (m_logicalX == 0 && m_logicalY == 0 && m_logicalWidth == 0 && m_logicalHeight == 0) {
        m_logicalWidth = mode.width;
        m_logicalHeight = mode.height;
    }
    BuildQuadIndices();
    // A failure here still leaves the device created but marked lost, so OnDeviceCheck can try the
    // same mode again.
    return Reset(mode);
}

void cGraphics::BuildQuadIndices()
{
    // Quad q uses vertices 4q .. 4q+3, wrapping at 65536: from quad 16384 on the base starts again at 0.
    std::vector<std::uint16_t> indices(kQuadIndexCount);
    // 180000 indices make 30000 quads. Quad 1 gets 4, 5, 6 and 6, 7, 4: two triangles sharing a
    // diagonal. The last quad before the wrap, 16383, ends at vertex 65535, so no quad straddles
    // it.
    for (std::uint32_t q = 0; q < kQuadIndexCount / 6; ++q) {
        auto v = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* out = indices.data() + static_cast<std::size_t>(q) * 6;
        out[0] = v;
        out[1] = static_cast<std::uint16_t>(v + 1);
        out[2] = static_cast<std::uint16_t>(v + 2);
        out[3] = static_cast<std::uint16_t>(v + 2);
        out[4] = static_cast<std::uint16_t>(v + 3);
        out[5] = v;
    }
    m_quadIndices.SetData(indices.data(), kQuadIndexCount);
}

// Returns false without a device or when the device refuses the size. The order matters:
// dependents let go before the device resets, the defaults are overwritten only afterwards, and
// the lost flag clears at the very end.
bool cGraphics::Reset(const sVideoMode& mode)
{
    // Stored before anything can fail, because OnDeviceCheck retries with this mode.
    m_currentVideoMode = mode;
    m_renderTargetTop = -1;
    if (!m_created) {
        return false;
    }
    for (std::uint32_t stage = 1; stage < gpu::kStageCount; ++stage) {
        UnbindTexture(stage);
    }
    // Paired with NotifyDeviceReset below. A failed reset returns between the two, so a retry
    // announces the loss again with no reset notice in between.
    NotifyDeviceLost();

    ApplyPresentParameters(mode);
    if (!gpu::Reset(m_backBufferWidth, m_backBufferHeight)) {
        LOG_ERROR("Reset error: %x\n", 1U);
        m_deviceLost = true;
        return false;
    }
    // A reset returns every device state to its default; the transforms come back from the cache.
    gpu::sRenderState& state = gpu::State();
    state = gpu::sRenderState{};
    state.world = ToGpuMatrix(g_transforms.world);
    state.view = ToGpuMatrix(g_transforms.view);
    state.projection = ToGpuMatrix(g_transforms.projection);
    for (int stage = 0; stage < gpu::kStageCount; ++stage) {
        gpu::SetTexture(stage, nullptr);
    }
    // The remembered bindings are cleared together with the device's own, so they do not name a
    // buffer the device has let go.
    g_boundVertexBuffer = nullptr;
    g_boundIndexBuffer = nullptr;
    gpu::SetVertexBuffer(nullptr);
    gpu::SetIndexBuffer(nullptr);

    EnableZBuffer(true);
    m_viewportBox = ViewportBox(gpu::Viewport());
    // Worked out again because the back-buffer size may have changed; the full or pillarboxed
    // choice itself is kept.
    SetFullViewport(m_fullViewport);

    NotifyDeviceReset();
    // Each target is replaced by one made for the new back buffer. The old textures are destroyed,
    // so a pointer obtained earlier from PopRenderTarget or TopRenderTarget is dead after a reset.
    for (auto& target : m_renderTargets) {
        target = CreateBackBufferTexture();
    }

    // Lighting and ambient were wiped with the state above and return from the members. Clipping
    // is switched off instead, and callers set their rectangle again.
    EnableLighting(m_lighting);
    state.ambient = m_ambient;
    m_clipEnabled = false;
    state.clipPlaneMask = 0;
    for (std::size_t stage = 1; stage < gpu::kStageCount; ++stage) {
        gpu::sStage& s = state.stages[stage];
        s.colorOp = gpu::eStageOp::Disable;
        s.colorArg1 = gpu::eStageArg::Current;
        s.colorArg2 = gpu::eStageArg::Texture;
        s.alphaOp = gpu::eStageOp::Disable;
        s.alphaArg1 = gpu::eStageArg::Current;
        s.alphaArg2 = gpu::eStageArg::Texture;
    }
    // Drawing starts on the back buffer, in step with the stack emptied at the top of this method.
    gpu::SetRenderTarget(nullptr);
    for (gpu::sSampler& sampler : state.samplers) {
        sampler.maxAnisotropy = 4;
    }
    ApplyTextureFilter();
    m_vertexBlend = false;
    m_deviceLost = false;
    return true;
}

bool cGraphics::IsDeviceReady() const
{
    return m_created && !m_deviceLost && !platform::window::IsMinimized();
}

// Each active check repeats the reset while the device is marked lost; success clears the mark and
// ends the retries.
void cGraphics::OnDeviceCheck(bool active)
{
    // The GL device is never lost by itself; only a reset that failed leaves it to be made again.
    if (active && m_created && m_deviceLost) {
        Reset(m_currentVideoMode);
    }
}

// Both versions must reach the wanted level. Only the low 16 bits are compared, so 0xFFFE0200
// counts as 0x0200. On failure the shader kind stays unregistered and g_shaderSupported is left
// alone, which keeps SetClipRect on world-space planes.
void cGraphics::InitShaders(std::uint32_t vertexShaderVersion, std::uint32_t pixelShaderVersion)
{
    gpu::sCaps caps = gpu::Caps();
    if ((caps.vertexShaderVersion & 0xFFFF) >= vertexShaderVersion &&
        (caps.pixelShaderVersion & 0xFFFF) >= pixelShaderVersion) {
        RegisterShaderResource();
        g_shaderSupported = true;
        return;
    }
    LOG_ERROR("Could not initialize shaders. Vertex shader = %x, Pixel shader = %x\n", caps.vertexShaderVersion,
              caps.pixelShaderVersion);
}

void cGraphics::LogStatistics()
{
    LOG_INFO("Vertex shader = %x, Pixel shader = %x\n", m_caps.vertexShaderVersion, m_caps.pixelShaderVersion);
    std::uint64_t now = TextureMemoryNow();
    // Signed on purpose: if more memory is free now than at creation, the result is negative
    // instead of a huge unsigned number.
    auto used = static_cast<long long>(m_textureMemory) - static_cast<long long>(now);
    LOG_INFO("Tex memory used: %lli bytes\n", used);
}

void cGraphics::SetDefaultTextureFormat(int index)
{
    // The exchange stores the new format and yields the old one in a single step. The value is in
    // place before the reload starts, and setting the same format again costs no reload.
    if (g_defaultTextureFormat.exchange(index) != index) {
        ReloadAllTextures();
    }
}

// Full quality is granted only when memory exceeds the minimum; otherwise the request quietly ends
// in DXT3.
void cGraphics::SetTextureQuality(bool full)
{
    int wanted = kTextureFormatDXT3;
    if (full && m_textureMemoryMinimum < m_textureMemory) {
        wanted = kTextureFormatA8R8G8B8;
    }
    SetDefaultTextureFormat(wanted);
}

void cGraphics::BeginFrame()
{
    if (!m_created) {
        return;
    }
    gpu::BeginFrame();
    m_currentCamera = nullptr;
    g_triangleCount = 0;
    g_drawCallCount = 0;
    // The viewport is opened to the whole back buffer for the clear, so that the bars beside the
    // pillarbox turn black too; the narrower one comes back right after.
    if (m_pillarbox) {
        gpu::SetViewport(gpu::sViewport{0, 0, m_backBufferWidth, m_backBufferHeight, 0.0F, 1.0F});
    }
    g_boundVertexBuffer = nullptr;
    g_boundIndexBuffer = nullptr;
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth | gpu::kClearStencil, 0xFF000000);
    if (m_pillarbox) {
        gpu::SetViewport(g_viewport);
    }
    gpu::sRenderState& state = gpu::State();
    // Each frame starts with ordinary alpha blending, whatever the last one left set.
    state.blend = true;
    state.srcBlend = gpu::eBlend::SrcAlpha;
    state.destBlend = gpu::eBlend::InvSrcAlpha;
    state.stages[0].texTransformCount = 2;
    state.stages[0].texCoordIndex = 0;
    EnableZBuffer(true);
    m_appliedFilter = -1;
    ApplyTextureFilter();
    g_stageBound.fill(false);
    // Only stage 0 contributes until a material turns further stages on.
    for (std::size_t stage = 1; stage < gpu::kStageCount; ++stage) {
        state.stages[stage].colorOp = gpu::eStageOp::Disable;
        state.stages[stage].alphaOp = gpu::eStageOp::Disable;
    }
}

// Pushes left without a pop do not reach the next frame: the stack empties and drawing returns to
// the back buffer. The textures stay for later pushes.
void cGraphics::EndFrame()
{
    if (!m_created) {
        return;
    }
    gpu::Present();
    if (m_renderTargetTop != -1) {
        m_renderTargetTop = -1;
        gpu::SetRenderTarget(nullptr);
    }
}

// Depth goes to 1.0, the far end; the stencil is left as it was.
void cGraphics::ClearScreen(std::uint32_t argb)
{
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, argb, 1.0F, 0);
}

void cGraphics::ClearDepth()
{
    gpu::Clear(gpu::kClearDepth, 0, 1.0F, 0);
}

void cGraphics::SetLogicalScreen(int x, int y, int width, int height)
{
    m_logicalX = x;
    m_logicalY = y;
    m_logicalWidth = width;
    m_logicalHeight = height;
}

// Before a device exists only the wish is stored, and Reset applies it later.
void cGraphics::SetFullViewport(bool full)
{
    m_fullViewport = full;
    if (!m_created) {
        return;
    }
    g_viewport = ChooseViewport(m_backBufferWidth, m_backBufferHeight, full, m_pillarbox);
    gpu::SetViewport(g_viewport);
    // The box and its flag change together under the lock, so a reader on another thread cannot
    // see a half-written box.
    cLockGuard guard(m_screenViewportLock);
    m_screenViewport = ViewportBox(g_viewport);
    m_screenViewportSet = true;
}

// Returns a copy taken under the lock. The logical screen answers only until SetFullViewport has
// first run with a device.
cAxisAlignedBox cGraphics::GetViewportBox() const
{
    cLockGuard guard(m_screenViewportLock);
    if (m_screenViewportSet) {
        return m_screenViewport;
    }
    return ViewportBox(gpu::sViewport{m_logicalX, m_logicalY, m_logicalWidth, m_logicalHeight, 0.0F, 1.0F});
}
