#include "engine/platform/gpu/device.h"

#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform::gpu {
namespace {

constexpr std::int64_t kTextureBudget = 1024LL * 1024 * 1024;

struct sQueued
{
    eGLKind kind;
    unsigned name;
};

bool g_created = false;
std::atomic<unsigned> g_generation{1};
int g_width = 0;
int g_height = 0;
GLuint g_backColor = 0; // renderbuffers of the back buffer
GLuint g_backDepth = 0;
GLuint g_fbo = 0;     // the drawing target: colour and depth attachments change
GLuint g_present = 0; // the back buffer's colour alone, read when presenting
GLuint g_scratch = 0; // clears of render-target textures
GLuint g_vao = 0;
std::array<GLuint, kStageCount> g_samplers{};
std::array<sSampler, kStageCount> g_appliedSamplers{};
bool g_samplersValid = false;
GLuint g_attachedColor = 0;
bool g_attachedColorIsTexture = false;
GLuint g_attachedDepth = 0;

sRenderState g_state;
sViewport g_viewport;
std::shared_ptr<cGpuTexture> g_target;
std::shared_ptr<cGpuDepthStencil> g_depth;
std::array<std::shared_ptr<cGpuTexture>, kStageCount> g_textures;
std::shared_ptr<cGpuVertexBuffer> g_vertices;
std::shared_ptr<cGpuIndexBuffer> g_indices;
std::uint64_t g_layoutSerial = 0; // the vertex buffer the attribute pointers were set up for
internal::sVertexInputs g_layoutInputs;
std::array<GLuint, kStageCount> g_boundTextures{};
bool g_texturesValid = false;
sCaps g_caps;
std::atomic<bool> g_allowCompressed{true};
bool g_anisotropic = false;
std::atomic<std::int64_t> g_textureBytes{0};
std::mutex g_queueMutex;
std::vector<sQueued> g_queue;

void DrainDeletions()
{
    std::vector<sQueued> queued;
    {
        std::lock_guard lock(g_queueMutex);
        queued.swap(g_queue);
    }
    if (!queued.empty()) {
        g_texturesValid = false; // a deleted name may come back for another texture
    }
    for (const sQueued& q : queued) {
        switch (q.kind) {
        case eGLKind::Texture:
            glDeleteTextures(1, &q.name);
            break;
        case eGLKind::Buffer:
            glDeleteBuffers(1, &q.name);
            break;
        case eGLKind::Renderbuffer:
            glDeleteRenderbuffers(1, &q.name);
            break;
        }
    }
}

bool MakeBackBuffer(int width, int height)
{
    if (g_backColor != 0) {
        glDeleteRenderbuffers(1, &g_backColor);
        glDeleteRenderbuffers(1, &g_backDepth);
    }
    glGenRenderbuffers(1, &g_backColor);
    glBindRenderbuffer(GL_RENDERBUFFER, g_backColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &g_backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, g_backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, g_present);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g_backColor);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    g_width = width;
    g_height = height;
    g_attachedColor = 0;
    g_attachedDepth = 0;
    return complete;
}

// Binds the drawing framebuffer with the current colour target and depth-stencil surface.
void BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
    GLuint color = g_target ? g_target->GLName() : g_backColor;
    bool isTexture = static_cast<bool>(g_target);
    if (color != g_attachedColor || isTexture != g_attachedColorIsTexture) {
        if (isTexture) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        g_attachedColor = color;
        g_attachedColorIsTexture = isTexture;
    }
    GLuint depth = g_depth ? g_depth->GLName() : g_backDepth;
    if (depth != g_attachedDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        g_attachedDepth = depth;
    }
}

int TargetWidth()
{
    return g_target ? g_target->Width() : g_width;
}

int TargetHeight()
{
    return g_target ? g_target->Height() : g_height;
}

void ApplyViewport()
{
    glViewport(g_viewport.x, g_viewport.y, g_viewport.width, g_viewport.height);
    glDepthRange(g_viewport.minZ, g_viewport.maxZ);
}

GLint FilterOf(eFilter filter)
{
    return filter == eFilter::Linear || filter == eFilter::Anisotropic ? GL_LINEAR : GL_NEAREST;
}

GLint AddressOf(eAddress address)
{
    switch (address) {
    case eAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case eAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case eAddress::Border:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

void ApplySamplers()
{
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const sSampler& s = g_state.samplers[i];
        if (g_samplersValid && s == g_appliedSamplers[i]) {
            continue;
        }
        GLuint name = g_samplers[i];
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, FilterOf(s.minFilter));
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, FilterOf(s.magFilter));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, AddressOf(s.addressU));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, AddressOf(s.addressV));
        float border[4] = {static_cast<float>((s.borderColor >> 16) & 0xFF) / 255.0F,
                           static_cast<float>((s.borderColor >> 8) & 0xFF) / 255.0F,
                           static_cast<float>(s.borderColor & 0xFF) / 255.0F,
                           static_cast<float>(s.borderColor >> 24) / 255.0F};
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, border);
        if (g_anisotropic) {
            float anisotropy =
                s.minFilter == eFilter::Anisotropic ? static_cast<float>(std::max(1, s.maxAnisotropy)) : 1.0F;
            glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        }
        g_appliedSamplers[i] = s;
    }
    g_samplersValid = true;
}

struct sAttribute
{
    GLint size;
    GLenum type;
    GLboolean normalized;
    int dims;
};

sAttribute AttributeOf(eElementType type)
{
    switch (type) {
    case eElementType::Float1:
        return {1, GL_FLOAT, GL_FALSE, 1};
    case eElementType::Float2:
        return {2, GL_FLOAT, GL_FALSE, 2};
    case eElementType::Float3:
        return {3, GL_FLOAT, GL_FALSE, 3};
    case eElementType::Float4:
        return {4, GL_FLOAT, GL_FALSE, 4};
    case eElementType::Color:
        return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case eElementType::UByte4:
        return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case eElementType::Short2:
        return {2, GL_SHORT, GL_FALSE, 2};
    case eElementType::Short4:
        return {4, GL_SHORT, GL_FALSE, 4};
    }
    return {4, GL_FLOAT, GL_FALSE, 4};
}

// Points the attributes at the bound vertex buffer; false when there is none.
bool BindVertices(internal::sVertexInputs& inputs)
{
    if (!g_vertices) {
        return false;
    }
    glBindVertexArray(g_vao);
    g_vertices->GLName();
    if (g_layoutSerial == g_vertices->Serial()) {
        inputs = g_layoutInputs;
        return true;
    }
    const sVertexLayout& layout = g_vertices->Layout();
    for (int location = 0; location < 3 + kStageCount; ++location) {
        const sVertexElement* element = nullptr;
        if (location == 0) {
            element = layout.Find(eElementUsage::Position, 0);
        } else if (location == 1) {
            element = layout.Find(eElementUsage::Normal, 0);
        } else if (location == 2) {
            element = layout.Find(eElementUsage::Color, 0);
        } else {
            element = layout.Find(eElementUsage::TexCoord, location - 3);
        }
        auto at = static_cast<GLuint>(location);
        if (element == nullptr) {
            glDisableVertexAttribArray(at);
            if (location == 2) {
                glVertexAttrib4f(at, 1, 1, 1, 1);
            } else {
                glVertexAttrib4f(at, 0, 0, 0, location == 1 ? 0.0F : 1.0F);
            }
            continue;
        }
        sAttribute a = AttributeOf(element->type);
        if (location == 2) {
            inputs.hasDiffuse = true;
        } else if (location >= 3) {
            inputs.texDims[static_cast<std::size_t>(location - 3)] = a.dims;
        }
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, a.size, a.type, a.normalized, static_cast<GLsizei>(layout.stride),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(element->offset)));
    }
    g_layoutSerial = g_vertices->Serial();
    g_layoutInputs = inputs;
    return true;
}

// Everything a draw needs, bound and applied; false when nothing can be drawn.
bool PrepareDraw()
{
    if (!g_created) {
        return false;
    }
    BindTarget();
    ApplyViewport();
    internal::sVertexInputs inputs;
    if (!BindVertices(inputs)) {
        return false;
    }
    ApplySamplers();
    std::array<bool, kStageCount> textured{};
    for (std::size_t i = 0; i < kStageCount; ++i) {
        GLuint name = g_textures[i] ? g_textures[i]->GLName() : 0;
        textured[i] = name != 0;
        if (!g_texturesValid || g_boundTextures[i] != name) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, name);
            if (!g_texturesValid) {
                glBindSampler(static_cast<GLuint>(i), g_samplers[i]);
            }
            g_boundTextures[i] = name;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    g_texturesValid = true;
    internal::ApplyFixedFunction(g_state, inputs, g_viewport, textured);
    return true;
}

} // namespace

namespace internal {

unsigned Generation()
{
    return g_generation.load();
}

void ClearTexture(unsigned name, std::uint32_t argb)
{
    glBindFramebuffer(GL_FRAMEBUFFER, g_scratch);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0F, static_cast<float>((argb >> 8) & 0xFF) / 255.0F,
                 static_cast<float>(argb & 0xFF) / 255.0F, static_cast<float>(argb >> 24) / 255.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
}

} // namespace internal

bool Create(int width, int height, std::string& error)
{
    if (g_created) {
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
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed";
        return false;
    }
    g_generation.fetch_add(1);
    if (!internal::CreateFixedFunction(error)) {
        Report(eReportLevel::Error, "Fixed-function shader failed: %s\n", error.c_str());
        return false;
    }
    glGenFramebuffers(1, &g_fbo);
    glGenFramebuffers(1, &g_present);
    glGenFramebuffers(1, &g_scratch);
    glGenVertexArrays(1, &g_vao);
    glGenSamplers(kStageCount, g_samplers.data());
    g_samplersValid = false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    g_caps.maxTextureSize = maxSize;
    g_caps.vertexShaderVersion = 0x300;
    g_caps.pixelShaderVersion = 0x300;
    g_caps.compressedTextures = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    g_anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    g_created = true;
    g_state = sRenderState{};
    if (!Reset(width, height)) {
        error = "the back buffer could not be made";
        Destroy();
        return false;
    }
    return true;
}

void Destroy()
{
    if (!g_created) {
        return;
    }
    window::MakeGLCurrent();
    g_target.reset();
    g_depth.reset();
    for (auto& texture : g_textures) {
        texture.reset();
    }
    g_vertices.reset();
    g_indices.reset();
    g_layoutSerial = 0;
    g_texturesValid = false;
    DrainDeletions();
    internal::DestroyFixedFunction();
    glDeleteRenderbuffers(1, &g_backColor);
    glDeleteRenderbuffers(1, &g_backDepth);
    g_backColor = 0;
    g_backDepth = 0;
    glDeleteFramebuffers(1, &g_fbo);
    glDeleteFramebuffers(1, &g_present);
    glDeleteFramebuffers(1, &g_scratch);
    glDeleteVertexArrays(1, &g_vao);
    glDeleteSamplers(kStageCount, g_samplers.data());
    g_created = false;
    g_generation.fetch_add(1);
}

bool IsCreated()
{
    return g_created;
}

bool Reset(int width, int height)
{
    if (!g_created || width <= 0 || height <= 0 || width > g_caps.maxTextureSize || height > g_caps.maxTextureSize) {
        Report(eReportLevel::Error, "Back buffer %ix%i cannot be made\n", width, height);
        return false;
    }
    window::MakeGLCurrent();
    g_target.reset();
    g_depth.reset();
    bool ok = MakeBackBuffer(width, height);
    g_viewport = sViewport{0, 0, width, height, 0.0F, 1.0F};
    internal::InvalidateFixedFunction();
    return ok;
}

int BackBufferWidth()
{
    return g_width;
}

int BackBufferHeight()
{
    return g_height;
}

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
        if (std::find(modes.begin(), modes.end(), m) == modes.end()) {
            modes.push_back(m);
        }
    }
    return modes;
}

sCaps Caps()
{
    return g_caps;
}

std::uint64_t AvailableTextureMemory()
{
    std::int64_t left = kTextureBudget - g_textureBytes.load();
    return static_cast<std::uint64_t>(std::max<std::int64_t>(left, 1));
}

void CountTextureMemory(std::int64_t delta)
{
    g_textureBytes.fetch_add(delta);
}

bool UseCompressedUpload()
{
    return g_caps.compressedTextures && g_allowCompressed.load();
}

void AllowCompressedUpload(bool allow)
{
    g_allowCompressed.store(allow);
}

void AllowShaderVariants(bool allow)
{
    internal::AllowVariants(allow);
}

void QueueDelete(eGLKind kind, unsigned name)
{
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back({kind, name});
}

void BeginFrame()
{
    if (!g_created) {
        return;
    }
    DrainDeletions();
    // Contents filled by other threads go up now rather than in the middle of drawing.
    for (auto& texture : g_textures) {
        if (texture) {
            texture->GLName();
        }
    }
}

void Present()
{
    if (!g_created) {
        return;
    }
    DrainDeletions();
    int windowWidth = 0;
    int windowHeight = 0;
    window::DrawableSize(windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (windowWidth > 0 && windowHeight > 0) {
        sViewport r = FitRect(g_width, g_height, windowWidth, windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g_present);
        // Our rows run top-down; the window's run bottom-up.
        glBlitFramebuffer(0, 0, g_width, g_height, r.x, r.y + r.height, r.x + r.width, r.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    window::SwapGL();
    glBindFramebuffer(GL_FRAMEBUFFER, g_fbo);
    internal::InvalidateFixedFunction();
}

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

void SetRenderTarget(const std::shared_ptr<cGpuTexture>& target)
{
    g_target = target && target->IsRenderTarget() ? target : nullptr;
    g_viewport = sViewport{0, 0, TargetWidth(), TargetHeight(), 0.0F, 1.0F};
}

std::shared_ptr<cGpuTexture> RenderTarget()
{
    return g_target;
}

void SetDepthStencil(const std::shared_ptr<cGpuDepthStencil>& surface)
{
    g_depth = surface;
}

void SetViewport(const sViewport& viewport)
{
    g_viewport = viewport;
}

sViewport Viewport()
{
    return g_viewport;
}

void Clear(std::uint32_t flags, std::uint32_t argb, float depth, std::uint8_t stencil)
{
    if (!g_created || flags == 0) {
        return;
    }
    BindTarget();
    int x0 = std::clamp(g_viewport.x, 0, TargetWidth());
    int y0 = std::clamp(g_viewport.y, 0, TargetHeight());
    int x1 = std::clamp(g_viewport.x + g_viewport.width, x0, TargetWidth());
    int y1 = std::clamp(g_viewport.y + g_viewport.height, y0, TargetHeight());
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    GLbitfield mask = 0;
    if ((flags & kClearColor) != 0) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0F, static_cast<float>((argb >> 8) & 0xFF) / 255.0F,
                     static_cast<float>(argb & 0xFF) / 255.0F, static_cast<float>(argb >> 24) / 255.0F);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & kClearDepth) != 0) {
        glDepthMask(GL_TRUE);
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kClearStencil) != 0) {
        glStencilMask(0xFF);
        glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    internal::InvalidateFixedFunction();
}

sRenderState& State()
{
    return g_state;
}

void SetTexture(int stage, const std::shared_ptr<cGpuTexture>& texture)
{
    if (stage >= 0 && stage < kStageCount) {
        g_textures[static_cast<std::size_t>(stage)] = texture;
    }
}

std::shared_ptr<cGpuTexture> Texture(int stage)
{
    return stage >= 0 && stage < kStageCount ? g_textures[static_cast<std::size_t>(stage)] : nullptr;
}

void SetVertexBuffer(const std::shared_ptr<cGpuVertexBuffer>& buffer)
{
    g_vertices = buffer;
}

void SetIndexBuffer(const std::shared_ptr<cGpuIndexBuffer>& buffer)
{
    g_indices = buffer;
}

void DrawTriangles(std::uint32_t startVertex, std::uint32_t triangleCount)
{
    if (triangleCount == 0 || !PrepareDraw()) {
        return;
    }
    std::uint64_t end = startVertex + static_cast<std::uint64_t>(triangleCount) * 3;
    if (end > g_vertices->Capacity()) {
        Report(eReportLevel::Warning, "Draw of %u triangles from vertex %u passes the buffer's end\n", triangleCount,
               startVertex);
        return;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(startVertex), static_cast<GLsizei>(triangleCount * 3));
}

void DrawIndexedTriangles(std::int32_t baseVertex, std::uint32_t startIndex, std::uint32_t triangleCount)
{
    if (triangleCount == 0 || !g_indices || !PrepareDraw()) {
        return;
    }
    std::uint64_t end = startIndex + static_cast<std::uint64_t>(triangleCount) * 3;
    if (end > g_indices->Capacity()) {
        Report(eReportLevel::Warning, "Draw of %u indexed triangles from index %u passes the buffer's end\n",
               triangleCount, startIndex);
        return;
    }
    // The driver would read past the vertices without complaint; this costs a look at the indices drawn.
    std::int64_t last = static_cast<std::int64_t>(baseVertex) + g_indices->MaxIndex(startIndex, triangleCount * 3);
    if (baseVertex < 0 || last >= static_cast<std::int64_t>(g_vertices->Capacity())) {
        Report(eReportLevel::Warning, "Indexed draw reaches vertex %lld of %u\n", static_cast<long long>(last),
               g_vertices->Capacity());
        return;
    }
    g_indices->GLName();
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(triangleCount * 3), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
}

bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height)
{
    if (!g_created) {
        return false;
    }
    BindTarget();
    width = TargetWidth();
    height = TargetHeight();
    argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes read into little-endian words give ARGB.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    return true;
}

} // namespace platform::gpu
