#pragma once
// The drawing device over the window's GL context. Main thread only, except where a function says otherwise.
// Drawing goes into an off-screen back buffer (colour + depth-stencil) of the mode's size; Present scales it
// into the window with its aspect ratio kept and black margins.

#include "engine/platform/gpu/objects.h"
#include "engine/platform/gpu/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu {

struct sDisplayMode
{
    int width = 0;
    int height = 0;
    bool operator==(const sDisplayMode&) const = default;
};

struct sCaps
{
    int maxTextureSize = 0;
    std::uint32_t vertexShaderVersion = 0; // major * 256 + minor
    std::uint32_t pixelShaderVersion = 0;
    bool compressedTextures = false; // DXT1/DXT3 are uploaded as they are
};

// Creates the device for a back buffer of width x height. Needs the window with its GL context.
bool Create(int width, int height, std::string& error);
void Destroy();
bool IsCreated();
// Re-creates the size-dependent objects (the back buffer). Render target and depth-stencil return to the
// back buffer's own, and the viewport covers it.
bool Reset(int width, int height);
int BackBufferWidth();
int BackBufferHeight();

// The display's modes, largest first, each size once; empty when the display lists none.
std::vector<sDisplayMode> DisplayModes();
sCaps Caps();
// Bytes of texture memory still free by our own count of allocations (any thread); never 0.
std::uint64_t AvailableTextureMemory();

// Starts a frame: uploads pending contents, deletes queued GL objects.
void BeginFrame();
// Shows the back buffer in the window.
void Present();
// Where a picture of content size goes in a window: as large as fits with its aspect ratio kept, centred.
sViewport FitRect(int contentWidth, int contentHeight, int windowWidth, int windowHeight);

// Render target: a render-target texture, or null for the back buffer. Setting it resets the viewport to the
// whole target.
void SetRenderTarget(const std::shared_ptr<cGpuTexture>& target);
std::shared_ptr<cGpuTexture> RenderTarget();
// Depth-stencil surface: an extra one, or null for the back buffer's own.
void SetDepthStencil(const std::shared_ptr<cGpuDepthStencil>& surface);
void SetViewport(const sViewport& viewport);
sViewport Viewport();
// Clears the viewport's rectangle of the current target.
void Clear(std::uint32_t flags, std::uint32_t argb, float depth = 1.0F, std::uint8_t stencil = 0);

// The fixed-function state block: change fields freely; the next draw applies what changed.
sRenderState& State();
void SetTexture(int stage, const std::shared_ptr<cGpuTexture>& texture);
std::shared_ptr<cGpuTexture> Texture(int stage);
// The device does not keep the vertex buffer alive: the caller holds it while it draws from it; a buffer
// destroyed while bound leaves no buffer bound.
void SetVertexBuffer(const std::shared_ptr<cGpuVertexBuffer>& buffer);
void SetIndexBuffer(const std::shared_ptr<cGpuIndexBuffer>& buffer);

// Triangle lists from the bound buffers. Draws that would read past either buffer (or use a negative base
// vertex) are refused with a log line.
void DrawTriangles(std::uint32_t startVertex, std::uint32_t triangleCount);
void DrawIndexedTriangles(std::int32_t baseVertex, std::uint32_t startIndex, std::uint32_t triangleCount);

// Reads the current render target: ARGB pixels, top row first. False when there is no device.
bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height);

// Presents wait for the display's refresh (vsync, or a sleep where the swap does not wait); on by default.
// Benchmarks and tests turn it off.
void SetFramePacing(bool pace);

} // namespace platform::gpu
