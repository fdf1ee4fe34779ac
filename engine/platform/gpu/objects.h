#pragma once
// GPU objects: textures, vertex and index buffers, depth-stencil surfaces.
// They may be created, locked and filled on any thread. Each keeps a CPU copy of its contents; the GL object
// is made and filled on the main thread at first use (or at the start of a frame), and deleted there too.

#include "engine/platform/gpu/types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::gpu {

// The GL side of a vertex or index buffer: its name, the size GL holds, and the byte span changed since the
// last upload. Only the changed span is sent again; a change of size, or of everything, re-specifies the store.
struct sGLBufferState
{
    unsigned name = 0;
    unsigned generation = 0;
    std::size_t glSize = 0;
    std::size_t dirtyBegin = 0;
    std::size_t dirtyEnd = 0; // dirtyBegin == dirtyEnd: nothing to send
    void MarkAll() { MarkRange(0, static_cast<std::size_t>(-1)); }
    void MarkRange(std::size_t begin, std::size_t end);
};

class cGpuTexture
{
public:
    // One level of width x height; nullptr when the size or format cannot be made (a log line says why).
    // A render target has no CPU copy: its pixels live on the GPU and are drawn into.
    static std::shared_ptr<cGpuTexture> Create(int width, int height, eFormat format, bool renderTarget = false);
    ~cGpuTexture();
    cGpuTexture(const cGpuTexture&) = delete;
    cGpuTexture& operator=(const cGpuTexture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    eFormat Format() const { return m_format; }
    bool IsRenderTarget() const { return m_renderTarget; }
    std::size_t Pitch() const { return RowPitch(m_format, m_width); }
    std::size_t Bytes() const { return LevelBytes(m_format, m_width, m_height); }

    // The whole level as bytes (rows of Pitch() bytes, top row first); null for render targets or while locked.
    // The contents go to the GPU after Unlock.
    std::uint8_t* Lock();
    void Unlock();
    // Fills the level with one ARGB colour (converted to the format; compressed formats get solid blocks).
    void Fill(std::uint32_t argb);
    // Copies the CPU contents out (not for render targets).
    std::vector<std::uint8_t> Contents();

    // Layer use, main thread only: the GL texture, uploaded when its contents changed. Takes no lock while
    // nothing changed since the last call.
    unsigned GLName();

private:
    cGpuTexture(int width, int height, eFormat format, bool renderTarget);
    void Upload();
    void UploadBound();

    int m_width;
    int m_height;
    eFormat m_format;
    bool m_renderTarget;
    std::mutex m_mutex;
    std::vector<std::uint8_t> m_bytes;
    bool m_locked = false;
    bool m_dirty = true;
    std::atomic<bool> m_pending{true}; // anything for GLName to do; set under the lock
    bool m_hasFill = false;            // a render target waiting for its fill colour
    std::uint32_t m_fill = 0;
    unsigned m_name = 0;
    unsigned m_generation = 0;
    std::size_t m_counted = 0;
};

class cGpuVertexBuffer
{
public:
    explicit cGpuVertexBuffer(sVertexLayout layout);
    ~cGpuVertexBuffer();
    cGpuVertexBuffer(const cGpuVertexBuffer&) = delete;
    cGpuVertexBuffer& operator=(const cGpuVertexBuffer&) = delete;

    const sVertexLayout& Layout() const { return m_layout; }
    std::uint32_t Stride() const { return m_layout.stride; }
    // Unique for the program's run (addresses are reused, serials are not).
    std::uint64_t Serial() const { return m_serial; }
    std::uint32_t Capacity(); // vertices
    // Grows or shrinks to count vertices; the first vertices keep their contents.
    void Resize(std::uint32_t count);
    // Writable bytes of vertices first .. first+count-1; null when out of range, empty, or already locked.
    std::uint8_t* Lock(std::uint32_t first, std::uint32_t count);
    void Unlock();
    // Replaces the contents (resizes to count).
    void SetData(const void* data, std::uint32_t count);

    // Layer use, main thread only: binds the GL buffer, uploading what changed (no lock while nothing did),
    // and the vertices GL holds.
    unsigned GLName();
    std::uint32_t GLCapacity() const;

private:
    sVertexLayout m_layout;
    std::uint64_t m_serial;
    std::mutex m_mutex;
    std::vector<std::uint8_t> m_bytes;
    bool m_locked = false;
    std::size_t m_lockBegin = 0; // bytes of the span handed out by Lock
    std::size_t m_lockEnd = 0;
    std::atomic<bool> m_pending{true};
    sGLBufferState m_gl;
};

class cGpuIndexBuffer
{
public:
    cGpuIndexBuffer() = default;
    ~cGpuIndexBuffer();
    cGpuIndexBuffer(const cGpuIndexBuffer&) = delete;
    cGpuIndexBuffer& operator=(const cGpuIndexBuffer&) = delete;

    std::uint32_t Capacity();
    void Resize(std::uint32_t count);
    std::uint16_t* Lock(std::uint32_t first, std::uint32_t count);
    void Unlock();
    void SetData(const std::uint16_t* indices, std::uint32_t count);

    // Layer use, main thread only: binds the GL buffer, uploading what changed (no lock while nothing did).
    unsigned GLName();
    // Of the indices GL holds: how many, and the largest among first .. first+count-1 (false when the range
    // passes the end). The largest index of each block is known from the upload, so a draw looks at no more
    // than the blocks it covers and the indices of its partial blocks.
    std::uint32_t GLCapacity() const { return static_cast<std::uint32_t>(m_glIndices.size()); }
    bool GLMaxIndex(std::uint32_t first, std::uint32_t count, std::uint16_t& max) const;

private:
    static constexpr std::size_t kBlock = 64;
    std::mutex m_mutex;
    std::vector<std::uint16_t> m_indices;
    bool m_locked = false;
    std::size_t m_lockBegin = 0;
    std::size_t m_lockEnd = 0;
    std::atomic<bool> m_pending{true};
    sGLBufferState m_gl;
    std::vector<std::uint16_t> m_glIndices; // main thread: what GL holds
    std::vector<std::uint16_t> m_blockMax;  // main thread: the largest of each kBlock indices of m_glIndices
    // main thread: the last range asked for and its answer, as draws of one range follow each other
    mutable std::uint32_t m_askedFirst = 0;
    mutable std::uint32_t m_askedCount = 0;
    mutable std::uint16_t m_askedMax = 0;
};

// An extra depth (24 bits) and stencil (8 bits) surface for drawing into render-target textures.
class cGpuDepthStencil
{
public:
    static std::shared_ptr<cGpuDepthStencil> Create(int width, int height);
    ~cGpuDepthStencil();
    cGpuDepthStencil(const cGpuDepthStencil&) = delete;
    cGpuDepthStencil& operator=(const cGpuDepthStencil&) = delete;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Layer use, main thread only.
    unsigned GLName();

private:
    cGpuDepthStencil(int width, int height) : m_width(width), m_height(height) {}
    int m_width;
    int m_height;
    unsigned m_name = 0;
    unsigned m_generation = 0;
};

} // namespace platform::gpu
