/*
 * Holds the plain value rules the GPU layer builds on, with no GL calls and no shared changing
 * state. Numbers from outside become enum values after a range check, texture sizes are worked out
 * from format and side lengths, and vertex layouts are built from flags or from an element list.
 * LevelBytes relies on RowPitch, and both layout builders on ElementSize. Bad input is answered
 * with nullopt or 0, except for blend operations, which fall back to Add.
 */
#include "engine/platform/gpu/types.h"

#include <algorithm>

namespace platform::gpu {

// Element (i, j) is row i of a times column j of b, so the order of the arguments matters. The sum
// goes to a local, so the result may be assigned back to either argument.
sMatrix Multiply(const sMatrix& a, const sMatrix& b)
{
    sMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.At(i, k) * b.At(k, j);
            }
            r.At(i, j) = sum;
        }
    }
    return r;
}

eBlendOp BlendOpFromNumber(int number)
{
    switch (number) {
    case 2:
        return eBlendOp::Subtract;
    case 3:
        return eBlendOp::RevSubtract;
    case 4:
        return eBlendOp::Min;
    case 5:
        return eBlendOp::Max;
    default:
        return eBlendOp::Add;
    }
}

// Numbers start at 1 and the enum at 0, hence the shift: 1 becomes the enumerator of value 0. The
// cast depends on the enum's order, with InvDestColor as the last one accepted.
std::optional<eBlend> BlendFromNumber(int number)
{
    if (number < 1 || number > static_cast<int>(eBlend::InvDestColor) + 1) {
        return std::nullopt;
    }
    return static_cast<eBlend>(number - 1);
}

std::optional<eCompare> CompareFromNumber(int number)
{
    if (number < 1 || number > static_cast<int>(eCompare::Always) + 1) {
        return std::nullopt;
    }
    return static_cast<eCompare>(number - 1);
}

std::optional<eCull> CullFromNumber(int number)
{
    switch (number) {
    case 1:
        return eCull::None;
    case 2:
        return eCull::Clockwise;
    case 3:
        return eCull::CounterClockwise;
    default:
        return std::nullopt;
    }
}

// Unlike the blend, compare and address numbers, these start at 0 and are cast without a shift.
std::optional<eFilter> FilterFromNumber(int number)
{
    if (number < 0 || number > static_cast<int>(eFilter::Anisotropic)) {
        return std::nullopt;
    }
    return static_cast<eFilter>(number);
}

std::optional<eAddress> AddressFromNumber(int number)
{
    if (number < 1 || number > static_cast<int>(eAddress::Border) + 1) {
        return std::nullopt;
    }
    return static_cast<eAddress>(number - 1);
}

bool IsCompressed(eFormat format)
{
    return format == eFormat::DXT1 || format == eFormat::DXT3;
}

int BytesPerTexel(eFormat format)
{
    switch (format) {
    case eFormat::A8:
        return 1;
    case eFormat::R5G6B5:
    case eFormat::A1R5G5B5:
    case eFormat::A4R4G4B4:
    case eFormat::V8U8:
        return 2;
    case eFormat::R8G8B8:
        return 3;
    case eFormat::A8R8G8B8:
    case eFormat::X8R8G8B8:
        return 4;
    default:
        // Block-compressed formats have no whole number of bytes per texel; RowPitch handles them
        // before asking here.
        return 0;
    }
}

namespace {
// Keeps sizes in range: 16384 x 16384 at 4 bytes is 2^30, which fits even a 32-bit size_t.
constexpr int kMaxSide = 16384;
}

std::size_t RowPitch(eFormat format, int width)
{
    if (width <= 0 || width > kMaxSide) {
        return 0;
    }
    auto w = static_cast<std::size_t>(width);
    if (format == eFormat::DXT1) {
        // Rounds up to whole 4-texel blocks: a width of 5 takes 2 blocks, 16 bytes in DXT1 and 32
        // in DXT3.
        return (w + 3) / 4 * 8;
    }
    if (format == eFormat::DXT3) {
        return (w + 3) / 4 * 16;
    }
    return w * static_cast<std::size_t>(BytesPerTexel(format));
}

std::size_t LevelBytes(eFormat format, int width, int height)
{
    if (height <= 0 || height > kMaxSide) {
        return 0;
    }
    // Compressed rows are rows of blocks, so a 5 x 5 DXT1 level is 2 rows of 16 bytes, 32 in all.
    // A bad width also gives 0, through RowPitch.
    auto rows = static_cast<std::size_t>(IsCompressed(format) ? (height + 3) / 4 : height);
    return RowPitch(format, width) * rows;
}

int ElementSize(eElementType type)
{
    switch (type) {
    case eElementType::Float1:
    case eElementType::Color:
    case eElementType::UByte4:
    case eElementType::Short2:
        return 4;
    case eElementType::Float2:
    case eElementType::Short4:
        return 8;
    case eElementType::Float3:
        return 12;
    case eElementType::Float4:
        return 16;
    }
    return 0;
}

// The order of the add calls fixes the offsets: position, diffuse and one texture set lie at 0, 12
// and 16, with a stride of 24. No flags give an empty layout of stride 0, not nullopt.
std::optional<sVertexLayout> sVertexLayout::FromFlags(std::uint32_t flags)
{
    std::uint32_t sets = (flags >> kVertexTexShift) & 0xF;
    if (sets > 8) {
        return std::nullopt;
    }
    sVertexLayout layout;
    std::uint16_t offset = 0;
    auto add = [&](eElementType type, eElementUsage usage, std::uint8_t index) {
        layout.elements.push_back({offset, type, usage, index});
        offset = static_cast<std::uint16_t>(offset + ElementSize(type));
    };
    if ((flags & kVertexPosition) != 0) {
        add(eElementType::Float3, eElementUsage::Position, 0);
    }
    if ((flags & kVertexNormal) != 0) {
        add(eElementType::Float3, eElementUsage::Normal, 0);
    }
    if ((flags & kVertexDiffuse) != 0) {
        add(eElementType::Color, eElementUsage::Color, 0);
    }
    for (std::uint32_t t = 0; t < sets; ++t) {
        add(eElementType::Float2, eElementUsage::TexCoord, static_cast<std::uint8_t>(t));
    }
    layout.stride = offset;
    return layout;
}

// Elements keep their given offsets and may leave gaps. The stride is the furthest end: a Float3
// at 0 and a Float2 at 16 give 24. One bad element rejects the whole list.
std::optional<sVertexLayout> sVertexLayout::FromElements(std::span<const sVertexElement> elements)
{
    constexpr std::size_t kMaxElements = 64;
    constexpr std::uint32_t kMaxStride = 255;
    if (elements.empty() || elements.size() > kMaxElements) {
        return std::nullopt;
    }
    sVertexLayout layout;
    for (const sVertexElement& element : elements) {
        std::uint32_t end = element.offset + static_cast<std::uint32_t>(ElementSize(element.type));
        if (ElementSize(element.type) == 0 || end > kMaxStride) {
            return std::nullopt;
        }
        layout.stride = std::max(layout.stride, end);
        layout.elements.push_back(element);
    }
    return layout;
}

// Returns the first match, as a pointer into elements that changing the vector can invalidate.
const sVertexElement* sVertexLayout::Find(eElementUsage usage, int usageIndex) const
{
    for (const sVertexElement& element : elements) {
        if (element.usage == usage && element.usageIndex == usageIndex) {
            return &element;
        }
    }
    return nullptr;
}

// Each stage starts on the texture coordinate set of its own number, and only stage 0 gets its
// operations set here.
sRenderState::sRenderState()
{
    for (int i = 0; i < kStageCount; ++i) {
        stages[static_cast<std::size_t>(i)].texCoordIndex = i;
    }
    stages[0].colorOp = eStageOp::Modulate;
    stages[0].alphaOp = eStageOp::SelectArg1;
}

} // namespace platform::gpu
