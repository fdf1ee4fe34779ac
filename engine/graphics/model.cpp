/*
 * Reads a model from a binary stream, field by field in file order, and fills the device buffers
 * only after checking the geometry. Small readers return false at the first failed read, and
 * ReadList combines them into nested lists, so a failure deep inside travels up through ReadBody
 * to Load. Load then runs Validate, which sets the vertex format GetVertexCount depends on, and
 * uploads indices and vertices last. After a false result the members may hold part of a file.
 */
#include "engine/graphics/model.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"

namespace {

// Bytes every item of a list takes at least, so that a count is refused before anything is sized by it.
constexpr std::size_t kStringMin = 4;
// Two 32-bit numbers and the counts of four lists that may be empty: 24 bytes.
constexpr std::size_t kMaterialMin = 6 * 4;
// Name, influence count and matrix: 4 + 4 + 48 = 56 bytes.
constexpr std::size_t kBoneMin = kStringMin + 4 + 48;
// Name, bone number and child count, then 40 bytes of transform: 12 for scale, 16 for rotation, 12
// for translation.
constexpr std::size_t kNodeMin = kStringMin + 4 + 4 + 40;
constexpr std::size_t kSkeletalClipMin = 2 * kStringMin + 8;
// The 12 bytes are the counts of three key lists, which may be empty.
constexpr std::size_t kTrackMin = kStringMin + 12;
// Three floats and the one-byte loop flag follow the name, hence 13.
constexpr std::size_t kClipMin = kStringMin + 13;

bool ReadVector(cStream& s, cVector3d& v)
{
    return s.ReadF32(v.x) && s.ReadF32(v.y) && s.ReadF32(v.z);
}

bool ReadQuaternion(cStream& s, sQuaternion& q)
{
    return s.ReadF32(q.x) && s.ReadF32(q.y) && s.ReadF32(q.z) && s.ReadF32(q.w);
}

bool ReadMatrix(cStream& s, cMatrix& m)
{
    float values[16] = {};
    if (!ReadMatrix4x3(s, values)) {
        return false;
    }
    // Splits the flat array into rows of four: value 7 lands in m[1][3].
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = values[i];
    }
    return true;
}

// Sizes the list from the count in the stream, then lets readItem fill the items in place. itemMin
// must not exceed the size of the smallest valid item, or a good file could be refused; a value
// that is too low lets a larger false count reach resize. A failing item ends the read and leaves
// the items after it at their defaults.
template <class T, class ReadItem>
bool ReadList(cStream& s, std::vector<T>& list, std::size_t itemMin, ReadItem readItem)
{
    // Clearing first makes resize build each item anew, so none keeps data from an earlier read.
    list.clear();
    std::uint32_t count = 0;
    if (!s.ReadCount(count, itemMin)) {
        return false;
    }
    list.resize(count);
    for (T& item : list) {
        if (!readItem(s, item)) {
            return false;
        }
    }
    return true;
}

bool ReadFloats(cStream& s, std::vector<float>& list)
{
    return ReadList(s, list, 4, [](cStream& in, float& f) { return in.ReadF32(f); });
}

bool ReadVectors(cStream& s, std::vector<cVector3d>& list)
{
    return ReadList(s, list, 12, ReadVector);
}

bool ReadKey(cStream& s, sModelKey& key)
{
    return s.ReadF32(key.value[0]) && s.ReadF32(key.value[1]) && s.ReadF32(key.value[2]) && s.ReadF32(key.extra);
}

bool ReadMaterial(cStream& s, sModelMaterial& material)
{
    if (!s.ReadU32(material.startIndex) || !s.ReadU32(material.triangleCount)) {
        return false;
    }
    // The outer 16 bytes are the counts of a set's four key lists; the inner 16 are the four
    // floats of one key.
    bool keys = ReadList(s, material.stageKeys, 16, [](cStream& in, sModelKeySet& set) {
        for (std::vector<sModelKey>& list : set) {
            if (!ReadList(in, list, 16, ReadKey)) {
                return false;
            }
        }
        return true;
    });
    return keys && ReadList(s, material.values, 4, [](cStream& in, std::uint32_t& v) { return in.ReadU32(v); }) &&
           ReadList(s, material.stageMatrices, 48, ReadMatrix) && ReadStringVector(s, material.textureNames);
}

bool ReadBone(cStream& s, sModelBone& bone)
{
    return ReadString(s, bone.name) &&
           ReadList(s, bone.influences, 8,
                    [](cStream& in, sBoneInfluence& i) { return in.ReadU32(i.vertex) && in.ReadF32(i.weight); }) &&
           ReadMatrix(s, bone.offset);
}

// Recurses through ReadList, so the children lie in the file between their parent's bone number
// and its transform. Roots start at depth 1: a node at level 64 is still read and one at 65 is
// refused, which bounds the stack that a file can use up.
bool ReadNode(cStream& s, sModelNode& node, int depth)
{
    if (depth > kMaxModelNodeDepth) {
        LOG_ERROR("Model nodes nested deeper than %d levels refused\n", kMaxModelNodeDepth);
        return false;
    }
    if (!ReadString(s, node.name) || !s.ReadU32(node.bone)) {
        return false;
    }
    return ReadList(s, node.children, kNodeMin,
                    [depth](cStream& in, sModelNode& child) { return ReadNode(in, child, depth + 1); }) &&
           ReadVector(s, node.scale) && ReadQuaternion(s, node.rotation) && ReadVector(s, node.translation);
}

bool ReadSkeletalClip(cStream& s, sSkeletalClip& clip)
{
    return ReadString(s, clip.name) && ReadString(s, clip.lengthName) && s.ReadF32(clip.start) && s.ReadF32(clip.end);
}

bool ReadTrack(cStream& s, sBoneTrack& track)
{
    return ReadString(s, track.node) && ReadVectors(s, track.scales) &&
           ReadList(s, track.rotations, 16, ReadQuaternion) && ReadVectors(s, track.translations);
}

bool ReadMorphStream(cStream& s, sMorphStream& stream)
{
    // A frame is itself a list, so its least size is the 4 bytes of its count.
    return s.ReadU32(stream.kind) && ReadList(s, stream.frames, 4, ReadVectors);
}

bool ReadClip(cStream& s, sModelClip& clip)
{
    std::uint8_t loop = 0;
    if (!ReadString(s, clip.name) || !s.ReadF32(clip.first) || !s.ReadF32(clip.last) || !s.ReadF32(clip.length) ||
        !s.ReadU8(loop)) {
        return false;
    }
    // Any non-zero byte counts as true.
    clip.loop = loop != 0;
    return true;
}

// A list of named records into a map by name; a repeated name keeps the first record.
template <class T, class ReadItem>
bool ReadNamedMap(cStream& s, std::map<std::string, T>& map, std::size_t itemMin, ReadItem readItem)
{
    map.clear();
    std::vector<T> list;
    if (!ReadList(s, list, itemMin, readItem)) {
        return false;
    }
    for (T& item : list) {
        // The map's pair builds its key before its value, so the name is copied before the record
        // is moved away.
        map.emplace(item.name, std::move(item));
    }
    return true;
}

bool ReadDeclaration(cStream& s, std::vector<sDeclarationElement>& elements)
{
    // Two 16-bit and four 8-bit fields make up the 8 bytes.
    return ReadList(s, elements, 8, [](cStream& in, sDeclarationElement& e) {
        return in.ReadU16(e.stream) && in.ReadU16(e.offset) && in.ReadU8(e.type) && in.ReadU8(e.method) &&
               in.ReadU8(e.usage) && in.ReadU8(e.usageIndex);
    });
}

} // namespace

std::uint32_t MorphElementFlag(std::uint32_t kind)
{
    switch (kind) {
    case kMorphPosition:
        return kFvfPosition;
    case kMorphNormal:
        return kFvfNormal;
    case kMorphDiffuse:
        return kFvfDiffuse;
    default:
        // Kind 3 gives FvfTexCoords(1) and kind 10 gives FvfTexCoords(8); from 11 on the result is
        // 0.
        return kind < kMorphElementCount ? FvfTexCoords(kind - kMorphTexCoord0 + 1) : 0;
    }
}

bool cModel::ReadBody(cStream& s)
{
    if (!ReadVector(s, m_fileBox.min) || !ReadVector(s, m_fileBox.max) || !ReadString(s, m_label) ||
        !s.ReadU32(m_format)) {
        return false;
    }
    m_declaration.clear();
    // Only this format value is followed by a declaration. Trying to read one for another format
    // would shift every later field.
    if (m_format == kFormatDeclaration && !ReadDeclaration(s, m_declaration)) {
        return false;
    }
    std::uint32_t byteCount = 0;
    // The vertex block is counted in bytes, not in vertices, because the stride is not known until
    // Validate applies the format.
    if (!s.ReadCount(byteCount, 1)) {
        return false;
    }
    m_vertices.resize(byteCount);
    if (!s.ReadBytes(m_vertices.data(), byteCount)) {
        return false;
    }
    // The order of this chain is the order of the file, and || stops it at the first failure.
    // Swapping two readers would make each take the other's bytes.
    if (!ReadList(s, m_indices, 2, [](cStream& in, std::uint16_t& i) { return in.ReadU16(i); }) ||
        !ReadList(s, m_materials, kMaterialMin, ReadMaterial) || !ReadStringVector(s, m_skeleton.boneNames) ||
        !ReadList(s, m_skeleton.bones, kBoneMin, ReadBone) ||
        !ReadList(s, m_skeleton.nodes, kNodeMin, [](cStream& in, sModelNode& n) { return ReadNode(in, n, 1); }) ||
        !ReadNamedMap(s, m_skeletalClips, kSkeletalClipMin, ReadSkeletalClip) || !ReadFloats(s, m_skeletalKeys.times) ||
        !ReadList(s, m_skeletalKeys.tracks, kTrackMin, ReadTrack) ||
        !ReadList(s, m_morph.streams, 8, ReadMorphStream) || !ReadFloats(s, m_morph.times) ||
        !ReadNamedMap(s, m_morph.clips, kClipMin, ReadClip)) {
        return false;
    }
    sTextureAnimation& t = m_textureAnimation;
    return s.ReadF32(t.uStep) && s.ReadF32(t.vStep) && s.ReadU32(t.frameCount) && s.ReadU32(t.columns) &&
           ReadNamedMap(s, t.clips, kClipMin, ReadClip);
}

bool cModel::Load(cStream& stream)
{
    if (!ReadBody(stream)) {
        LOG_ERROR("Model file damaged: it ends before its last field or holds a count larger than its data\n");
        return false;
    }
    // Must come before the uploads: it gives the vertex buffer the format whose stride
    // GetVertexCount divides by, and it keeps indices past the vertices out of the device buffers.
    if (!Validate()) {
        return false;
    }
    m_indexBuffer.SetData(m_indices.data(), static_cast<std::uint32_t>(m_indices.size()));
    m_vertexBuffer.SetData(m_vertices.data(), GetVertexCount());
    m_box = m_fileBox;
    return true;
}

bool cModel::Validate()
{
    // Comes first because the vertex count below needs the stride. The buffer is then asked for
    // its format, so one it did not take on is refused.
    ApplyFormat(m_vertexBuffer);
    // Every vertex begins with its position, which hit tests and animators read.
    if (m_vertexBuffer.GetFormat() != m_format || m_vertexBuffer.GetStride() < 12) {
        LOG_ERROR("Model vertex format %x has no usable stride\n", m_format);
        return false;
    }
    std::uint32_t vertexCount = GetVertexCount();
    for (std::uint16_t index : m_indices) {
        if (index >= vertexCount) {
            LOG_ERROR("Model index %u lies past its %u vertices\n", index, vertexCount);
            return false;
        }
    }
    for (const sModelMaterial& material : m_materials) {
        // Summed in 64 bits because 32 would wrap: 0x55555556 triangles make 0x100000002 indices,
        // which would shrink to 2 and pass the check.
        std::uint64_t end = std::uint64_t{material.startIndex} + std::uint64_t{material.triangleCount} * 3;
        if (end > m_indices.size()) {
            LOG_ERROR("Model material range %u + %u triangles lies past its %zu indices\n", material.startIndex,
                      material.triangleCount, m_indices.size());
            return false;
        }
    }
    return true;
}

std::uint32_t cModel::GetVertexCount() const
{
    std::uint32_t stride = m_vertexBuffer.GetStride();
    // Trailing bytes short of a whole vertex do not count: 100 bytes at stride 32 give 3 vertices.
    // A zero stride gives 0 instead of a division by zero.
    return stride == 0 ? 0 : static_cast<std::uint32_t>(m_vertices.size() / stride);
}

void cModel::ApplyFormat(cVertexBuffer& buffer) const
{
    buffer.SetFormat(m_format, m_declaration.empty() ? nullptr : m_declaration.data(),
                     static_cast<std::uint32_t>(m_declaration.size()));
}
