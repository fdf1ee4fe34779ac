#pragma once
// 16-bit indices. The buffer keeps its contents through device resets, so it never joins the device object
// list.

#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/objects.h"

#include <cstdint>
#include <memory>

class cIndexBuffer : public cDirectXGraphicsObject
{
public:
    cIndexBuffer() = default;
    ~cIndexBuffer() override;

    void Reserve(std::uint32_t capacity);
    void Resize(std::uint32_t count);
    // Writable indices first.. (count 0: up to the end, cut to the count in use); null when that is nothing
    // or there is no buffer.
    std::uint16_t* Lock(std::uint32_t first, std::uint32_t count);
    void Unlock();
    // Replaces the contents; the buffer then holds exactly count entries.
    void SetData(const std::uint16_t* indices, std::uint32_t count);
    // Makes the buffer the source of the next indexed draws (skipped when it is bound already in this frame).
    void Bind();

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    const std::shared_ptr<platform::gpu::cGpuIndexBuffer>& GetBuffer() const { return m_buffer; }

private:
    void Release();

    std::shared_ptr<platform::gpu::cGpuIndexBuffer> m_buffer;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};
