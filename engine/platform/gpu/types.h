#pragma once
// Plain value types of the GPU layer: formats, vertex layouts, matrices and the fixed-function state block.
// The engine's conventions hold here: row vectors (v * M), left-handed projections with depth 0..1,
// top-left origin, texel centres on integer screen coordinates, colours packed as ARGB (BGRA bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::gpu {

// Row-major 4x4 matrix used with row vectors: the translation sits in row 3.
struct sMatrix
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& At(int row, int column) { return m[static_cast<std::size_t>(row * 4 + column)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(row * 4 + column)]; }
    bool operator==(const sMatrix&) const = default;
};
sMatrix Multiply(const sMatrix& a, const sMatrix& b); // a then b: v * a * b

struct sColorF
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    bool operator==(const sColorF&) const = default;
};

struct sVec3
{
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const sVec3&) const = default;
};

// Plane a*x + b*y + c*z + d >= 0 keeps the point.
struct sPlane
{
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
    bool operator==(const sPlane&) const = default;
};

enum class eFormat : std::uint8_t
{
    Unknown,
    R8G8B8,   // 3 bytes: B, G, R
    A8R8G8B8, // 4 bytes: B, G, R, A
    X8R8G8B8, // as A8R8G8B8, alpha reads as 1
    R5G6B5,
    A1R5G5B5,
    A4R4G4B4,
    V8U8, // signed: U in the low byte
    A8,   // alpha only; colour reads as 0
    DXT1, // 4x4 blocks of 8 bytes
    DXT3, // 4x4 blocks of 16 bytes
};
bool IsCompressed(eFormat format);
// Bytes per texel of an uncompressed format (0 for compressed and unknown ones).
int BytesPerTexel(eFormat format);
// Bytes of one row (of blocks, for compressed formats) and of a whole level; 0 when the size cannot be real.
std::size_t RowPitch(eFormat format, int width);
std::size_t LevelBytes(eFormat format, int width, int height);

// Our own vertex format flags.
enum eVertexFlags : std::uint32_t
{
    kVertexPosition = 1U << 0, // float3
    kVertexNormal = 1U << 1,   // float3
    kVertexDiffuse = 1U << 2,  // ARGB u32
    kVertexTexShift = 8,       // bits 8..11: number of float2 texture coordinate sets (0..8)
};
constexpr std::uint32_t VertexTexCoords(std::uint32_t sets)
{
    return sets << kVertexTexShift;
}

enum class eElementType : std::uint8_t
{
    Float1,
    Float2,
    Float3,
    Float4,
    Color, // ARGB u32, normalised
    UByte4,
    Short2,
    Short4,
};
enum class eElementUsage : std::uint8_t
{
    Position,
    Normal,
    Color,
    TexCoord,
    BlendWeight, // skinning and tangent-space data: declared for effects, not fed to fixed function
    BlendIndices,
    Tangent,
    Binormal,
    Other, // anything else: kept in the stride only
};
int ElementSize(eElementType type);

struct sVertexElement
{
    std::uint16_t offset = 0;
    eElementType type = eElementType::Float3;
    eElementUsage usage = eElementUsage::Position;
    std::uint8_t usageIndex = 0;
    bool operator==(const sVertexElement&) const = default;
};

// A vertex layout: its elements and stride.
struct sVertexLayout
{
    std::vector<sVertexElement> elements;
    std::uint32_t stride = 0;

    // From our flags; nullopt when more than 8 texture sets are asked for.
    static std::optional<sVertexLayout> FromFlags(std::uint32_t flags);
    // From an element list (model files); the stride is the end of the furthest element.
    // Refused when the list is empty, longer than 64 entries, or an element lies past 255 bytes.
    static std::optional<sVertexLayout> FromElements(std::span<const sVertexElement> elements);
    const sVertexElement* Find(eElementUsage usage, int usageIndex) const;
    bool operator==(const sVertexLayout&) const = default;
};

enum class eCompare : std::uint8_t
{
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always,
};
enum class eBlend : std::uint8_t
{
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};
enum class eBlendOp : std::uint8_t
{
    Add,
    Subtract,    // src - dest
    RevSubtract, // dest - src
    Min,
    Max,
};
// The operation of its number in effect files and scene code: 1 add, 2 subtract, 3 reverse subtract, 4 min,
// 5 max. Any other number gives Add.
eBlendOp BlendOpFromNumber(int number);
// The numbers effect files write for the other states, nullopt for any number outside the list:
// blend factors 1 zero, 2 one, 3 source colour, 4 its inverse, 5 source alpha, 6 its inverse, 7 destination
// alpha, 8 its inverse, 9 destination colour, 10 its inverse; comparisons 1 never, 2 less, 3 equal,
// 4 less-or-equal, 5 greater, 6 not equal, 7 greater-or-equal, 8 always; culling 1 none, 2 clockwise,
// 3 counter-clockwise; filters 0 none, 1 point, 2 linear, 3 anisotropic; addressing 1 wrap, 2 mirror, 3 clamp,
// 4 border.
std::optional<eBlend> BlendFromNumber(int number);
// Which screen winding is removed; the default removes counter-clockwise triangles.
enum class eCull : std::uint8_t
{
    None,
    Clockwise,
    CounterClockwise,
};
enum class eStageOp : std::uint8_t
{
    Disable,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    Subtract,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendFactorAlpha,
    BlendCurrentAlpha,
};
enum class eStageArg : std::uint8_t
{
    Diffuse,
    Current,
    Texture,
    Factor,
};
enum class eFilter : std::uint8_t
{
    None,
    Point,
    Linear,
    Anisotropic,
};
enum class eAddress : std::uint8_t
{
    Wrap,
    Mirror,
    Clamp,
    Border,
};
enum class eMaterialSource : std::uint8_t
{
    Material,
    Diffuse, // the vertex colour
};
enum class eLightType : std::uint8_t
{
    Point,
    Spot,
    Directional,
};

std::optional<eCompare> CompareFromNumber(int number);
std::optional<eCull> CullFromNumber(int number);
std::optional<eFilter> FilterFromNumber(int number);
std::optional<eAddress> AddressFromNumber(int number);

struct sStage
{
    eStageOp colorOp = eStageOp::Disable;
    eStageArg colorArg1 = eStageArg::Texture;
    eStageArg colorArg2 = eStageArg::Current;
    eStageOp alphaOp = eStageOp::Disable;
    eStageArg alphaArg1 = eStageArg::Texture;
    eStageArg alphaArg2 = eStageArg::Current;
    int texCoordIndex = 0;
    int texTransformCount = 0; // 0: coordinates pass unchanged; 2..4: (u, v, 1, 0) * matrix
    sMatrix texMatrix;
    bool operator==(const sStage&) const = default;
};

struct sSampler
{
    eFilter minFilter = eFilter::Point;
    eFilter magFilter = eFilter::Point;
    eAddress addressU = eAddress::Wrap;
    eAddress addressV = eAddress::Wrap;
    std::uint32_t borderColor = 0; // ARGB
    int maxAnisotropy = 1;
    bool operator==(const sSampler&) const = default;
};

struct sLight
{
    eLightType type = eLightType::Directional;
    sColorF diffuse{1, 1, 1, 0};
    sColorF specular;
    sColorF ambient;
    sVec3 position;
    sVec3 direction{0, 0, 1};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0; // inner cone, radians
    float phi = 0;   // outer cone, radians
    bool operator==(const sLight&) const = default;
};

struct sMaterial
{
    sColorF diffuse;
    sColorF ambient;
    sColorF specular;
    sColorF emissive;
    float power = 0;
    bool operator==(const sMaterial&) const = default;
};

constexpr int kStageCount = 8;
constexpr int kLightCount = 4;
constexpr int kClipPlaneCount = 4;

// Everything the fixed-function draw depends on. A default-built block holds the classic defaults
// for states the engine never sets (counter-clockwise culling, depth less-or-equal, white texture
// factor, wrap addressing, vertex colour on, coordinate index = stage, lighting on).
struct sRenderState
{
    sRenderState();

    bool depthTest = true;
    bool depthWrite = true;
    eCompare depthFunc = eCompare::LessEqual;
    eCull cull = eCull::CounterClockwise;

    bool blend = false;
    eBlend srcBlend = eBlend::One;
    eBlend destBlend = eBlend::Zero;
    eBlendOp blendOp = eBlendOp::Add;
    bool separateAlpha = false;
    eBlend srcBlendAlpha = eBlend::One;
    eBlend destBlendAlpha = eBlend::Zero;
    eBlendOp blendOpAlpha = eBlendOp::Add;

    bool alphaTest = false;
    eCompare alphaFunc = eCompare::Always;
    std::uint8_t alphaRef = 0;

    std::uint32_t textureFactor = 0xFFFFFFFF; // ARGB

    bool lighting = true;
    bool normalizeNormals = false;
    bool colorVertex = true;
    eMaterialSource diffuseSource = eMaterialSource::Diffuse;
    eMaterialSource ambientSource = eMaterialSource::Material;
    eMaterialSource emissiveSource = eMaterialSource::Material;
    std::uint32_t ambient = 0; // ARGB, global ambient light
    sMaterial material;
    std::array<sLight, kLightCount> lights{};
    std::array<bool, kLightCount> lightOn{};

    // Planes in world space, or in (pre-fix-up) clip space when clipPlanesInClipSpace is set (effects).
    std::array<sPlane, kClipPlaneCount> clipPlanes{};
    std::uint32_t clipPlaneMask = 0;
    bool clipPlanesInClipSpace = false;

    sMatrix world;
    sMatrix view;
    sMatrix projection;

    std::array<sStage, kStageCount> stages{};
    std::array<sSampler, kStageCount> samplers{};

    bool operator==(const sRenderState&) const = default;
};

struct sViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0;
    float maxZ = 1;
    bool operator==(const sViewport&) const = default;
};

enum eClearFlags : std::uint32_t
{
    kClearColor = 1,
    kClearDepth = 2,
    kClearStencil = 4,
};

} // namespace platform::gpu
