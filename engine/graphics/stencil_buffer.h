#pragma once
// An extra depth-stencil surface for drawing into render-target textures, the size of the device's own
// surface when it was built. It joins the device object list and is made again after a reset.

#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/objects.h"

#include <memory>

class cStencilBuffer : public cDirectXGraphicsObject
{
public:
    cStencilBuffer();
    ~cStencilBuffer() override;

    // This surface becomes the device's depth-stencil surface.
    void Bind();
    // The device's own depth-stencil surface becomes current again.
    static void RestoreDeviceSurface();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool HasSurface() const { return static_cast<bool>(m_surface); }

private:
    std::shared_ptr<platform::gpu::cGpuDepthStencil> m_surface;
    int m_width = 0;
    int m_height = 0;
};
