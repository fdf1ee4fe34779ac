#pragma once
// The one owner of the drawing device: creation for a video mode, the reset that applies a new mode, the
// render states the engine relies on, the cached transforms, the render-target stack, frames, counters,
// the default texture format and the quad index buffer.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/graphics/index_buffer.h"
#include "engine/graphics/video_mode.h"
#include "engine/platform/gpu/types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class cCamera;
class cTexture;
class cVertexBuffer;

// The texture filter applied to all samplers.
enum eTextureFilter : int
{
    kTextureFilterNone = 0,
    kTextureFilterPoint = 1,
    kTextureFilterLinear = 2,
    kTextureFilterAnisotropic = 3,
};

struct sTransformCache
{
    cMatrix world;
    cMatrix view;
    cMatrix projection;
    cMatrix viewProjection;
    cMatrix worldViewProjection;
};

// Program-wide values of the device, main thread unless said otherwise.
extern platform::gpu::sViewport g_viewport; // the viewport in use: full back buffer or pillarbox
// Set by binding on the main thread, cleared by a buffer's release on whichever thread loads it.
extern std::atomic<const cVertexBuffer*> g_boundVertexBuffer;
extern std::atomic<const cIndexBuffer*> g_boundIndexBuffer;
extern int g_triangleCount;
extern int g_drawCallCount;
extern bool g_shaderSupported;
extern std::array<bool, platform::gpu::kStageCount> g_stageBound; // a stage above 0 has had a texture bound
extern sTransformCache g_transforms;
// Read by loading threads.
extern std::atomic<int> g_defaultTextureFormat;

// The quad index buffer: six indices per quad over four vertices each.
constexpr std::uint32_t kQuadIndexCount = 180000;

// Packs four floats 0..1 into ARGB: each channel times 255 truncated, unclamped.
std::uint32_t PackColor(float a, float r, float g, float b);
platform::gpu::sMatrix ToGpuMatrix(const cMatrix& m);

// The four inward planes of a box's sides: y >= min y, x <= max x, y <= max y, x >= min x, each as
// (a, b, c, d) with a unit normal. Flat boxes (zero depth) give the same planes.
std::array<platform::gpu::sPlane, 4> BoxClipPlanes(const cAxisAlignedBox& box);
// A world plane carried into clip space by the view x projection matrix.
platform::gpu::sPlane TransformPlane(const platform::gpu::sPlane& plane, const cMatrix& viewProjection);

class cGraphics : public cDirectXGraphicsObject, public Singletone<cGraphics>
{
public:
    cGraphics();
    ~cGraphics() override;

    // Device life.
    bool CreateDevice(const sVideoMode& mode);
    bool Reset(const sVideoMode& mode);
    void OnDeviceCheck(bool active);
    void InitShaders(std::uint32_t vertexShaderVersion, std::uint32_t pixelShaderVersion);
    void LogStatistics();
    void SetTextureQuality(bool full);
    // Drops the render-target stack, the quad index buffer and the device. The program calls it before it
    // returns from its main routine: the destructor of a program-wide instance runs after the GPU layer's
    // own statics are gone, and only releases what is still there.
    void ReleaseDevice();
    bool IsDeviceCreated() const { return m_created; }
    // A reset failed and none has succeeded since.
    bool IsDeviceLost() const { return m_deviceLost; }
    // Whether the device can draw: created, not lost, and its window not minimised.
    bool IsDeviceReady() const;

    // Frame.
    void BeginFrame();
    void EndFrame();
    void ClearScreen(std::uint32_t argb);
    void ClearDepth();
    void SetLogicalScreen(int x, int y, int width, int height);
    void SetFullViewport(bool full);
    // The screen's viewport as a box: the whole back buffer or the pillarbox, as the main thread last chose it,
    // never a render target's. Any thread may ask (loading threads build text areas from it). Before a device
    // exists, the logical screen.
    cAxisAlignedBox GetViewportBox() const;

    // Render states.
    void SetWorldMatrix(const cMatrix& m);
    // The device offers no vertex blending (its blend-matrix limit reads 0), so these only remember.
    void SetBlendMatrix(int index, const cMatrix& m);
    void EnableVertexBlend(bool on);
    void EnableZBuffer(bool on);
    void EnableLighting(bool on);
    void SetAmbientColor(const sColor& color);
    void SetSeparateAlphaBlend(bool enable, platform::gpu::eBlendOp alphaOperation);
    void SetTextureFilter(int filter);
    void SetClipRect(bool enable, const cAxisAlignedBox& box);
    void EnableClipPlanes(bool enable, bool forEffect);

    // Render targets.
    void PushRenderTarget();
    cTexture* PopRenderTarget();
    void SetRenderTarget(const cTexture* texture);
    // Switching targets spans the viewport over the whole target, which a target's picture is drawn with; the
    // drawing after it goes back to the screen's viewport (letterboxed in a wider window).
    void RestoreScreenViewport();

    // Drawing from the bound buffers.
    void DrawTriangles(std::uint32_t startVertex, std::uint32_t triangleCount);
    void DrawIndexedTriangles(std::uint32_t vertexCount, std::uint32_t triangleCount);
    // Indexed triangles from a start index, the vertices counted from a base vertex, with the render states
    // as they are. Counts nothing: callers count once per material, not per pass.
    void DrawIndexedTriangles(std::int32_t baseVertex, std::uint32_t vertexCount, std::uint32_t startIndex,
                              std::uint32_t triangleCount);
    void DrawColoredTriangles(std::uint32_t startVertex, std::uint32_t triangleCount, const sColor& color);

    // Read by other parts.
    bool IsLightingOn() const { return m_lighting; }
    bool IsClipEnabled() const { return m_clipEnabled; }
    bool IsPillarbox() const { return m_pillarbox; }
    bool IsDepthOn() const { return m_depth; }
    int LogicalX() const { return m_logicalX; }
    int LogicalY() const { return m_logicalY; }
    int LogicalWidth() const { return m_logicalWidth; }
    int LogicalHeight() const { return m_logicalHeight; }
    cCamera* GetCurrentCamera() const { return m_currentCamera; }
    void SetCurrentCamera(cCamera* camera) { m_currentCamera = camera; }
    cIndexBuffer& GetQuadIndexBuffer() { return m_quadIndices; }
    sVideoMode& GetVideoMode() { return m_videoMode; }
    const sVideoMode& GetCurrentVideoMode() const { return m_currentVideoMode; }
    int GetTextureFilter() const { return m_textureFilter; }
    // The largest texture side the device takes; 0 without a device.
    int MaxTextureSize() const { return m_caps.maxTextureSize; }
    int BackBufferWidth() const { return m_backBufferWidth; }
    int BackBufferHeight() const { return m_backBufferHeight; }
    int RenderTargetTop() const { return m_renderTargetTop; }
    // The texture at the top of the render-target stack; null when the stack is empty.
    cTexture* TopRenderTarget() const
    {
        return m_renderTargetTop >= 0 ? m_renderTargets[static_cast<std::size_t>(m_renderTargetTop)].get() : nullptr;
    }
    std::size_t RenderTargetCount() const { return m_renderTargets.size(); }
    const std::array<platform::gpu::sPlane, 4>& WorldClipPlanes() const { return m_worldPlanes; }
    const std::array<platform::gpu::sPlane, 4>& ClipSpacePlanes() const { return m_clipPlanes; }

private:
    void ApplyPresentParameters(const sVideoMode& mode);
    void ApplyTextureFilter();
    void SetDefaultTextureFormat(int index);
    void BuildQuadIndices();

    bool m_created = false;
    bool m_deviceLost = false;
    platform::gpu::sCaps m_caps;
    int m_backBufferWidth = 0;
    int m_backBufferHeight = 0;
    bool m_backBufferWindowed = true;
    bool m_depth = false;
    cCamera* m_currentCamera = nullptr;
    cAxisAlignedBox m_viewportBox;
    mutable cCriticalSection m_screenViewportLock;
    bool m_screenViewportSet = false;
    cAxisAlignedBox m_screenViewport;
    sVideoMode m_videoMode;
    sVideoMode m_currentVideoMode;
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;
    std::vector<std::unique_ptr<cTexture>> m_renderTargets;
    int m_renderTargetTop = -1;
    bool m_clipEnabled = false;
    std::array<platform::gpu::sPlane, 4> m_clipPlanes{};
    std::array<platform::gpu::sPlane, 4> m_worldPlanes{};
    bool m_pillarbox = false;
    int m_textureFilter = kTextureFilterLinear;
    int m_appliedFilter = -1;
    int m_logicalX = 0;
    int m_logicalY = 0;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    std::uint64_t m_textureMemory = 0;
    std::uint64_t m_textureMemoryMinimum = 0;
    std::uint32_t m_ambient = 0xFFFFFFFF;
    bool m_lighting = false;
    bool m_vertexBlend = false;
    bool m_fullViewport = false;
    cIndexBuffer m_quadIndices;
};
