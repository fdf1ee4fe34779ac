// Targets, clears and draws of the device.

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform::gpu {
namespace {

using internal::cGLCache;
using internal::Device;
using internal::sPendingClear;

// Clears and viewports are sized by the bound colour target. With no render-target texture set,
// that is the back buffer.
int TargetWidth()
{
    const internal::sDeviceState& d = Device();
    return d.target ? d.target->Width() : d.width;
}

int TargetHeight()
{
    const internal::sDeviceState& d = Device();
    return d.target ? d.target->Height() : d.height;
}

// Clears a rectangle of the bound framebuffer.
void ExecuteClear(const sPendingClear& c)
{
    // glClear ignores the viewport but obeys the scissor rectangle and the write masks. So the
    // rectangle is set as a scissor, and the mask of each plane being cleared is opened first;
    // otherwise a mask left by an earlier draw would keep the clear from landing.
    cGLCache& gl = Device().gl;
    gl.Enable(cGLCache::kScissor, true);
    // The right and bottom edges are exclusive: x0 = 10 and x1 = 110 clear 100 columns, 10 to 109.
    // Equal edges give a zero-sized scissor, and nothing is cleared.
    gl.Scissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    if ((c.mask & GL_COLOR_BUFFER_BIT) != 0) {
        gl.ColorMaskAll();
        gl.ClearColor(c.argb);
    }
    if ((c.mask & GL_DEPTH_BUFFER_BIT) != 0) {
        gl.DepthMask(true);
        gl.ClearDepth(c.depth);
    }
    if ((c.mask & GL_STENCIL_BUFFER_BIT) != 0) {
        gl.StencilMaskAll();
        gl.ClearStencil(c.stencil);
    }
    glClear(c.mask);
    gl.Enable(cGLCache::kScissor, false);
}

// True when inner lies wholly within outer; equal rectangles cover each other. Clear uses this to
// find waiting clears whose result would be overwritten anyway.
bool Covers(const sPendingClear& outer, const sPendingClear& inner)
{
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Carries out the waiting clear of the back buffer's depth-stencil through a framebuffer of its own.
void FlushBackDepthAside()
{
    // Used when the drawing framebuffer cannot hold the waiting rectangle. It leaves the scratch
    // framebuffer bound, so BindTarget binds its own framebuffer only afterwards.
    internal::sDeviceState& d = Device();
    if (d.pendingDepth.mask == 0) {
        return;
    }
    d.gl.BindFramebuffer(d.scratch);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.backDepth);
    // This framebuffer has no colour attachment here, so colour output is switched off while it is
    // cleared. The draw buffer is part of the framebuffer's own state, so it is put back below,
    // after the depth-stencil has been detached again.
    glDrawBuffer(GL_NONE);
    ExecuteClear(d.pendingDepth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    d.pendingDepth = {};
}

// Binds the drawing framebuffer with the current colour target and depth-stencil surface, after the waiting
// clears of what it uses.
void BindTarget()
{
    // Works in a fixed order: fetch GL names, run the clears that need another framebuffer, bind
    // the drawing framebuffer, update its attachments, then run the remaining clears in place.
    // Draws, immediate clears and pixel reads all come through here, so none of them can overtake
    // a clear still waiting on a surface they use.
    internal::sDeviceState& d = Device();
    // Names first: making a render target's texture may clear it through another framebuffer.
    GLuint color = d.target ? d.target->GLName() : d.backColor;
    GLuint depth = d.depth ? d.depth->GLName() : d.backDepth;
    // Selects the attachment call and also guards the back buffer's waiting colour clear, which
    // stays queued while a texture is the target.
    bool isTexture = static_cast<bool>(d.target);
    // A waiting clear is carried out in this framebuffer when it holds what the clear covers, else aside.
    int areaWidth = std::min(TargetWidth(), d.depth ? d.depth->Width() : d.width);
    // Rendering reaches only the area that both attachments share. With a 1024x768 back buffer and
    // an extra 512x512 depth surface the area is 512x512, so a waiting 1024x768 colour clear does
    // not fit and goes through FlushBackColor instead.
    int areaHeight = std::min(TargetHeight(), d.depth ? d.depth->Height() : d.height);
    auto fits = [&](const sPendingClear& c) { return c.mask != 0 && c.x1 <= areaWidth && c.y1 <= areaHeight; };
    bool colorInPlace = !isTexture && fits(d.pendingColor);
    // The back buffer's depth clear can run here only if its own depth-stencil is attached. With
    // an extra surface set it keeps waiting.
    bool depthInPlace = !d.depth && fits(d.pendingDepth);
    if (!isTexture && !colorInPlace) {
        internal::FlushBackColor();
    }
    if (!d.depth && !depthInPlace) {
        FlushBackDepthAside();
    }
    d.gl.BindFramebuffer(d.fbo);
    // The kind is compared as well as the name because GL numbers textures and renderbuffers
    // separately: texture 3 and renderbuffer 3 are different objects.
    if (color != d.attachedColor || isTexture != d.attachedColorIsTexture) {
        if (isTexture) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        d.attachedColor = color;
        d.attachedColorIsTexture = isTexture;
    }
    if (depth != d.attachedDepth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        d.attachedDepth = depth;
    }
    // Run only after the attachments are right, since the clear acts on whatever is attached. The
    // record is then emptied so the clear does not run again over later drawing.
    if (colorInPlace) {
        ExecuteClear(d.pendingColor);
        d.pendingColor = {};
    }
    if (depthInPlace) {
        ExecuteClear(d.pendingDepth);
        d.pendingDepth = {};
    }
}

// Anisotropic counts as linear here; its degree is set separately in ApplySamplers. Neither result
// is a mipmap filter, so sampling stays on the base level.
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
    // Every mode not listed above repeats the texture.
    default:
        return GL_REPEAT;
    }
}

void ApplySamplers()
{
    // Each stage has its own sampler object, bound on every draw, while its parameters are sent
    // only when they differ from those last applied. Clearing samplersValid makes the next draw
    // send them all again.
    internal::sDeviceState& d = Device();
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const sSampler& s = d.state.samplers[i];
        GLuint name = d.samplers[i];
        d.gl.BindSampler(static_cast<int>(i), name);
        if (d.samplersValid && s == d.appliedSamplers[i]) {
            continue;
        }
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, FilterOf(s.minFilter));
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, FilterOf(s.magFilter));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, AddressOf(s.addressU));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, AddressOf(s.addressV));
        // The colour is packed as ARGB and GL wants RGBA floats: 0x80FF0000 becomes 1.0, 0.0, 0.0
        // and about 0.5 for alpha.
        float border[4] = {static_cast<float>((s.borderColor >> 16) & 0xFF) / 255.0F,
                           static_cast<float>((s.borderColor >> 8) & 0xFF) / 255.0F,
                           static_cast<float>(s.borderColor & 0xFF) / 255.0F,
                           static_cast<float>(s.borderColor >> 24) / 255.0F};
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, border);
        if (d.anisotropic) {
            // GL rejects values below 1, hence the lower bound. Other filters send 1.0 explicitly,
            // which undoes a higher degree left in the sampler object by an earlier state.
            float anisotropy =
                s.minFilter == eFilter::Anisotropic ? static_cast<float>(std::max(1, s.maxAnisotropy)) : 1.0F;
            glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        }
        d.appliedSamplers[i] = s;
    }
    d.samplersValid = true;
}

// The form glVertexAttribPointer expects, plus the real number of components. The two counts
// differ for colours, where size holds the GL_BGRA token instead of 4.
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
        // An ARGB word lies in little-endian memory as B, G, R, A, which GL_BGRA puts back in
        // order. Normalizing maps 0..255 to 0..1.
        return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case eElementType::UByte4:
        // Not normalized: a byte of 200 reaches the shader as 200.0. The short types below behave
        // the same way.
        return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case eElementType::Short2:
        return {2, GL_SHORT, GL_FALSE, 2};
    case eElementType::Short4:
        return {4, GL_SHORT, GL_FALSE, 4};
    }
    return {4, GL_FLOAT, GL_FALSE, 4};
}

// Position, normal, diffuse, the texture coordinate sets, then the inputs only effects read.
constexpr int kLocationCount = 3 + kStageCount + 4;
// First location after the texture coordinate sets. The four locations from here on follow the
// order of kUsages in ElementFor, so the 4 in kLocationCount and that table must change together.
constexpr int kEffectInputs = 3 + kStageCount;
// Maps a shader input location to the layout's element; callers treat null as an input the layout
// lacks. Texture coordinate sets start at 3, so location 4 asks for set 1.
const sVertexElement* ElementFor(const sVertexLayout& layout, int location)
{
    if (location == 0) {
        return layout.Find(eElementUsage::Position, 0);
    }
    if (location == 1) {
        return layout.Find(eElementUsage::Normal, 0);
    }
    if (location == 2) {
        return layout.Find(eElementUsage::Color, 0);
    }
    if (location >= kEffectInputs) {
        static const eElementUsage kUsages[] = {eElementUsage::BlendWeight, eElementUsage::BlendIndices,
                                                eElementUsage::Tangent, eElementUsage::Binormal};
        return layout.Find(kUsages[location - kEffectInputs], 0);
    }
    return layout.Find(eElementUsage::TexCoord, location - 3);
}

// Points the enabled attributes into the bound buffer.
void PointAttributes(const sVertexLayout& layout)
{
    // glVertexAttribPointer records the array buffer bound at the time of the call, so the right
    // vertex buffer must be bound before this runs. The pointer argument is then a byte offset
    // into that buffer.
    for (int location = 0; location < kLocationCount; ++location) {
        const sVertexElement* element = ElementFor(layout, location);
        if (element != nullptr) {
            sAttribute a = AttributeOf(element->type);
            glVertexAttribPointer(static_cast<GLuint>(location), a.size, a.type, a.normalized,
                                  static_cast<GLsizei>(layout.stride),
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(element->offset)));
        }
    }
}

// Binds the vertex buffer and its attributes; false when there is none. A buffer of the layout already set up
// only re-points the attributes.
bool BindVertices(internal::sVertexInputs& inputs)
{
    internal::sDeviceState& d = Device();
    cGpuVertexBuffer* vertices = d.vertices.load(std::memory_order_relaxed);
    if (vertices == nullptr) {
        return false;
    }
    // Attribute enables and pointers are stored in the vertex array object, so it has to be bound
    // before anything below changes or relies on them.
    d.gl.BindVertexArray(d.vao);
    GLuint name = vertices->GLName();
    // The same buffer as last time needs no attribute work. The cached inputs still hold, because
    // they depend on the layout alone.
    if (d.pointedValid && name == d.pointedBuffer) {
        inputs = d.inputs;
        return true;
    }
    const sVertexLayout& layout = vertices->Layout();
    if (d.pointedValid && layout == d.pointedLayout) {
        PointAttributes(layout);
        d.pointedBuffer = name;
        inputs = d.inputs;
        return true;
    }
    inputs = {};
    for (int location = 0; location < kLocationCount; ++location) {
        const sVertexElement* element = ElementFor(layout, location);
        auto at = static_cast<GLuint>(location);
        // A disabled attribute reads a constant instead. Missing diffuse reads as opaque white, a
        // missing normal as all zeros, and anything else as 0, 0, 0, 1.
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
        } else if (location >= 3 && location < kEffectInputs) {
            // Records how many components the set carries, 2 for Float2 or Short2, for the
            // fixed-function path to use.
            inputs.texDims[static_cast<std::size_t>(location - 3)] = a.dims;
        }
        glEnableVertexAttribArray(at);
    }
    PointAttributes(layout);
    // Recorded once enables and pointers both match this layout, since the two shortcuts above
    // trust these fields.
    d.pointedBuffer = name;
    d.pointedLayout = layout;
    d.pointedValid = true;
    d.inputs = inputs;
    return true;
}

// Everything a draw needs, bound and applied; false when nothing can be drawn.
bool PrepareDraw()
{
    // Shared first half of both draw calls. After a true result the caller may rely on a non-null
    // vertex buffer.
    internal::sDeviceState& d = Device();
    if (!d.created) {
        return false;
    }
    // Comes before the state below because it may run waiting clears, which change the scissor,
    // the colour mask and other write masks.
    BindTarget();
    d.gl.Enable(cGLCache::kScissor, false);
    d.gl.ColorMaskAll();
    d.gl.Viewport(d.viewport.x, d.viewport.y, d.viewport.width, d.viewport.height);
    d.gl.DepthRange(d.viewport.minZ, d.viewport.maxZ);
    internal::sVertexInputs inputs;
    if (!BindVertices(inputs)) {
        return false;
    }
    ApplySamplers();
    // Tells the fixed-function path which stages really have a texture. A stage without one gets
    // name 0 bound, so the texture of an earlier draw does not linger there.
    std::array<bool, kStageCount> textured{};
    for (std::size_t i = 0; i < kStageCount; ++i) {
        GLuint name = d.textures[i] ? d.textures[i]->GLName() : 0;
        textured[i] = name != 0;
        d.gl.BindTexture(static_cast<int>(i), name);
    }
    // Between BeginPass and EndPass of an effect its shaders replace the fixed-function ones; both
    // paths start from the same state block.
    if (internal::EffectPassActive()) {
        internal::ApplyEffect(d.state, d.viewport);
    } else {
        internal::ApplyFixedFunction(d.state, inputs, d.viewport, textured);
    }
    return true;
}

} // namespace

namespace internal {

// A colour clear still waiting means nothing has been drawn to the back buffer since, because
// BindTarget would have carried it out. If it also covers the whole buffer, every pixel has its
// colour and the answer needs no GL work. On false, argb is left as it was.
bool BackBufferIsSolid(std::uint32_t& argb)
{
    const sDeviceState& d = Device();
    const sPendingClear& c = d.pendingColor;
    if (c.mask == 0 || c.x0 > 0 || c.y0 > 0 || c.x1 < d.width || c.y1 < d.height) {
        return false;
    }
    argb = c.argb;
    return true;
}

void FlushBackColor()
{
    // Does nothing when no clear waits. Otherwise it leaves the present framebuffer bound, so a
    // caller about to draw must bind its own afterwards.
    sDeviceState& d = Device();
    if (d.pendingColor.mask == 0) {
        return;
    }
    // The present framebuffer holds the back buffer's colour alone.
    d.gl.BindFramebuffer(d.present);
    ExecuteClear(d.pendingColor);
    d.pendingColor = {};
}

} // namespace internal

void SetRenderTarget(const std::shared_ptr<cGpuTexture>& target)
{
    internal::sDeviceState& d = Device();
    // A texture that is not a render target is treated like null and selects the back buffer. The
    // target is stored before the viewport is set, because TargetWidth and TargetHeight read it.
    d.target = target && target->IsRenderTarget() ? target : nullptr;
    d.viewport = sViewport{0, 0, TargetWidth(), TargetHeight(), 0.0F, 1.0F};
}

std::shared_ptr<cGpuTexture> RenderTarget()
{
    return Device().target;
}

void SetDepthStencil(const std::shared_ptr<cGpuDepthStencil>& surface)
{
    // Only remembered here; BindTarget attaches it when the framebuffer is next used. The viewport
    // is not changed.
    Device().depth = surface;
}

void SetViewport(const sViewport& viewport)
{
    Device().viewport = viewport;
}

sViewport Viewport()
{
    return Device().viewport;
}

void Clear(std::uint32_t flags, std::uint32_t argb, float depth, std::uint8_t stencil)
{
    // Clears of the back buffer's own surfaces are recorded where possible and run later by
    // BindTarget or a flush. Clears of textures and extra depth surfaces run at once.
    internal::sDeviceState& d = Device();
    if (!d.created || flags == 0) {
        return;
    }
    sPendingClear c;
    c.argb = argb;
    c.depth = depth;
    c.stencil = stencil;
    // Limits the viewport to the target. On a 640-wide target, x = -10 with width 100 gives
    // columns 0 to 89. The far edges are clamped from x0 and y0 upwards, so a viewport wholly
    // outside gives an empty rectangle, not an inverted one.
    c.x0 = std::clamp(d.viewport.x, 0, TargetWidth());
    c.y0 = std::clamp(d.viewport.y, 0, TargetHeight());
    c.x1 = std::clamp(d.viewport.x + d.viewport.width, c.x0, TargetWidth());
    c.y1 = std::clamp(d.viewport.y + d.viewport.height, c.y0, TargetHeight());
    unsigned colorBits = (flags & kClearColor) != 0 ? GL_COLOR_BUFFER_BIT : 0U;
    unsigned depthBits = ((flags & kClearDepth) != 0 ? GL_DEPTH_BUFFER_BIT : 0U) |
                         ((flags & kClearStencil) != 0 ? GL_STENCIL_BUFFER_BIT : 0U);
    // The back buffer's clears wait for the next use of what they clear; a waiting clear this one covers is
    // dropped.
    if (colorBits != 0 && !d.target) {
        if (d.pendingColor.mask != 0 && Covers(c, d.pendingColor)) {
            d.pendingColor = {};
        }
        // If an uncovered clear is still waiting, the new one keeps its bits and runs at once
        // below. BindTarget executes the older one first, so a small clear after a full one still
        // ends up on top.
        if (d.pendingColor.mask == 0) {
            d.pendingColor = c;
            d.pendingColor.mask = colorBits;
            colorBits = 0;
        }
    }
    if (depthBits != 0 && !d.depth) {
        sPendingClear& p = d.pendingDepth;
        if (p.mask != 0 && Covers(c, p)) {
            // Only the planes cleared again are dropped; a waiting stencil clear survives a new
            // depth clear.
            p.mask &= ~depthBits;
        }
        // One record holds a single rectangle, so depth and stencil clears can share it only if
        // their rectangles are equal.
        bool sameRect = p.x0 == c.x0 && p.y0 == c.y0 && p.x1 == c.x1 && p.y1 == c.y1;
        if (p.mask == 0 || sameRect) {
            // Merges the two clears. With stencil 5 waiting and a new depth clear to 1.0 over the
            // same rectangle, the record ends with both bits, stencil 5 and depth 1.0. Any kept
            // bit is one the new clear does not set, as repeated planes were removed above.
            unsigned keep = p.mask;
            std::uint8_t keptStencil = p.stencil;
            float keptDepth = p.depth;
            p = c;
            p.mask = keep | depthBits;
            if ((keep & GL_STENCIL_BUFFER_BIT) != 0) {
                p.stencil = keptStencil;
            }
            if ((keep & GL_DEPTH_BUFFER_BIT) != 0) {
                p.depth = keptDepth;
            }
            depthBits = 0;
        }
    }
    // Everything was deferred, so no framebuffer needs binding yet.
    if ((colorBits | depthBits) == 0) {
        return;
    }
    BindTarget();
    c.mask = colorBits | depthBits;
    ExecuteClear(c);
}

sRenderState& State()
{
    return Device().state;
}

void SetTexture(int stage, const std::shared_ptr<cGpuTexture>& texture)
{
    // A stage out of range is ignored; Texture returns null for one.
    if (stage >= 0 && stage < kStageCount) {
        Device().textures[static_cast<std::size_t>(stage)] = texture;
    }
}

std::shared_ptr<cGpuTexture> Texture(int stage)
{
    return stage >= 0 && stage < kStageCount ? Device().textures[static_cast<std::size_t>(stage)] : nullptr;
}

void SetVertexBuffer(const std::shared_ptr<cGpuVertexBuffer>& buffer)
{
    Device().vertices.store(buffer.get(), std::memory_order_relaxed);
}

void SetIndexBuffer(const std::shared_ptr<cGpuIndexBuffer>& buffer)
{
    Device().indices = buffer;
}

void DrawTriangles(std::uint32_t startVertex, std::uint32_t triangleCount)
{
    if (triangleCount == 0 || !PrepareDraw()) {
        return;
    }
    cGpuVertexBuffer* vertices = Device().vertices.load(std::memory_order_relaxed);
    // One past the last vertex read: start 6 with 2 triangles gives 12, which a 12-vertex buffer
    // allows. The sum is 64-bit because 1431655766 triangles times 3 would wrap to 2 in 32 bits
    // and pass the check.
    std::uint64_t end = startVertex + static_cast<std::uint64_t>(triangleCount) * 3;
    if (end > vertices->GLCapacity()) {
        Report(eReportLevel::Warning, "Draw of %u triangles from vertex %u passes the buffer's end\n", triangleCount,
               startVertex);
        return;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(startVertex), static_cast<GLsizei>(triangleCount * 3));
}

void DrawIndexedTriangles(std::int32_t baseVertex, std::uint32_t startIndex, std::uint32_t triangleCount)
{
    internal::sDeviceState& d = Device();
    if (triangleCount == 0 || !d.indices || !PrepareDraw()) {
        return;
    }
    // The returned name is not used. GL keeps the index buffer binding inside the vertex array
    // object, so this call stays after PrepareDraw, which binds that object.
    d.indices->GLName();
    std::uint64_t end = startIndex + static_cast<std::uint64_t>(triangleCount) * 3;
    std::uint16_t maxIndex = 0;
    // The range is checked first, so the search for the largest index runs only over indices
    // inside the buffer.
    if (end > d.indices->GLCapacity() || !d.indices->GLMaxIndex(startIndex, triangleCount * 3, maxIndex)) {
        Report(eReportLevel::Warning, "Draw of %u indexed triangles from index %u passes the buffer's end\n",
               triangleCount, startIndex);
        return;
    }
    // The driver would read past the vertices without complaint.
    std::int64_t last = static_cast<std::int64_t>(baseVertex) + maxIndex;
    std::uint32_t capacity = d.vertices.load(std::memory_order_relaxed)->GLCapacity();
    // With base vertex 100 and largest index 23 the draw reaches vertex 123, so the buffer must
    // hold at least 124.
    if (baseVertex < 0 || last >= static_cast<std::int64_t>(capacity)) {
        Report(eReportLevel::Warning, "Indexed draw reaches vertex %lld of %u\n", static_cast<long long>(last),
               capacity);
        return;
    }
    // Indices are 16-bit and GL takes the start as a byte offset, so start index 36 becomes 72. GL
    // adds the base vertex to each index after reading it.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(triangleCount * 3), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
}

bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height)
{
    if (!Device().created) {
        return false;
    }
    // Also carries out clears waiting on the target, so the pixels read include them.
    BindTarget();
    width = TargetWidth();
    height = TargetHeight();
    argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Rows are stored as GL returns them, from y = 0 up, with no flip. Clear also passes viewport
    // y to GL unflipped, so row 0 is the top row here.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes read into little-endian words give ARGB.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    return true;
}

} // namespace platform::gpu
