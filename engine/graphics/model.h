#pragma once
// A model as its file holds it: geometry in device buffers plus the raw data of its skeletal, morph and
// texture animation. Loaded once per name and shared by every instance; never changed once loaded.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"
#include "engine/graphics/index_buffer.h"
#include "engine/graphics/vertex_buffer.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;

// One key of a material's stage key lists: three floats, then one.
struct sModelKey
{
    float value[3] = {0, 0, 0};
    float extra = 0;
    bool operator==(const sModelKey&) const = default;
};
using sModelKeySet = std::array<std::vector<sModelKey>, 4>;

struct sModelMaterial
{
    std::uint32_t startIndex = 0;
    std::uint32_t triangleCount = 0;
    std::vector<sModelKeySet> stageKeys; // kept, not interpreted
    std::vector<std::uint32_t> values;   // kept, not interpreted
    std::vector<cMatrix> stageMatrices;
    std::vector<std::string> textureNames; // one per stage, stage 0 first
    bool operator==(const sModelMaterial&) const = default;
};

struct sBoneInfluence
{
    std::uint32_t vertex = 0;
    float weight = 0;
    bool operator==(const sBoneInfluence&) const = default;
};

struct sModelBone
{
    std::string name;
    std::vector<sBoneInfluence> influences;
    cMatrix offset;
    bool operator==(const sModelBone&) const = default;
};

// A node of the skeleton tree; its local transform is scale, then rotation, then translation.
struct sModelNode
{
    std::string name;
    std::uint32_t bone = 0xFFFFFFFF; // not below the bone count: drives no bone
    std::vector<sModelNode> children;
    cVector3d scale{1, 1, 1};
    sQuaternion rotation;
    cVector3d translation;
    bool operator==(const sModelNode&) const = default;
};

struct sSkeletalClip
{
    std::string name;
    std::string lengthName; // the clip value under which a playback length may be set
    float start = 0;
    float end = 0;
    bool operator==(const sSkeletalClip&) const = default;
};

// Key k of each list belongs to key time k; an empty list leaves that channel alone.
struct sBoneTrack
{
    std::string node;
    std::vector<cVector3d> scales;
    std::vector<sQuaternion> rotations;
    std::vector<cVector3d> translations;
    bool operator==(const sBoneTrack&) const = default;
};

struct sSkeletalKeys
{
    std::vector<float> times;
    std::vector<sBoneTrack> tracks;
};

struct sSkeleton
{
    std::vector<std::string> boneNames;
    std::vector<sModelBone> bones;
    std::vector<sModelNode> nodes;
};

// Which part of every vertex a morph stream replaces.
enum eMorphElement : std::uint32_t
{
    kMorphPosition = 0,
    kMorphNormal = 1,
    kMorphDiffuse = 2,
    kMorphTexCoord0 = 3, // + set number, sets 0..7
};
constexpr std::uint32_t kMorphElementCount = kMorphTexCoord0 + 8;
// The format flag of a morph element: the bit GetElementOffset takes; 0 for a kind that is not known.
std::uint32_t MorphElementFlag(std::uint32_t kind);

// Frame k holds one value per vertex and belongs to morph key time k.
struct sMorphStream
{
    std::uint32_t kind = kMorphPosition;
    std::vector<std::vector<cVector3d>> frames;
    bool operator==(const sMorphStream&) const = default;
};

// A morph clip (first and last are key times) or a texture clip (frame numbers).
struct sModelClip
{
    std::string name;
    float first = 0;
    float last = 0;
    float length = 0;
    bool loop = false;
    bool operator==(const sModelClip&) const = default;
};
using cModelClipMap = std::map<std::string, sModelClip>;

struct sMorphData
{
    std::vector<sMorphStream> streams;
    std::vector<float> times;
    cModelClipMap clips;
};

// A sheet of equal cells, columns to a row; a frame count of 0 means no texture animation.
struct sTextureAnimation
{
    float uStep = 0;
    float vStep = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t columns = 0;
    cModelClipMap clips;
};

// The deepest node tree a model file may hold.
constexpr int kMaxModelNodeDepth = 64;

class cModel
{
public:
    cModel() = default;
    cModel(const cModel&) = delete;
    cModel& operator=(const cModel&) = delete;

    // Reads the whole file from the stream's position and builds the device buffers. False, with a log
    // line naming the fault, for a file that is short or whose geometry cannot be drawn safely: a vertex
    // format without a stride, an invalid declaration, indices past the vertices, material ranges past the
    // indices, nodes nested deeper than kMaxModelNodeDepth. The model is then not to be used.
    bool Load(cStream& stream);

    // Which animator an instance of this model gets.
    bool HasSkeletalAnimation() const { return !m_skeletalClips.empty(); }
    bool HasMorphAnimation() const { return !m_morph.streams.empty(); }
    bool HasTextureAnimation() const { return m_textureAnimation.frameCount != 0; }

    cAxisAlignedBox m_fileBox; // as read
    cAxisAlignedBox m_box;     // the one hit tests use
    std::string m_label;
    std::uint32_t m_format = 0;
    std::vector<sDeclarationElement> m_declaration;
    std::vector<std::uint8_t> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::vector<sModelMaterial> m_materials;
    std::map<std::string, sSkeletalClip> m_skeletalClips;
    sSkeletalKeys m_skeletalKeys;
    sSkeleton m_skeleton;
    sMorphData m_morph;
    sTextureAnimation m_textureAnimation;
    cVertexBuffer m_vertexBuffer;
    cIndexBuffer m_indexBuffer;

    // The vertex count of the model's own bytes at its buffer's stride.
    std::uint32_t GetVertexCount() const;
    // The format handed to a vertex buffer: the declaration when there is one.
    void ApplyFormat(cVertexBuffer& buffer) const;

private:
    bool ReadBody(cStream& stream);
    bool Validate();
};
