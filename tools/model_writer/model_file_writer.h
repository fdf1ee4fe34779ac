#pragma once
// Writes model files: every field in the reader's order, lists as a u32 count and their items, strings as a
// u32 byte count and their bytes. Shared by the model writer tool and the model tests.

#include "engine/foundation/io/stream.h"
#include "engine/graphics/model.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace model_writer {

// A model file's content with its named lists in file order (repeats included).
struct sModelFile
{
    cVector3d boxMin;
    cVector3d boxMax;
    std::string label;
    std::uint32_t format = kFvfPosition;
    std::vector<sDeclarationElement> declaration; // written when format is kFormatDeclaration
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<sModelMaterial> materials;
    sSkeleton skeleton;
    std::vector<sSkeletalClip> skeletalClips;
    std::vector<float> skeletalTimes;
    std::vector<sBoneTrack> boneTracks;
    std::vector<sMorphStream> morphStreams;
    std::vector<float> morphTimes;
    std::vector<sModelClip> morphClips;
    float uStep = 0;
    float vStep = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t columns = 0;
    std::vector<sModelClip> textureClips;

    // Appends one vertex's floats as they lie in the vertex bytes.
    void AddFloats(std::initializer_list<float> values)
    {
        for (float v : values) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            AddU32(bits); // byte by byte: GCC 12 misjudges a ranged insert here
        }
    }
    void AddU32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            vertices.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
};

namespace detail {

inline void Vector(cStream& s, const cVector3d& v)
{
    s.WriteF32(v.x);
    s.WriteF32(v.y);
    s.WriteF32(v.z);
}

inline void Quaternion(cStream& s, const sQuaternion& q)
{
    s.WriteF32(q.x);
    s.WriteF32(q.y);
    s.WriteF32(q.z);
    s.WriteF32(q.w);
}

inline void Matrix(cStream& s, const cMatrix& m)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            s.WriteF32(m.m[row][column]);
        }
    }
}

template <class T, class Write>
void List(cStream& s, const std::vector<T>& list, Write write)
{
    s.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const T& item : list) {
        write(s, item);
    }
}

inline void Floats(cStream& s, const std::vector<float>& list)
{
    List(s, list, [](cStream& out, float f) { out.WriteF32(f); });
}

inline void Vectors(cStream& s, const std::vector<cVector3d>& list)
{
    List(s, list, Vector);
}

inline void Node(cStream& s, const sModelNode& node)
{
    WriteString(s, node.name);
    s.WriteU32(node.bone);
    List(s, node.children, Node);
    Vector(s, node.scale);
    Quaternion(s, node.rotation);
    Vector(s, node.translation);
}

inline void Clip(cStream& s, const sModelClip& clip)
{
    WriteString(s, clip.name);
    s.WriteF32(clip.first);
    s.WriteF32(clip.last);
    s.WriteF32(clip.length);
    s.WriteU8(clip.loop ? 1 : 0);
}

} // namespace detail

inline void WriteModelFile(cStream& s, const sModelFile& file)
{
    using namespace detail;
    Vector(s, file.boxMin);
    Vector(s, file.boxMax);
    WriteString(s, file.label);
    s.WriteU32(file.format);
    if (file.format == kFormatDeclaration) {
        List(s, file.declaration, [](cStream& out, const sDeclarationElement& e) {
            out.WriteU16(e.stream);
            out.WriteU16(e.offset);
            out.WriteU8(e.type);
            out.WriteU8(e.method);
            out.WriteU8(e.usage);
            out.WriteU8(e.usageIndex);
        });
    }
    s.WriteU32(static_cast<std::uint32_t>(file.vertices.size()));
    s.WriteBytes(file.vertices.data(), file.vertices.size());
    List(s, file.indices, [](cStream& out, std::uint16_t i) { out.WriteU16(i); });
    List(s, file.materials, [](cStream& out, const sModelMaterial& m) {
        out.WriteU32(m.startIndex);
        out.WriteU32(m.triangleCount);
        List(out, m.stageKeys, [](cStream& o, const sModelKeySet& set) {
            for (const std::vector<sModelKey>& keys : set) {
                List(o, keys, [](cStream& k, const sModelKey& key) {
                    for (float v : key.value) {
                        k.WriteF32(v);
                    }
                    k.WriteF32(key.extra);
                });
            }
        });
        List(out, m.values, [](cStream& o, std::uint32_t v) { o.WriteU32(v); });
        List(out, m.stageMatrices, Matrix);
        WriteStringVector(out, m.textureNames);
    });
    WriteStringVector(s, file.skeleton.boneNames);
    List(s, file.skeleton.bones, [](cStream& out, const sModelBone& bone) {
        WriteString(out, bone.name);
        List(out, bone.influences, [](cStream& o, const sBoneInfluence& i) {
            o.WriteU32(i.vertex);
            o.WriteF32(i.weight);
        });
        Matrix(out, bone.offset);
    });
    List(s, file.skeleton.nodes, Node);
    List(s, file.skeletalClips, [](cStream& out, const sSkeletalClip& clip) {
        WriteString(out, clip.name);
        WriteString(out, clip.lengthName);
        out.WriteF32(clip.start);
        out.WriteF32(clip.end);
    });
    Floats(s, file.skeletalTimes);
    List(s, file.boneTracks, [](cStream& out, const sBoneTrack& track) {
        WriteString(out, track.node);
        Vectors(out, track.scales);
        List(out, track.rotations, Quaternion);
        Vectors(out, track.translations);
    });
    List(s, file.morphStreams, [](cStream& out, const sMorphStream& stream) {
        out.WriteU32(stream.kind);
        List(out, stream.frames, Vectors);
    });
    Floats(s, file.morphTimes);
    List(s, file.morphClips, Clip);
    s.WriteF32(file.uStep);
    s.WriteF32(file.vStep);
    s.WriteU32(file.frameCount);
    s.WriteU32(file.columns);
    List(s, file.textureClips, Clip);
}

// The stride of the picture quads and boxes: position, normal, one texture set.
constexpr std::uint32_t kTexturedFormat = kFvfPosition | kFvfNormal | FvfTexCoords(1);

// A flat picture of width x height in the x-y plane with its bottom-left corner at (x, y), facing -z
// (towards the camera), textured 0..1 with v down the picture, one material drawing its two triangles.
inline sModelFile FlatPicture(float x, float y, float width, float height, const std::string& texture)
{
    sModelFile file;
    file.format = kTexturedFormat;
    file.boxMin = cVector3d(x, y, 0);
    file.boxMax = cVector3d(x + width, y + height, 0);
    file.AddFloats({x, y, 0, 0, 0, -1, 0, 1});
    file.AddFloats({x + width, y, 0, 0, 0, -1, 1, 1});
    file.AddFloats({x + width, y + height, 0, 0, 0, -1, 1, 0});
    file.AddFloats({x, y + height, 0, 0, 0, -1, 0, 0});
    // Clockwise as the camera looks along +z with y up, so neither winding rule drops the picture.
    file.indices = {0, 3, 2, 0, 2, 1};
    sModelMaterial material;
    material.triangleCount = 2;
    if (!texture.empty()) {
        material.textureNames.push_back(texture);
    }
    file.materials.push_back(material);
    return file;
}

// A box of the given size centred on the origin: six faces of two triangles, normals outwards.
inline sModelFile Box(const cVector3d& size, const std::string& texture)
{
    sModelFile file;
    file.format = kTexturedFormat;
    cVector3d h = size * 0.5f;
    file.boxMin = cVector3d(-h.x, -h.y, -h.z);
    file.boxMax = h;
    const cVector3d normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const cVector3d& n : normals) {
        // Two axes across the face, chosen so that u x v points along the normal.
        cVector3d u = std::fabs(n.y) > 0.5f ? cVector3d(n.y, 0, 0) : cVector3d(0, 1, 0);
        cVector3d v = n.Cross(u) * -1.0f;
        auto base = static_cast<std::uint16_t>(file.vertices.size() / 32);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            cVector3d p(n.x * h.x + (u.x * c[0] + v.x * c[1]) * h.x, n.y * h.y + (u.y * c[0] + v.y * c[1]) * h.y,
                        n.z * h.z + (u.z * c[0] + v.z * c[1]) * h.z);
            file.AddFloats({p.x, p.y, p.z, n.x, n.y, n.z, (c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        for (std::uint16_t i : {0, 2, 1, 0, 3, 2}) {
            file.indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
    sModelMaterial material;
    material.triangleCount = 12;
    if (!texture.empty()) {
        material.textureNames.push_back(texture);
    }
    file.materials.push_back(material);
    return file;
}

// A strip of quads along x, one bone per joint: vertex column k follows bone k fully, so posing a bone
// moves its column. Bone k's node is a child of bone k - 1's, one unit along x.
inline sModelFile SkinnedStrip(int bones)
{
    sModelFile file;
    file.format = kFvfPosition;
    file.boxMin = cVector3d(0, 0, 0);
    file.boxMax = cVector3d(static_cast<float>(bones - 1), 1, 0);
    for (int k = 0; k < bones; ++k) {
        file.AddFloats({static_cast<float>(k), 0, 0});
        file.AddFloats({static_cast<float>(k), 1, 0});
    }
    for (int k = 0; k + 1 < bones; ++k) {
        auto a = static_cast<std::uint16_t>(2 * k);
        file.indices.insert(file.indices.end(),
                            {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3), a,
                             static_cast<std::uint16_t>(a + 3), static_cast<std::uint16_t>(a + 2)});
    }
    sModelMaterial material;
    material.triangleCount = static_cast<std::uint32_t>(file.indices.size() / 3);
    file.materials.push_back(material);
    std::vector<sModelNode>* level = &file.skeleton.nodes;
    for (int k = 0; k < bones; ++k) {
        std::string name = "bone" + std::to_string(k);
        file.skeleton.boneNames.push_back(name);
        sModelBone bone;
        bone.name = name;
        bone.influences = {{static_cast<std::uint32_t>(2 * k), 1.0f}, {static_cast<std::uint32_t>(2 * k + 1), 1.0f}};
        // The offset matrix takes a vertex from model space into the bone's space.
        bone.offset.MakeTranslation(static_cast<float>(-k), 0, 0);
        file.skeleton.bones.push_back(bone);
        sModelNode node;
        node.name = name;
        node.bone = static_cast<std::uint32_t>(k);
        node.translation = cVector3d(k == 0 ? 0.0f : 1.0f, 0, 0);
        level->push_back(node);
        level = &level->back().children;
    }
    // One clip that bends nothing at its start and lifts the tip by one unit at its end.
    file.skeletalTimes = {0.0f, 1.0f};
    file.skeletalClips.push_back(sSkeletalClip{"lift", "lift_length", 0.0f, 1.0f});
    sBoneTrack track;
    track.node = "bone" + std::to_string(bones - 1);
    track.translations = {cVector3d(1, 0, 0), cVector3d(1, 1, 0)};
    file.boneTracks.push_back(track);
    return file;
}

// A triangle whose positions morph between two key frames over one second.
inline sModelFile MorphTriangle()
{
    sModelFile file;
    file.format = kFvfPosition;
    file.boxMin = cVector3d(0, 0, 0);
    file.boxMax = cVector3d(2, 2, 0);
    file.AddFloats({0, 0, 0});
    file.AddFloats({1, 0, 0});
    file.AddFloats({0, 1, 0});
    file.indices = {0, 2, 1};
    sModelMaterial material;
    material.triangleCount = 1;
    file.materials.push_back(material);
    sMorphStream stream;
    stream.kind = kMorphPosition;
    stream.frames = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
    file.morphStreams.push_back(stream);
    file.morphTimes = {0.0f, 1.0f};
    file.morphClips.push_back(sModelClip{"grow", 0.0f, 1.0f, 1.0f, false});
    return file;
}

} // namespace model_writer
