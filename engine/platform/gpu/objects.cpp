/*
 * Keeps textures, vertex buffers and index buffers as CPU copies that are sent to GL only when
 * needed, and makes depth-stencil surfaces, which live in GL alone. Writers change a copy under
 * the object's mutex through Lock and Unlock, Fill, Resize or SetData, then mark what changed and
 * raise m_pending. GLName, called on the main thread, creates the GL object, uploads the marked
 * changes unless the copy is locked, and returns the name; without pending changes it skips the
 * mutex. Each GL name is kept with the device generation it was made under, so a new device leads
 * to a new object filled from the CPU copy. Destructors queue names for deletion instead of
 * calling GL.
 */
#include "engine/platform/gpu/objects.h"

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <epoxy/gl.h>
#include <squish.h>

#include <algorithm>
#include <cstring>

namespace platform::gpu {
namespace {

// How one eFormat is handed to glTexImage2D, and how the shader sees its channels.
struct sGLFormat
{
    GLint internal;
    GLenum format;
    GLenum type;
    // The source of the red, green, blue and alpha a shader reads, in that order.
    GLint swizzle[4];
};

// Starts from the A8R8G8B8 description, which also serves formats without a case of their own, and
// changes it where a format differs.
sGLFormat GLFormatOf(eFormat format)
{
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    // An ARGB value lies in memory as blue, green, red, alpha on a little-endian machine, hence
    // GL_BGRA with bytes.
    sGLFormat f{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    switch (format) {
    case eFormat::R8G8B8:
        f = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        break;
    case eFormat::X8R8G8B8:
        // The fourth byte is uploaded as it is but never sampled; alpha reads as one.
        f.swizzle[3] = GL_ONE;
        break;
    case eFormat::R5G6B5:
        f = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        break;
    case eFormat::A1R5G5B5:
        // The REV types count components from the low bits up: with GL_BGRA, blue takes the lowest
        // five bits and alpha the top one.
        f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        break;
    case eFormat::A4R4G4B4:
        f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        break;
    case eFormat::V8U8:
        // Two signed bytes arrive as red and green in -1..1; the channels the format lacks read as
        // one.
        f = {GL_RG8_SNORM, GL_RG, GL_BYTE, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}};
        break;
    case eFormat::A8:
        // The single channel is stored as red and swizzled into alpha, while the colour reads as
        // black.
        f = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        break;
    case eFormat::DXT1:
    case eFormat::DXT3:
        // Decoded to RGBA bytes when S3TC is not offered.
        f = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        break;
    default:
        break;
    }
    return f;
}

// One texel of an uncompressed format from ARGB.
void EncodeTexel(eFormat format, std::uint32_t argb, std::uint8_t* out)
{
    std::uint32_t a = argb >> 24;
    std::uint32_t r = (argb >> 16) & 0xFF;
    std::uint32_t g = (argb >> 8) & 0xFF;
    std::uint32_t b = argb & 0xFF;
    std::uint16_t v16 = 0;
    switch (format) {
    case eFormat::R8G8B8:
        out[0] = static_cast<std::uint8_t>(b);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(r);
        return;
    case eFormat::A8R8G8B8:
    case eFormat::X8R8G8B8:
        out[0] = static_cast<std::uint8_t>(b);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(r);
        out[3] = static_cast<std::uint8_t>(a);
        return;
    case eFormat::A8:
        out[0] = static_cast<std::uint8_t>(a);
        return;
    case eFormat::R5G6B5:
        // Keeps the top bits of each channel. 0xFFFF8000 gives 31 << 11 | 32 << 5 | 0 = 0xFC00,
        // stored as the bytes 00 FC.
        v16 = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case eFormat::A1R5G5B5:
        // One bit of alpha remains: 0x80 and above count as opaque, less as transparent.
        v16 = static_cast<std::uint16_t>(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case eFormat::A4R4G4B4:
        v16 = static_cast<std::uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
    case eFormat::V8U8:
        // The low 16 bits are taken as raw texel bytes, not as colours: bits 0-7 become the first
        // component and bits 8-15 the second.
        v16 = static_cast<std::uint16_t>(argb & 0xFFFF);
        break;
    default:
        // Compressed formats have no single texel to write, so out stays untouched; Fill handles
        // them by block.
        return;
    }
    // The 16-bit formats are written low byte first, as a little-endian machine lays out the
    // shorts GL reads.
    out[0] = static_cast<std::uint8_t>(v16 & 0xFF);
    out[1] = static_cast<std::uint8_t>(v16 >> 8);
}

} // namespace

// Returns null, after a report, when the size or format cannot be used. No GL call is made here;
// the GL texture appears at the first GLName.
std::shared_ptr<cGpuTexture> cGpuTexture::Create(int width, int height, eFormat format, bool renderTarget)
{
    if (format == eFormat::Unknown || LevelBytes(format, width, height) == 0) {
        Report(eReportLevel::Error, "GPU texture %ix%i of format %i cannot be made\n", width, height,
               static_cast<int>(format));
        return nullptr;
    }
    // UploadBound gives every render target GL_RGBA8 storage, so only the two formats with 8-bit
    // channels and 32-bit texels are accepted.
    if (renderTarget && format != eFormat::A8R8G8B8 && format != eFormat::X8R8G8B8) {
        Report(eReportLevel::Error, "Render targets are A8R8G8B8 or X8R8G8B8 (asked for format %i)\n",
               static_cast<int>(format));
        return nullptr;
    }
    return std::shared_ptr<cGpuTexture>(new cGpuTexture(width, height, format, renderTarget));
}

cGpuTexture::cGpuTexture(int width, int height, eFormat format, bool renderTarget)
    : m_width(width), m_height(height), m_format(format), m_renderTarget(renderTarget)
{
    // Kept so that the destructor takes off exactly what was added here.
    m_counted = LevelBytes(format, width, height);
    // A render target's pixels live in GL alone: it has no CPU copy, and Lock refuses it.
    if (!renderTarget) {
        m_bytes.assign(m_counted, 0);
    }
    CountTextureMemory(static_cast<std::int64_t>(m_counted));
}

cGpuTexture::~cGpuTexture()
{
    CountTextureMemory(-static_cast<std::int64_t>(m_counted));
    // A name from an older device went with its context; deleting it now could hit a new object
    // that was given the same number.
    if (m_name != 0 && m_generation == internal::Generation()) {
        QueueDelete(eGLKind::Texture, m_name);
    }
}

// The mutex is released on return while the caller goes on writing through the pointer. Until
// Unlock, m_locked is what keeps Fill from changing the bytes and GLName from uploading them. A
// second Lock meanwhile returns null.
std::uint8_t* cGpuTexture::Lock()
{
    std::lock_guard lock(m_mutex);
    if (m_renderTarget || m_locked) {
        return nullptr;
    }
    m_locked = true;
    return m_bytes.data();
}

void cGpuTexture::Unlock()
{
    std::lock_guard lock(m_mutex);
    if (m_locked) {
        m_locked = false;
        // No range is tracked for textures, so each Unlock leads to a full upload.
        m_dirty = true;
        // The release store pairs with the acquire load at the start of GLName, which reads the
        // flag without the mutex.
        m_pending.store(true, std::memory_order_release);
    }
}

void cGpuTexture::Fill(std::uint32_t argb)
{
    std::lock_guard lock(m_mutex);
    // Only the colour is noted, as the clear needs GL and the main thread. GLName carries it out,
    // and a later Fill before that simply replaces the colour.
    if (m_renderTarget) {
        m_hasFill = true;
        m_fill = argb;
        m_pending.store(true, std::memory_order_release);
        return;
    }
    // The lock holder owns the bytes, so the fill is dropped, not postponed.
    if (m_locked) {
        return;
    }
    if (IsCompressed(m_format)) {
        // One block of 4 x 4 texels at four bytes each, in the RGBA order squish reads.
        std::uint8_t rgba[64];
        for (int i = 0; i < 16; ++i) {
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(argb >> 16);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(argb);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
        }
        std::size_t blockBytes = m_format == eFormat::DXT1 ? 8 : 16;
        std::uint8_t block[16];
        // All blocks of a solid colour are alike, so one is compressed and then copied over the
        // whole level.
        squish::Compress(rgba, block, m_format == eFormat::DXT1 ? squish::kDxt1 : squish::kDxt3);
        for (std::size_t at = 0; at + blockBytes <= m_bytes.size(); at += blockBytes) {
            std::memcpy(m_bytes.data() + at, block, blockBytes);
        }
    } else {
        std::uint8_t texel[4];
        EncodeTexel(m_format, argb, texel);
        auto size = static_cast<std::size_t>(BytesPerTexel(m_format));
        // The bound stops before a texel that would run past the end of the copy.
        for (std::size_t at = 0; at + size <= m_bytes.size(); at += size) {
            std::memcpy(m_bytes.data() + at, texel, size);
        }
    }
    m_dirty = true;
    m_pending.store(true, std::memory_order_release);
}

// Returns a copy taken under the mutex; for a render target it is empty.
std::vector<std::uint8_t> cGpuTexture::Contents()
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

unsigned cGpuTexture::GLName()
{
    // The common case: nothing changed and the name belongs to this device, so no lock is taken. A
    // change made just after the check is picked up at the next use.
    if (!m_pending.load(std::memory_order_acquire) && m_name != 0 && m_generation == internal::Generation()) {
        return m_name;
    }
    std::lock_guard lock(m_mutex);
    // Writers raise the flag while holding the mutex, so none can slip in between this reset and
    // the upload below. The mutex gives the ordering, so a relaxed store is enough.
    m_pending.store(false, std::memory_order_relaxed);
    if (m_generation != internal::Generation()) {
        // The old name is dropped without a delete, since its context is gone.
        m_name = 0;
        m_generation = internal::Generation();
    }
    if (m_name == 0) {
        glGenTextures(1, &m_name);
        // A new GL texture has no storage, so it needs an upload even when the CPU copy has not
        // changed.
        m_dirty = true;
    }
    if (m_dirty && !m_locked) {
        Upload();
        m_dirty = false;
    }
    if (m_dirty) {
        m_pending.store(true, std::memory_order_relaxed); // still locked: try again at the next use
    }
    // Must follow the upload, which gives the texture the storage that the clear draws into.
    // Render targets cannot be locked, so theirs is never put off.
    if (m_hasFill) {
        m_hasFill = false;
        internal::ClearTexture(m_name, m_fill);
    }
    return m_name;
}

void cGpuTexture::Upload()
{
    // A unit of its own, so that the stages' bindings stay as the device left them.
    internal::Device().gl.SelectTexture(kStageCount, m_name);
    UploadBound();
}

// Expects the texture bound on the active unit, as Upload leaves it, and defines its parameters
// and level 0 anew.
void cGpuTexture::UploadBound()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Only level 0 exists. With GL's default maximum level, a mipmapping filter would find the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    sGLFormat f = GLFormatOf(m_format);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    // Rows are packed without padding. An R8G8B8 row of 3 texels is 9 bytes, where GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_renderTarget) {
        // The null pointer reserves storage without defining its contents.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        return;
    }
    if (IsCompressed(m_format)) {
        if (UseCompressedUpload()) {
            GLenum internal =
                m_format == eFormat::DXT1 ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, internal, m_width, m_height, 0,
                                   static_cast<GLsizei>(m_bytes.size()), m_bytes.data());
            return;
        }
        // The decoded image takes four bytes per texel whatever the block format was.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
        squish::DecompressImage(rgba.data(), m_width, m_height, m_bytes.data(),
                                m_format == eFormat::DXT1 ? squish::kDxt1 : squish::kDxt3);
        glTexImage2D(GL_TEXTURE_2D, 0, f.internal, m_width, m_height, 0, f.format, f.type, rgba.data());
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, m_width, m_height, 0, f.format, f.type, m_bytes.data());
}

// Keeps a single span that covers all changes since the last upload. Marking 0-16 and then 64-80
// gives 0-80, so the untouched bytes between are sent again too.
void sGLBufferState::MarkRange(std::size_t begin, std::size_t end)
{
    // Equal ends mean that nothing is marked. Merging with an empty 0-0 span would pull the
    // beginning to 0 and make 64-80 into 0-80.
    if (dirtyBegin == dirtyEnd) {
        dirtyBegin = begin;
        dirtyEnd = end;
        return;
    }
    dirtyBegin = std::min(dirtyBegin, begin);
    dirtyEnd = std::max(dirtyEnd, end);
}

namespace {
// Atomic, so vertex buffers constructed on different threads still get different serials.
std::atomic<std::uint64_t> g_nextSerial{1};

// Binds a buffer object to the target, making it anew after a device re-creation, and uploads what changed in
// the CPU copy when it is not locked: the changed span alone while the size stays, else the whole store. A store
// rewritten entirely is re-specified, so the driver can hand out fresh memory instead of waiting for draws still
// reading the old contents.
unsigned BindBuffer(GLenum target, sGLBufferState& gl, bool locked, const std::uint8_t* data, std::size_t size)
{
    if (gl.generation != internal::Generation()) {
        // Forgets the old name, store size and dirty span together, as none of them holds for the
        // new context.
        gl = sGLBufferState{};
        gl.generation = internal::Generation();
    }
    if (gl.name == 0) {
        glGenBuffers(1, &gl.name);
        gl.MarkAll();
    }
    // Binding goes through the cache, so its record stays right. It happens even when nothing is
    // uploaded, because callers rely on the buffer being bound afterwards.
    if (target == GL_ARRAY_BUFFER) {
        internal::Device().gl.BindArrayBuffer(gl.name);
    } else {
        internal::Device().gl.BindElementBuffer(gl.name);
    }
    // While the copy is locked the span is kept, and a later call uploads it.
    if (gl.dirtyBegin < gl.dirtyEnd && !locked) {
        // The marked end may lie past the current size, so it is cut back to it.
        std::size_t end = std::min(gl.dirtyEnd, size);
        // With a store of 1000 bytes, a dirty span of 100-200 sends those 100 bytes below; a span
        // of 0-1000, or a new size, specifies the whole store here.
        if (gl.glSize != size || (gl.dirtyBegin == 0 && end == size)) {
            glBufferData(target, static_cast<GLsizeiptr>(size), size == 0 ? nullptr : data, GL_DYNAMIC_DRAW);
            gl.glSize = size;
        } else if (gl.dirtyBegin < end) {
            glBufferSubData(target, static_cast<GLintptr>(gl.dirtyBegin), static_cast<GLsizeiptr>(end - gl.dirtyBegin),
                            data + gl.dirtyBegin);
        }
        gl.dirtyBegin = 0;
        gl.dirtyEnd = 0;
    }
    return gl.name;
}
} // namespace

cGpuVertexBuffer::cGpuVertexBuffer(sVertexLayout layout) : m_layout(std::move(layout)), m_serial(g_nextSerial++) {}

cGpuVertexBuffer::~cGpuVertexBuffer()
{
    // A failed exchange writes the current value into its first argument, so a local copy of this
    // is passed. The device's pointer is cleared only if it still names this buffer; another
    // buffer bound since then stays.
    cGpuVertexBuffer* self = this;
    internal::Device().vertices.compare_exchange_strong(self, nullptr);
    if (m_gl.name != 0 && m_gl.generation == internal::Generation()) {
        QueueDelete(eGLKind::Buffer, m_gl.name);
    }
}

std::uint32_t cGpuVertexBuffer::Capacity()
{
    std::lock_guard lock(m_mutex);
    return m_layout.stride == 0 ? 0 : static_cast<std::uint32_t>(m_bytes.size() / m_layout.stride);
}

void cGpuVertexBuffer::Resize(std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    // Resizing may move the bytes and leave the lock holder with a dangling pointer, so the call
    // does nothing while locked.
    if (m_locked) {
        return;
    }
    m_bytes.resize(static_cast<std::size_t>(count) * m_layout.stride);
    m_gl.MarkAll();
    m_pending.store(true, std::memory_order_release);
}

std::uint8_t* cGpuVertexBuffer::Lock(std::uint32_t first, std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    std::size_t begin = static_cast<std::size_t>(first) * m_layout.stride;
    std::size_t size = static_cast<std::size_t>(count) * m_layout.stride;
    // Compares with the room left instead of adding begin and size, so the sum cannot overflow.
    // With 100 vertices of 32 bytes, first 90 and count 20 ask for 640 bytes where 320 remain, and
    // get null.
    if (m_locked || size == 0 || begin >= m_bytes.size() || size > m_bytes.size() - begin) {
        return nullptr;
    }
    m_locked = true;
    // Unlock marks exactly this span, whether or not the caller wrote all of it.
    m_lockBegin = begin;
    m_lockEnd = begin + size;
    return m_bytes.data() + begin;
}

void cGpuVertexBuffer::Unlock()
{
    std::lock_guard lock(m_mutex);
    if (m_locked) {
        m_locked = false;
        m_gl.MarkRange(m_lockBegin, m_lockEnd);
        m_pending.store(true, std::memory_order_release);
    }
}

void cGpuVertexBuffer::SetData(const void* data, std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    if (m_locked) {
        return;
    }
    std::size_t size = static_cast<std::size_t>(count) * m_layout.stride;
    m_bytes.resize(size);
    // With null data the buffer only takes the new size: old bytes within it stay, and added ones
    // are zero.
    if (size != 0 && data != nullptr) {
        std::memcpy(m_bytes.data(), data, size);
    }
    m_gl.MarkAll();
    m_pending.store(true, std::memory_order_release);
}

// Returns the name and leaves the buffer bound to GL_ARRAY_BUFFER on both paths.
unsigned cGpuVertexBuffer::GLName()
{
    if (!m_pending.load(std::memory_order_acquire) && m_gl.name != 0 && m_gl.generation == internal::Generation()) {
        internal::Device().gl.BindArrayBuffer(m_gl.name);
        return m_gl.name;
    }
    std::lock_guard lock(m_mutex);
    // Stays raised while locked, so that the next use comes back here for the upload that
    // BindBuffer puts off.
    m_pending.store(m_locked, std::memory_order_relaxed);
    return BindBuffer(GL_ARRAY_BUFFER, m_gl, m_locked, m_bytes.data(), m_bytes.size());
}

// Counts the vertices in GL's store as last uploaded, which can differ from Capacity after a
// Resize that has not been sent yet.
std::uint32_t cGpuVertexBuffer::GLCapacity() const
{
    return m_layout.stride == 0 ? 0 : static_cast<std::uint32_t>(m_gl.glSize / m_layout.stride);
}

// Unlike a vertex buffer, there is no device pointer to clear: the device shares ownership of the
// bound index buffer, so it cannot go while bound.
cGpuIndexBuffer::~cGpuIndexBuffer()
{
    if (m_gl.name != 0 && m_gl.generation == internal::Generation()) {
        QueueDelete(eGLKind::Buffer, m_gl.name);
    }
}

std::uint32_t cGpuIndexBuffer::Capacity()
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::uint32_t>(m_indices.size());
}

void cGpuIndexBuffer::Resize(std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    if (!m_locked) {
        m_indices.resize(count);
        m_gl.MarkAll();
        m_pending.store(true, std::memory_order_release);
    }
}

std::uint16_t* cGpuIndexBuffer::Lock(std::uint32_t first, std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    if (m_locked || count == 0 || first >= m_indices.size() || count > m_indices.size() - first) {
        return nullptr;
    }
    m_locked = true;
    // The lock span is in bytes, the unit of sGLBufferState: first 10 and count 5 give bytes
    // 20-30.
    m_lockBegin = static_cast<std::size_t>(first) * sizeof(std::uint16_t);
    m_lockEnd = m_lockBegin + static_cast<std::size_t>(count) * sizeof(std::uint16_t);
    return m_indices.data() + first;
}

void cGpuIndexBuffer::Unlock()
{
    std::lock_guard lock(m_mutex);
    if (m_locked) {
        m_locked = false;
        m_gl.MarkRange(m_lockBegin, m_lockEnd);
        m_pending.store(true, std::memory_order_release);
    }
}

void cGpuIndexBuffer::SetData(const std::uint16_t* indices, std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    if (m_locked) {
        return;
    }
    // Null indices give an empty range here, and the resize below then fills the buffer with count
    // zeros.
    m_indices.assign(indices, indices + (indices == nullptr ? 0 : count));
    m_indices.resize(count);
    m_gl.MarkAll();
    m_pending.store(true, std::memory_order_release);
}

// Finds the largest index in a range of the copy last sent to GL, so the answer fits what a draw
// would read, not a newer CPU copy. An empty range, or one past the end, returns false and leaves
// max alone.
bool cGpuIndexBuffer::GLMaxIndex(std::uint32_t first, std::uint32_t count, std::uint16_t& max) const
{
    std::size_t begin = first;
    std::size_t end = begin + count;
    if (count == 0 || end > m_glIndices.size()) {
        return false;
    }
    // Repeated draws ask for the same range, so the last answer is kept. A stored count of 0 means
    // there is none, and cannot match because count 0 has already returned.
    if (first == m_askedFirst && count == m_askedCount) {
        max = m_askedMax;
        return true;
    }
    std::uint16_t found = 0;
    std::size_t at = begin;
    // Single indices up to a block boundary, then whole blocks by their stored maxima, then the
    // rest singly. With blocks of B indices, the range B-2 to 3B+1 (end excluded) reads two
    // indices, blocks 1 and 2, and one more index.
    for (; at < end && at % kBlock != 0; ++at) {
        found = std::max(found, m_glIndices[at]);
    }
    for (; at + kBlock <= end; at += kBlock) {
        found = std::max(found, m_blockMax[at / kBlock]);
    }
    for (; at < end; ++at) {
        found = std::max(found, m_glIndices[at]);
    }
    m_askedFirst = first;
    m_askedCount = count;
    m_askedMax = found;
    max = found;
    return true;
}

unsigned cGpuIndexBuffer::GLName()
{
    if (!m_pending.load(std::memory_order_acquire) && m_gl.name != 0 && m_gl.generation == internal::Generation()) {
        internal::Device().gl.BindElementBuffer(m_gl.name);
        return m_gl.name;
    }
    std::lock_guard lock(m_mutex);
    m_pending.store(m_locked, std::memory_order_relaxed);
    // Worked out before BindBuffer, which renews the name and generation and clears the dirty span
    // that the copying below depends on.
    bool fresh = m_gl.name == 0 || m_gl.generation != internal::Generation();
    if (!m_locked && (fresh || m_gl.dirtyBegin < m_gl.dirtyEnd)) {
        // Keep the main thread's copy of what goes to GL, and the maxima of the blocks that changed.
        std::size_t size = m_indices.size();
        std::size_t begin = 0;
        std::size_t end = size;
        // A partial copy is valid only when the old copy belongs to this GL buffer and has the
        // same length; otherwise everything is copied.
        if (!fresh && m_glIndices.size() == size) {
            // Turns the byte span into indices, the beginning rounded down and the end up: bytes
            // 20-30 become indices 10-15. Halving and then adding the remainder cannot overflow,
            // even for the largest end.
            begin = std::min(size, m_gl.dirtyBegin / sizeof(std::uint16_t));
            end = std::min(size, (m_gl.dirtyEnd / 2) + (m_gl.dirtyEnd % 2));
        }
        m_glIndices.resize(size);
        std::copy(m_indices.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_indices.begin() + static_cast<std::ptrdiff_t>(std::max(begin, end)),
                  m_glIndices.begin() + static_cast<std::ptrdiff_t>(begin));
        // Rounds up, so that a last, partly filled block has a maximum too.
        m_blockMax.resize((size + kBlock - 1) / kBlock);
        // Drops the answer GLMaxIndex remembers, as the indices behind it may have changed.
        m_askedCount = 0;
        // Starts at the block that holds the first changed index. Each touched block is scanned in
        // full, because its old maximum may be the very index that was overwritten.
        for (std::size_t block = begin / kBlock; block * kBlock < end; ++block) {
            auto from = m_glIndices.begin() + static_cast<std::ptrdiff_t>(block * kBlock);
            auto to = m_glIndices.begin() + static_cast<std::ptrdiff_t>(std::min(size, (block + 1) * kBlock));
            m_blockMax[block] = *std::max_element(from, to);
        }
    }
    return BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gl, m_locked, reinterpret_cast<const std::uint8_t*>(m_indices.data()),
                      m_indices.size() * sizeof(std::uint16_t));
}

std::shared_ptr<cGpuDepthStencil> cGpuDepthStencil::Create(int width, int height)
{
    // Rejects empty, negative and oversized surfaces here, so that GLName can allocate without
    // checking.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Report(eReportLevel::Error, "Depth-stencil surface %ix%i cannot be made\n", width, height);
        return nullptr;
    }
    return std::shared_ptr<cGpuDepthStencil>(new cGpuDepthStencil(width, height));
}

cGpuDepthStencil::~cGpuDepthStencil()
{
    if (m_name != 0 && m_generation == internal::Generation()) {
        QueueDelete(eGLKind::Renderbuffer, m_name);
    }
}

// Takes no mutex, as there is no CPU copy to guard. Storage is allocated once per device and its
// contents start undefined, so a surface needs a clear before its first depth test.
unsigned cGpuDepthStencil::GLName()
{
    if (m_generation != internal::Generation()) {
        m_name = 0;
        m_generation = internal::Generation();
    }
    if (m_name == 0) {
        glGenRenderbuffers(1, &m_name);
        glBindRenderbuffer(GL_RENDERBUFFER, m_name);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    }
    return m_name;
}

} // namespace platform::gpu
