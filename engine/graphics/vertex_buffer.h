#pragma once
// Vertices in a vertex format code or a model file's vertex declaration. Static buffers keep their contents
// through device resets; dynamic ones join the device object list and come back empty after a reset.

#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/objects.h"

#include <cstdint>
#include <memory>
#include <optional>

// Vertex format code bits, as model files store them.
constexpr std::uint32_t kFvfPosition = 0x002;  // 3 floats
constexpr std::uint32_t kFvfNormal = 0x010;    // 3 floats
constexpr std::uint32_t kFvfDiffuse = 0x040;   // packed ARGB
constexpr std::uint32_t kFvfTexCountShift = 8; // bits 8..11: number of 2-float texture coordinate sets
constexpr std::uint32_t kFvfTexCountMask = 0xF00;
// The format of a buffer described by a vertex declaration.
constexpr std::uint32_t kFormatDeclaration = 0xFFFFFFFF;

constexpr std::uint32_t FvfTexCoords(std::uint32_t sets)
{
    return sets << kFvfTexCountShift;
}

// One 8-byte element of a vertex declaration in the model-file layout. The list ends with an element of
// stream 0xFF and type kDeclTypeUnused.
struct sDeclarationElement
{
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = 0;
    std::uint8_t method = 0;
    std::uint8_t usage = 0;
    std::uint8_t usageIndex = 0;
};

// Element types and usages as model files number them.
enum eDeclType : std::uint8_t
{
    kDeclTypeFloat1 = 0,
    kDeclTypeFloat2 = 1,
    kDeclTypeFloat3 = 2,
    kDeclTypeFloat4 = 3,
    kDeclTypeColor = 4,
    kDeclTypeUByte4 = 5,
    kDeclTypeShort2 = 6,
    kDeclTypeShort4 = 7,
    kDeclTypeUnused = 17,
};
enum eDeclUsage : std::uint8_t
{
    kDeclUsagePosition = 0,
    kDeclUsageBlendWeight = 1,
    kDeclUsageBlendIndices = 2,
    kDeclUsageNormal = 3,
    kDeclUsageTexCoord = 5,
    kDeclUsageTangent = 6,
    kDeclUsageBinormal = 7,
    kDeclUsageColor = 10,
};
// Bytes of an element type; 0 for a type that is not known.
std::uint32_t DeclarationTypeSize(std::uint8_t type);
// The longest declaration a buffer takes, end marker included.
constexpr std::uint32_t kMaxDeclarationElements = 65;

class cVertexBuffer : public cDirectXGraphicsObject
{
public:
    cVertexBuffer() = default;
    cVertexBuffer(std::uint32_t format, const sDeclarationElement* elements, std::uint32_t count);
    ~cVertexBuffer() override;

    // A format code, or kFormatDeclaration with the elements and their count including the end marker.
    // A declaration that cannot be real (no elements, more than kMaxDeclarationElements, an unknown type,
    // a second stream) is refused with a log line and leaves the buffer without a format.
    void SetFormat(std::uint32_t format, const sDeclarationElement* elements, std::uint32_t count);
    void SetDynamic(bool dynamic);
    void Reserve(std::uint32_t capacity);
    void Resize(std::uint32_t count);
    // Writable bytes of vertices first.. (count 0: up to the end, cut to the count in use); null when that
    // is nothing or there is no buffer.
    std::uint8_t* Lock(std::uint32_t first, std::uint32_t count);
    void Unlock();
    void SetData(const void* data, std::uint32_t count);
    void Update(const void* data, std::uint32_t count);
    // Byte offset of a vertex part coded like a format: kFvfPosition, kFvfNormal, kFvfDiffuse, or a texture
    // set number in bits 8..11.
    std::uint32_t GetElementOffset(std::uint32_t part) const;
    // Makes the buffer the source of the next draws (skipped when it is bound already in this frame).
    void Bind();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetStride() const { return m_stride; }
    std::uint32_t GetFormat() const { return m_format; }
    bool IsDynamic() const { return m_dynamic; }
    bool IsContentsLost() const { return m_contentsLost; }
    // Layer use: the GPU buffer, null when there is none.
    const std::shared_ptr<platform::gpu::cGpuVertexBuffer>& GetBuffer() const { return m_buffer; }

private:
    void Release();
    void Create();
    std::uint32_t DeclarationOffset(std::uint32_t part) const;

    std::shared_ptr<platform::gpu::cGpuVertexBuffer> m_buffer;
    std::optional<platform::gpu::sVertexLayout> m_layout; // the declaration or the format code's layout
    std::vector<sDeclarationElement> m_declaration;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_format = 0;
    bool m_dynamic = false;
    bool m_contentsLost = false;
};
