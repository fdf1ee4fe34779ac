#include "engine/graphics/stencil_buffer.h"

#include "engine/platform/gpu/device.h"

namespace gpu = platform::gpu;

cStencilBuffer::cStencilBuffer() : m_width(gpu::BackBufferWidth()), m_height(gpu::BackBufferHeight())
{
    // The device's own surface is the back buffer's: same size, 24-bit depth and 8-bit stencil.
    m_surface = gpu::cGpuDepthStencil::Create(m_width, m_height);
    DeviceObjectListAdd(this);
}

cStencilBuffer::~cStencilBuffer()
{
    // While the device still uses the surface it keeps it alive.
    DeviceObjectListRemove(this);
    m_surface.reset();
}

void cStencilBuffer::Bind()
{
    if (m_surface) {
        gpu::SetDepthStencil(m_surface);
    }
}

void cStencilBuffer::RestoreDeviceSurface()
{
    gpu::SetDepthStencil(nullptr);
}

void cStencilBuffer::OnDeviceLost()
{
    RestoreDeviceSurface();
    m_surface.reset();
}

void cStencilBuffer::OnDeviceReset()
{
    // The size it was built with, even when the back buffer changed size.
    m_surface = gpu::cGpuDepthStencil::Create(m_width, m_height);
}
