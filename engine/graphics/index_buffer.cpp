/*
 * Keeps a GPU buffer of 16-bit indices with a count in use and a capacity. Resize or SetData sizes
 * it, Lock and Unlock frame the writing, and Bind makes it the draw source. g_boundIndexBuffer
 * remembers the buffer bound last, which lets Bind return early.
 */
#include "engine/graphics/index_buffer.h"

#include "engine/graphics/graphics.h"

#include <algorithm>
#include <cstring>

cIndexBuffer::~cIndexBuffer()
{
    Release();
}

void cIndexBuffer::Release()
{
    // A loading thread may release a buffer while the main thread binds others: only this one is forgotten.
    const cIndexBuffer* self = this;
    // On a mismatch the exchange overwrites self with the pointer it found, hence the local copy.
    // If this address stayed behind, Bind would skip a buffer that Reserve has just recreated.
    g_boundIndexBuffer.compare_exchange_strong(self, nullptr);
    m_buffer.reset();
}

void cIndexBuffer::Reserve(std::uint32_t capacity)
{
    if (capacity == m_capacity) {
        return;
    }
    // A new capacity means a new buffer, and the old indices are not copied over.
    Release();
    m_capacity = capacity;
    m_count = std::min(m_count, capacity);
    if (capacity > 0) {
        m_buffer = std::make_shared<platform::gpu::cGpuIndexBuffer>();
        m_buffer->Resize(capacity);
    }
}

void cIndexBuffer::Resize(std::uint32_t count)
{
    if (count == m_count) {
        return;
    }
    if (count > m_capacity) {
        // The slack saves small growths a reallocation: a count of 100 reserves 112.
        Reserve(count + count / 10 + 2);
    }
    m_count = count;
}

std::uint16_t* cIndexBuffer::Lock(std::uint32_t first, std::uint32_t count)
{
    if (first >= m_count || !m_buffer) {
        return nullptr;
    }
    std::uint32_t available = m_count - first;
    if (count == 0 || count > available) {
        count = available;
    }
    return m_buffer->Lock(first, count);
}

void cIndexBuffer::Unlock()
{
    if (m_buffer) {
        m_buffer->Unlock();
    }
}

void cIndexBuffer::SetData(const std::uint16_t* indices, std::uint32_t count)
{
    m_count = 0;
    // Even a larger buffer is replaced, so count and capacity end up equal.
    if (count != m_capacity) {
        Reserve(count);
    }
    m_count = count;
    std::uint16_t* out = Lock(0, count);
    if (out == nullptr) {
        return;
    }
    if (indices != nullptr) {
        std::memcpy(out, indices, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
    }
    Unlock();
}

void cIndexBuffer::Bind()
{
    if (g_boundIndexBuffer.load(std::memory_order_relaxed) == this) {
        return;
    }
    g_boundIndexBuffer.store(this, std::memory_order_relaxed);
    platform::gpu::SetIndexBuffer(m_buffer);
}
