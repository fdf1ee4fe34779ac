/*
 * Turns image bytes or a requested size into a device texture and attaches it to stages or the
 * render target. The stream constructor tries the picture decoder first and the PVR reader second;
 * success on either path ends in Adopt, which records the description and sets the texture matrix.
 * The size constructor goes through Create, which OnDeviceReset runs again, so m_desc must keep
 * its values while the device texture is gone. A failed load is logged and leaves the object
 * empty. Bind and UnbindTexture share the g_stageBound flags, which OnDeviceLost clears.
 */
#include "engine/graphics/texture.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/pvr_texture.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/image.h"

#include <cstring>

namespace gpu = platform::gpu;
namespace image = platform::image;

namespace {

// Indexed by eTextureFormatIndex, so the order must match that enum; Unknown sits at
// kTextureFormatNone.
constexpr gpu::eFormat kFormats[] = {
    gpu::eFormat::Unknown, gpu::eFormat::R8G8B8,   gpu::eFormat::A8R8G8B8, gpu::eFormat::X8R8G8B8,
    gpu::eFormat::R5G6B5,  gpu::eFormat::A1R5G5B5, gpu::eFormat::A4R4G4B4, gpu::eFormat::V8U8,
    gpu::eFormat::DXT3,    gpu::eFormat::DXT1,
};

// One texel of an uncompressed format from ARGB, little-endian.
void PackTexel(gpu::eFormat format, std::uint32_t argb, std::uint8_t* out)
{
    std::uint32_t a = argb >> 24;
    std::uint32_t r = (argb >> 16) & 0xFF;
    std::uint32_t g = (argb >> 8) & 0xFF;
    std::uint32_t b = argb & 0xFF;
    std::uint32_t v = argb;
    switch (format) {
    case gpu::eFormat::R8G8B8:
        out[0] = static_cast<std::uint8_t>(b);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(r);
        return;
    case gpu::eFormat::R5G6B5:
        // Each channel keeps its high bits. Opaque red 0xFFFF0000 gives 31 << 11 = 0xF800, stored
        // as the bytes 00 F8.
        v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        break;
    case gpu::eFormat::A1R5G5B5:
        // Alpha shrinks to one bit: 128 and above is opaque, anything lower is transparent.
        v = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        break;
    case gpu::eFormat::A4R4G4B4:
        v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
        break;
    default:
        // Four-byte formats take the value unchanged, so X8R8G8B8 carries the alpha bits in its
        // unused byte.
        std::memcpy(out, &argb, 4);
        return;
    }
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

// Only logs; the caller has to return and leave its texture empty.
void LoadFailed(const char* reason)
{
    LOG_ERROR("Loading image failed: %x\n", 1U);
    LOG_INFO("Image data refused: %s\n", reason);
}

} // namespace

int TextureFormatIndex(gpu::eFormat format)
{
    // Starts past the Unknown entry. A format outside the table, such as A8, gives
    // kTextureFormatNone.
    for (int i = 1; i < static_cast<int>(std::size(kFormats)); ++i) {
        if (kFormats[i] == format) {
            return i;
        }
    }
    return kTextureFormatNone;
}

gpu::eFormat TextureFormatFromIndex(int index)
{
    // Indices come from callers, so one out of range becomes Unknown instead of reading past the
    // table.
    if (index < 0 || index >= static_cast<int>(std::size(kFormats))) {
        return gpu::eFormat::Unknown;
    }
    return kFormats[index];
}

std::shared_ptr<gpu::cGpuTexture> CreatePictureTexture(const image::sImage& picture, gpu::eFormat format)
{
    if (picture.width <= 0 || picture.height <= 0) {
        return nullptr;
    }
    // PackTexel and the DXT encoder have no case for these formats, so the picture is stored as
    // A8R8G8B8.
    if (format == gpu::eFormat::V8U8 || format == gpu::eFormat::Unknown || format == gpu::eFormat::A8) {
        format = gpu::eFormat::A8R8G8B8;
    }
    // A 300 x 200 picture gets a 512 x 256 texture; the picture is padded, not scaled.
    int width = image::NextPowerOfTwo(picture.width);
    int height = image::NextPowerOfTwo(picture.height);
    auto texture = gpu::cGpuTexture::Create(width, height, format);
    if (!texture) {
        return nullptr;
    }
    image::sImage padded = image::Pad(picture, width, height);
    std::uint8_t* bytes = texture->Lock();
    if (bytes == nullptr) {
        return nullptr;
    }
    if (gpu::IsCompressed(format)) {
        std::vector<std::uint8_t> blocks = image::EncodeDxt(padded, format);
        // The smaller of the two sizes keeps the copy inside both the encoded blocks and the
        // locked texture.
        std::memcpy(bytes, blocks.data(), std::min(blocks.size(), texture->Bytes()));
    } else {
        auto texel = static_cast<std::size_t>(gpu::BytesPerTexel(format));
        for (int y = 0; y < height; ++y) {
            // Rows are stepped by the device's pitch, which can be larger than width times texel
            // size.
            std::uint8_t* row = bytes + static_cast<std::size_t>(y) * texture->Pitch();
            for (int x = 0; x < width; ++x) {
                PackTexel(format, padded.pixels[static_cast<std::size_t>(y) * width + x], row + x * texel);
            }
        }
    }
    texture->Unlock();
    return texture;
}

cTexture::cTexture(cStream& stream, int formatIndex, bool managed)
{
    int pool = managed ? kPoolManaged : kPoolSystemMemory;
    std::int64_t start = stream.Tell();
    std::vector<std::uint8_t> data(static_cast<std::size_t>(stream.Remaining()));
    if (!stream.ReadBytes(data.data(), data.size())) {
        LoadFailed("short read");
        return;
    }
    const image::eKind kind = image::Sniff(data);
    const bool known = kind != image::eKind::Unknown;
    if (formatIndex == kTextureFormatNone) {
        // Should the default itself be kTextureFormatNone, it maps to Unknown and
        // CreatePictureTexture falls back to A8R8G8B8.
        formatIndex = kind == image::eKind::Jpeg ? kTextureFormatDXT1 : g_defaultTextureFormat.load();
    }
    image::sImage picture;
    std::string error;
    if (known && image::Decode(data, picture, error)) {
        auto texture = CreatePictureTexture(picture, TextureFormatFromIndex(formatIndex));
        if (texture) {
            // Passes the picture's own size, not the padded one, because the texture matrix is
            // worked out from it.
            Adopt(std::move(texture), picture.width, picture.height, pool);
        } else {
            LOG_ERROR("Create texture failed ( %x ) w: %i, h: %i\n", 1U, picture.width, picture.height);
        }
        return;
    }
    // Not a picture the image reader takes: perhaps a PVR texture.
    cMemoryStream pvrData(std::move(data));
    // The bytes have moved into pvrData, so data must not be read from here on; kind and known
    // were worked out before. A picture with a known signature that failed to decode also gets
    // here, with its reason still in error.
    sPvrImage pvr;
    if (!LoadPvrImage(pvrData, pvr)) {
        // Puts the stream back where it was, so the caller can read the same bytes again.
        stream.Seek(start, cStream::kSeekBegin);
        LoadFailed(known ? error.c_str() : "no known image signature");
        return;
    }
    // Oblong compressed pictures are not taken. They are reported and left out like any damaged file,
    // rather than ending the program over one picture.
    if (pvr.decompressed && pvr.width != pvr.height) {
        LOG_ERROR("Load image failed\n");
        return;
    }
    auto texture = CreatePvrTexture(pvr);
    if (!texture) {
        LOG_ERROR("Create texture failed\n");
        return;
    }
    Adopt(std::move(texture), pvr.width, pvr.height, pool);
}

cTexture::cTexture(int width, int height, int formatIndex, int pool, bool renderTarget)
    : m_renderTarget(renderTarget), m_pool(pool)
{
    m_used = sTextureRect{0, 0, width, height};
    // Create fills in only the format and size, so these two fields are set here.
    m_desc.renderTarget = renderTarget;
    m_desc.pool = pool;
    Create(width, height, TextureFormatFromIndex(formatIndex));
    if (!m_texture) {
        LOG_ERROR("Create texture failed ( %x ) w: %i, h: %i\n", 1U, width, height);
        return;
    }
    if (renderTarget) {
        DeviceObjectListAdd(this);
    }
}

cTexture::~cTexture()
{
    // Stages that still hold the device texture keep it alive until they are bound again; this may run on a
    // loading thread, which must not touch the stages.
    if (m_renderTarget) {
        DeviceObjectListRemove(this);
    }
    m_texture.reset();
}

void cTexture::Create(int width, int height, gpu::eFormat format)
{
    // The description changes only on success. After a failed attempt it still holds the earlier
    // size and format, and a later reset can try again with them.
    m_texture = gpu::cGpuTexture::Create(width, height, format, m_renderTarget);
    if (m_texture) {
        m_desc.format = m_texture->Format();
        m_desc.width = m_texture->Width();
        m_desc.height = m_texture->Height();
        m_formatIndex = TextureFormatIndex(m_desc.format);
    }
}

// The texture must not be null, since its format and size are read at once. The matrix comes last
// because it needs both m_used and m_desc.
void cTexture::Adopt(std::shared_ptr<gpu::cGpuTexture> texture, int width, int height, int pool)
{
    m_texture = std::move(texture);
    m_pool = pool;
    m_used = sTextureRect{0, 0, width, height};
    m_desc = sTextureDesc{m_texture->Format(), false, pool, m_texture->Width(), m_texture->Height()};
    m_formatIndex = TextureFormatIndex(m_desc.format);
    SetMatrixFromUsedRect();
}

void cTexture::SetMatrixFromUsedRect()
{
    m_matrix.SetIdentity();
    if (m_desc.width > 0 && m_desc.height > 0) {
        // For 300 x 200 in 512 x 256 the scales are 300 / 512 = 0.586 and 200 / 256 = 0.781, so
        // coordinate 1 lands on the picture's edge and not in the padding.
        m_matrix._11 = static_cast<float>(m_used.right - m_used.left) / static_cast<float>(m_desc.width);
        m_matrix._22 = static_cast<float>(m_used.bottom - m_used.top) / static_cast<float>(m_desc.height);
    }
}

void cTexture::Bind(std::uint32_t stage) const
{
    if (stage >= gpu::kStageCount) {
        return;
    }
    gpu::sStage& s = gpu::State().stages[stage];
    // Stage 0 keeps its current operations; only higher stages are marked for UnbindTexture.
    if (stage > 0) {
        g_stageBound[stage] = true;
        s.colorOp = gpu::eStageOp::SelectArg1;
        s.alphaOp = gpu::eStageOp::Modulate;
    }
    s.texMatrix = ToGpuMatrix(m_matrix);
    gpu::SetTexture(static_cast<int>(stage), m_texture);
}

void UnbindTexture(std::uint32_t stage)
{
    // Stage 0 is never cleared here, and a stage not marked as bound is left as it is.
    if (stage == 0 || stage >= gpu::kStageCount || !g_stageBound[stage]) {
        return;
    }
    gpu::sStage& s = gpu::State().stages[stage];
    s.colorOp = gpu::eStageOp::Disable;
    s.alphaOp = gpu::eStageOp::Disable;
    gpu::SetTexture(static_cast<int>(stage), nullptr);
}

void cTexture::SetAsRenderTarget() const
{
    // Does nothing for an ordinary texture, or for a render target whose device texture is gone.
    if (m_texture && m_renderTarget) {
        gpu::SetRenderTarget(m_texture);
    }
}

void cTexture::Fill(std::uint32_t argb) const
{
    if (m_texture) {
        m_texture->Fill(argb);
    }
}

void cTexture::OnDeviceLost()
{
    // Stages hold their own references, so resetting m_texture alone could leave the device
    // texture alive. Every stage is cleared, whichever texture it holds.
    for (int stage = 0; stage < gpu::kStageCount; ++stage) {
        gpu::SetTexture(stage, nullptr);
        g_stageBound[static_cast<std::size_t>(stage)] = false;
    }
    m_texture.reset();
}

void cTexture::OnDeviceReset()
{
    // Brings back the size and format but not the contents, which have to be drawn again.
    Create(m_desc.width, m_desc.height, m_desc.format);
}

std::unique_ptr<cTexture> CreateBackBufferTexture()
{
    // No render target means drawing goes to the back buffer, so its size is used. The result is
    // never null, but it can be empty when the device refuses the texture.
    std::shared_ptr<gpu::cGpuTexture> target = gpu::RenderTarget();
    int width = target ? target->Width() : gpu::BackBufferWidth();
    int height = target ? target->Height() : gpu::BackBufferHeight();
    return std::make_unique<cTexture>(width, height, kTextureFormatA8R8G8B8, kPoolDefault, true);
}
