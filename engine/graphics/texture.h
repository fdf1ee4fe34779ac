#pragma once
// One device texture: a picture loaded from an image file, a texture made at a size (render targets among
// them), or a colour picture with a separate mask. Pictures sit unscaled in the top-left corner of a
// power-of-two texture; the texture matrix maps coordinates 0..1 onto the part they use.

#include "engine/foundation/math/matrix.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/objects.h"

#include <cstdint>
#include <memory>

class cStream;
namespace platform::image {
struct sImage;
}

// Texture format indices, used wherever a format is chosen.
enum eTextureFormatIndex : int
{
    kTextureFormatNone = 0,
    kTextureFormatR8G8B8 = 1,
    kTextureFormatA8R8G8B8 = 2,
    kTextureFormatX8R8G8B8 = 3,
    kTextureFormatR5G6B5 = 4,
    kTextureFormatA1R5G5B5 = 5,
    kTextureFormatA4R4G4B4 = 6,
    kTextureFormatV8U8 = 7,
    kTextureFormatDXT3 = 8,
    kTextureFormatDXT1 = 9,
};
int TextureFormatIndex(platform::gpu::eFormat format);
platform::gpu::eFormat TextureFormatFromIndex(int index);

// Where a texture lives. Images are managed or in system memory; render targets in the default pool.
enum eTexturePool : int
{
    kPoolDefault = 0,
    kPoolManaged = 1,
    kPoolSystemMemory = 2,
};

// Level 0 as the device reports it.
struct sTextureDesc
{
    platform::gpu::eFormat format = platform::gpu::eFormat::Unknown;
    bool renderTarget = false;
    int pool = kPoolDefault;
    int width = 0;
    int height = 0;
};

struct sTextureRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const sTextureRect&) const = default;
};

class cTexture : public cDirectXGraphicsObject
{
public:
    // Empty: no device texture, identity matrix.
    cTexture() = default;
    // The image from the stream's position to its end. Format index 0 chooses: DXT1 for JPEG pictures, the
    // default texture format for the rest. Data no image reader takes leaves the texture empty.
    cTexture(cStream& stream, int formatIndex, bool managed);
    // One level of that size; a render target joins the device object list.
    cTexture(int width, int height, int formatIndex, int pool, bool renderTarget);
    ~cTexture() override;

    // Stages above 7 are ignored. A stage above 0 passes the colour of the stages before it and multiplies
    // by the texture's alpha.
    void Bind(std::uint32_t stage) const;
    void SetAsRenderTarget() const;
    void Fill(std::uint32_t argb) const;

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    bool IsEmpty() const { return !m_texture; }
    const std::shared_ptr<platform::gpu::cGpuTexture>& GetTexture() const { return m_texture; }
    const sTextureDesc& GetDesc() const { return m_desc; }
    const sTextureRect& GetUsedRect() const { return m_used; }
    int GetFormatIndex() const { return m_formatIndex; }
    bool IsRenderTarget() const { return m_renderTarget; }
    const cMatrix& GetMatrix() const { return m_matrix; }
    cMatrix& GetMatrix() { return m_matrix; }
    int GetPool() const { return m_pool; }

    // Loader use: takes a filled device texture holding a picture of width x height in its top-left corner.
    void Adopt(std::shared_ptr<platform::gpu::cGpuTexture> texture, int width, int height, int pool);

private:
    void Create(int width, int height, platform::gpu::eFormat format);
    void SetMatrixFromUsedRect();

    std::shared_ptr<platform::gpu::cGpuTexture> m_texture;
    sTextureDesc m_desc;
    sTextureRect m_used;
    int m_formatIndex = kTextureFormatNone;
    bool m_renderTarget = false;
    cMatrix m_matrix;
    int m_pool = kPoolDefault;
};

// A render-target A8R8G8B8 texture the size of the current render target.
std::unique_ptr<cTexture> CreateBackBufferTexture();
// Clears the texture of a stage above 0 that was bound in this frame.
void UnbindTexture(std::uint32_t stage);

// A power-of-two device texture in the format with the picture in its top-left corner (the rest transparent
// black); null when it cannot be made.
std::shared_ptr<platform::gpu::cGpuTexture> CreatePictureTexture(const platform::image::sImage& picture,
                                                                 platform::gpu::eFormat format);
