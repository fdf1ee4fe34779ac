/*
 * Turns a vertex format code or a declaration into a layout and a stride, and owns the GPU storage
 * built from them. A format has to come first: Create makes storage only when there is a layout, a
 * stride and a capacity, so Reserve without a format merely notes the capacity. Count and capacity
 * are separate: Resize moves the count and grows through Reserve, while Lock, SetData and Update
 * stay within the count. The pointer to the bound buffer is shared by all buffers; Bind compares
 * against it and Release clears it.
 */
#include "engine/graphics/vertex_buffer.h"

#include "engine/foundation/core/log.h"
#include "engine/graphics/graphics.h"

#include <algorithm>
#include <cstring>

namespace gpu = platform::gpu;

std::uint32_t DeclarationTypeSize(std::uint8_t type)
{
    // float1..4, colour, ubyte4, short2, short4, ubyte4n, short2n, short4n, ushort2n, ushort4n, udec3, dec3n,
    // float16 x2, float16 x4.
    static constexpr std::uint8_t kSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    // The end marker's type 17 lies just past the 17 entries, so it gets 0 like an unknown type.
    return type < sizeof(kSizes) ? kSizes[type] : 0;
}

namespace {

std::optional<gpu::sVertexLayout> LayoutFromFormat(std::uint32_t format)
{
    constexpr std::uint32_t kKnown = kFvfPosition | kFvfNormal | kFvfDiffuse | kFvfTexCountMask;
    // One unknown bit refuses the whole code, since its part would take room that neither the
    // layout nor GetElementOffset accounts for.
    if ((format & ~kKnown) != 0) {
        return std::nullopt;
    }
    std::uint32_t flags = 0;
    flags |= (format & kFvfPosition) != 0 ? std::uint32_t{gpu::kVertexPosition} : 0U;
    flags |= (format & kFvfNormal) != 0 ? std::uint32_t{gpu::kVertexNormal} : 0U;
    flags |= (format & kFvfDiffuse) != 0 ? std::uint32_t{gpu::kVertexDiffuse} : 0U;
    // The set count is a number, not a flag: 0x252 is position, normal, diffuse and (0x252 &
    // 0xF00) >> 8 = 2 texture sets.
    flags |= gpu::VertexTexCoords((format & kFvfTexCountMask) >> kFvfTexCountShift);
    return gpu::sVertexLayout::FromFlags(flags);
}

// The layer's element for a declaration element; false for a type it does not know.
bool ToLayerElement(const sDeclarationElement& in, gpu::sVertexElement& out)
{
    std::uint32_t size = DeclarationTypeSize(in.type);
    if (size == 0) {
        return false;
    }
    out.offset = in.offset;
    out.usageIndex = in.usageIndex;
    switch (in.usage) {
    case kDeclUsagePosition:
        out.usage = gpu::eElementUsage::Position;
        break;
    case kDeclUsageNormal:
        out.usage = gpu::eElementUsage::Normal;
        break;
    case kDeclUsageTexCoord:
        out.usage = gpu::eElementUsage::TexCoord;
        break;
    case kDeclUsageColor:
        out.usage = gpu::eElementUsage::Color;
        break;
    case kDeclUsageBlendWeight:
        out.usage = gpu::eElementUsage::BlendWeight;
        break;
    case kDeclUsageBlendIndices:
        out.usage = gpu::eElementUsage::BlendIndices;
        break;
    case kDeclUsageTangent:
        out.usage = gpu::eElementUsage::Tangent;
        break;
    case kDeclUsageBinormal:
        out.usage = gpu::eElementUsage::Binormal;
        break;
    default:
        out.usage = gpu::eElementUsage::Other;
        break;
    }
    static constexpr gpu::eElementType kTypes[] = {
        gpu::eElementType::Float1, gpu::eElementType::Float2, gpu::eElementType::Float3, gpu::eElementType::Float4,
        gpu::eElementType::Color,  gpu::eElementType::UByte4, gpu::eElementType::Short2, gpu::eElementType::Short4,
    };
    if (in.type < std::size(kTypes)) {
        out.type = kTypes[in.type];
    } else {
        // Packed and half-float types the fixed-function path does not read: they only take their room.
        out.usage = gpu::eElementUsage::Other;
        // Types 8 to 16 are all 4 or 8 bytes long, so the substitute has the same size: type 10
        // takes 8 bytes and becomes Short4.
        out.type = size == 8 ? gpu::eElementType::Short4 : gpu::eElementType::UByte4;
    }
    return true;
}

} // namespace

cVertexBuffer::cVertexBuffer(std::uint32_t format, const sDeclarationElement* elements, std::uint32_t count)
{
    SetFormat(format, elements, count);
}

cVertexBuffer::~cVertexBuffer()
{
    m_declaration.clear();
    // A dynamic buffer has to leave the list before it dies, or the list would go on naming a
    // destroyed object.
    if (m_dynamic) {
        DeviceObjectListRemove(this);
    }
    Release();
}

void cVertexBuffer::SetFormat(std::uint32_t format, const sDeclarationElement* elements, std::uint32_t count)
{
    // The layout test is for format 0, which a new or refused buffer also holds, but without a
    // layout.
    if (format == m_format && m_layout) {
        return;
    }
    m_declaration.clear();
    m_layout.reset();
    m_format = format;
    m_stride = 0;
    if (format == kFormatDeclaration) {
        // The count includes the end marker; one that cannot be real is refused before anything is read.
        if (elements == nullptr || count < 2 || count > kMaxDeclarationElements) {
            LOG_ERROR("Vertex declaration of %u elements refused\n", count);
            m_format = 0;
        } else {
            std::vector<gpu::sVertexElement> layerElements;
            std::uint32_t stride = 0;
            bool valid = true;
            // The last slot is taken for the end marker and not read, so a count of 4 reads at
            // most three elements; a marker found earlier ends the list too.
            for (std::uint32_t i = 0; i + 1 < count && valid; ++i) {
                const sDeclarationElement& e = elements[i];
                if (e.stream == 0xFF && e.type == kDeclTypeUnused) {
                    break;
                }
                gpu::sVertexElement layerElement;
                // A bad element ends the loop after it has been stored, which does no harm because
                // the refusal below clears the list again.
                valid = e.stream == 0 && ToLayerElement(e, layerElement);
                stride += DeclarationTypeSize(e.type);
                m_declaration.push_back(e);
                layerElements.push_back(layerElement);
            }
            m_layout = valid ? gpu::sVertexLayout::FromElements(layerElements) : std::nullopt;
            // The stride is the sum of the element sizes; an element reaching past it overlaps the next vertex.
            if (!m_layout || m_layout->stride > stride) {
                LOG_ERROR("Vertex declaration of %u elements refused\n", count);
                m_layout.reset();
                m_declaration.clear();
                m_format = 0;
            } else {
                // The layout and m_stride must agree, because SetData and Update compute their
                // byte counts from m_stride. Float3, float3 and float2 give 12 + 12 + 8 = 32.
                m_layout->stride = stride;
                m_stride = stride;
            }
        }
    } else {
        m_layout = LayoutFromFormat(format);
        if (!m_layout) {
            LOG_ERROR("Vertex format %x refused\n", format);
            m_format = 0;
        } else {
            m_stride = m_layout->stride;
        }
    }
    // Storage made for the old stride is of no use to the new format, so the caller has to size
    // and fill the buffer again.
    Reserve(0);
    m_count = 0;
}

void cVertexBuffer::SetDynamic(bool dynamic)
{
    if (dynamic == m_dynamic) {
        return;
    }
    m_dynamic = dynamic;
    if (dynamic) {
        DeviceObjectListAdd(this);
    } else {
        DeviceObjectListRemove(this);
    }
    // Switching either way drops the storage and with it the count, so the choice belongs before
    // the first fill.
    Reserve(0);
}

void cVertexBuffer::Release()
{
    // A loading thread may release a buffer while the main thread binds others: only this one is forgotten.
    const cVertexBuffer* self = this;
    // If the pointer stayed, Bind would skip this object after Create gave it new storage, or skip
    // another buffer later allocated at the same address.
    g_boundVertexBuffer.compare_exchange_strong(self, nullptr);
    m_buffer.reset();
}

void cVertexBuffer::Create()
{
    if (m_capacity == 0 || !m_layout || m_stride == 0) {
        return;
    }
    m_buffer = std::make_shared<gpu::cGpuVertexBuffer>(*m_layout);
    m_buffer->Resize(m_capacity);
}

void cVertexBuffer::Reserve(std::uint32_t capacity)
{
    // An unchanged capacity still goes on when the storage is missing, which gives Create another
    // try.
    if (capacity == m_capacity && (capacity == 0 || m_buffer)) {
        return;
    }
    // Nothing is copied from the old storage, so a Resize that has to grow loses the vertices and
    // needs a refill.
    Release();
    m_capacity = capacity;
    m_count = std::min(m_count, capacity);
    Create();
}

void cVertexBuffer::Resize(std::uint32_t count)
{
    if (count == m_count) {
        return;
    }
    if (count > m_capacity) {
        // The spare tenth spares a new allocation for each small growth: 100 vertices reserve 100
        // + 10 + 2 = 112. The 2 gives counts below ten some room as well.
        Reserve(count + count / 10 + 2);
    }
    m_count = count;
}

std::uint8_t* cVertexBuffer::Lock(std::uint32_t first, std::uint32_t count)
{
    if (first >= m_count || !m_buffer) {
        return nullptr;
    }
    // The test of first above keeps this subtraction from wrapping. With 10 vertices in use, first
    // 8 and count 5 leave 2 available, and the count is cut to 2.
    std::uint32_t available = m_count - first;
    if (count == 0 || count > available) {
        count = available;
    }
    return m_buffer->Lock(first, count);
}

void cVertexBuffer::Unlock()
{
    if (m_buffer) {
        m_buffer->Unlock();
    }
}

void cVertexBuffer::SetData(const void* data, std::uint32_t count)
{
    // A call with count 0 therefore empties the buffer but keeps its storage for the next fill.
    m_count = 0;
    m_contentsLost = false;
    if (count == 0) {
        return;
    }
    Resize(count);
    std::uint8_t* bytes = Lock(0, count);
    if (bytes == nullptr) {
        return;
    }
    // Null data sets the count and writes nothing, for a caller that fills the vertices through
    // Lock afterwards.
    if (data != nullptr) {
        std::memcpy(bytes, data, static_cast<std::size_t>(count) * m_stride);
    }
    Unlock();
}

void cVertexBuffer::Update(const void* data, std::uint32_t count)
{
    // Only vertices already in use are overwritten and the count stays: 25 vertices given to a
    // buffer holding 10 write the first 10.
    std::uint32_t n = std::min(m_count, count);
    if (n == 0 || data == nullptr) {
        return;
    }
    std::uint8_t* bytes = Lock(0, n);
    if (bytes == nullptr) {
        return;
    }
    std::memcpy(bytes, data, static_cast<std::size_t>(n) * m_stride);
    Unlock();
}

std::uint32_t cVertexBuffer::GetElementOffset(std::uint32_t part) const
{
    if (m_format == kFormatDeclaration) {
        return DeclarationOffset(part);
    }
    // The parts lie in the order position, normal, diffuse, texture sets; one the format lacks is where it
    // would begin.
    if (part == kFvfPosition) {
        return 0;
    }
    std::uint32_t offset = (m_format & kFvfPosition) != 0 ? 12 : 0;
    if (part == kFvfNormal) {
        return offset;
    }
    offset += (m_format & kFvfNormal) != 0 ? 12 : 0;
    if (part == kFvfDiffuse) {
        return offset;
    }
    offset += (m_format & kFvfDiffuse) != 0 ? 4 : 0;
    std::uint32_t set = (part & kFvfTexCountMask) >> kFvfTexCountShift;
    std::uint32_t sets = (m_format & kFvfTexCountMask) >> kFvfTexCountShift;
    if (set == 0) {
        return offset;
    }
    // Sets count from 1 here, and one past the last is cut to the end of the vertex. In format
    // 0x252 the sets begin at 12 + 12 + 4 = 28, so set 2 is at 28 + 8 = 36 and set 5 gives 28 + 8
    // * (3 - 1) = 44, the stride.
    return offset + 8 * (std::min(set, sets + 1) - 1);
}

// Adds up the sizes of the elements listed before the first match, without reading their offset
// fields. A part the declaration lacks yields the full sum, which is the stride.
std::uint32_t cVertexBuffer::DeclarationOffset(std::uint32_t part) const
{
    std::uint32_t set = (part & kFvfTexCountMask) >> kFvfTexCountShift;
    std::uint32_t offset = 0;
    for (const sDeclarationElement& e : m_declaration) {
        bool sought = false;
        if (part == kFvfPosition) {
            sought = e.usage == kDeclUsagePosition;
        } else if (part == kFvfNormal) {
            sought = e.usage == kDeclUsageNormal;
        } else if (part == kFvfDiffuse) {
            sought = e.usage == kDeclUsageColor && e.usageIndex == 0;
        } else {
            sought = e.usage == kDeclUsageTexCoord && e.usageIndex == set;
        }
        if (sought) {
            return offset;
        }
        offset += DeclarationTypeSize(e.type);
    }
    return offset;
}

void cVertexBuffer::Bind()
{
    // Relaxed order is enough because only the pointer's value is compared; no other data is
    // handed over through it.
    if (g_boundVertexBuffer.load(std::memory_order_relaxed) == this) {
        return;
    }
    g_boundVertexBuffer.store(this, std::memory_order_relaxed);
    gpu::SetVertexBuffer(m_buffer);
}

void cVertexBuffer::OnDeviceLost()
{
    // Layout, capacity and count stay, so OnDeviceReset can make storage of the same size.
    Release();
}

void cVertexBuffer::OnDeviceReset()
{
    Release();
    Create();
    // The count still stands although the bytes are gone; the owner sees this through
    // IsContentsLost, and SetData clears it.
    m_contentsLost = true;
}
