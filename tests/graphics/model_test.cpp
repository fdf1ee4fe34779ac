// Model files: every record written and read back, damaged files refused, and the hit tests.

#include "engine/graphics/model_instance.h"
#include "model_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graphics_test;
using model_writer::sModelFile;

// Builds model files in memory, passes them through the model writer and cModel::Load, and
// compares what comes back. One builder fills the optional records, and the round-trip, truncation
// and material tests share it. The refusal tests take a valid file, spoil one property and expect
// the load to fail. The instance tests register their files as resources through cModelFiles
// instead, because cModelInstance finds its model by resource name; the files therefore have to
// outlive the instances bound to them.
cMatrix Matrix12(float base)
{
    cMatrix m;
    // Only the first three columns are filled. The fourth keeps what a new cMatrix holds, and the
    // round-trip test relies on that.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // All twelve values differ, so a swapped row or column shows up: Matrix12(20) starts
            // with 20, 21, 22 and ends with 31 at row 3, column 2.
            m.m[row][column] = base + static_cast<float>(row * 3 + column);
        }
    }
    return m;
}

// The flat picture supplies vertices, indices and the first material; the rest is added by hand.
// The lists have unequal lengths and some are empty, so a reader that mixes up two counts gets out
// of step with the file.
sModelFile EveryRecord()
{
    sModelFile file = model_writer::FlatPicture(0, 0, 2, 1, "Folder\\Picture.PNG");
    file.label = "every record";
    sModelMaterial& material = file.materials[0];
    sModelKeySet keys;
    // Lists 1 and 2 stay empty between two filled ones, so empty lists must keep their place in
    // the set.
    keys[0] = {sModelKey{{1, 2, 3}, 4}};
    keys[3] = {sModelKey{{5, 6, 7}, 8}, sModelKey{{9, 10, 11}, 12}};
    material.stageKeys = {keys};
    material.values = {7, 0xFFFFFFFF};
    material.stageMatrices = {Matrix12(1), Matrix12(20)};
    material.textureNames.push_back("");
    sModelMaterial second;
    // Indices 3 to 5, the second triangle of the picture. The first material draws both triangles,
    // so the two ranges overlap, which is allowed.
    second.startIndex = 3;
    second.triangleCount = 1;
    file.materials.push_back(second);
    file.skeleton.boneNames = {"hip", "knee"};
    file.skeleton.bones = {sModelBone{"hip", {{0, 0.25f}, {3, 0.75f}}, Matrix12(40)}};
    sModelNode root{"root", 0xFFFFFFFF, {}, {1, 2, 3}, {0, 0, 1, 0}, {4, 5, 6}};
    // Children are held by value, so the knee has to be added through root.children[0], and root
    // is copied into the file only once the tree is complete.
    root.children.push_back(sModelNode{"hip", 0, {}, {1, 1, 1}, {}, {0, 1, 0}});
    root.children[0].children.push_back(sModelNode{"knee", 7, {}, {2, 2, 2}, {}, {0, 0, 1}});
    file.skeleton.nodes = {root};
    // Two clips named walk here, and two named blink further down, exercise the rule that the
    // first record of a name wins.
    file.skeletalClips = {sSkeletalClip{"walk", "walk_time", 0, 1}, sSkeletalClip{"walk", "other", 5, 6},
                          sSkeletalClip{"idle", "", 1, 2}};
    file.skeletalTimes = {0, 0.5f, 1, 2};
    // The track's three key lists have one, two and no entries; their lengths depend neither on
    // each other nor on the four times.
    file.boneTracks = {sBoneTrack{"hip", {{1, 1, 1}}, {{0, 0, 0, 1}, {0, 1, 0, 0}}, {}}};
    // Two keys for the two morph times, the second without any vectors.
    file.morphStreams = {sMorphStream{kMorphTexCoord0 + 1, {{{1, 2, 3}}, {}}}};
    file.morphTimes = {0, 3};
    file.morphClips = {sModelClip{"open", 0, 3, 2, true}};
    file.uStep = 0.25f;
    file.vStep = 0.5f;
    // Eight frames in four columns make two rows, which fits steps of 0.25 across and 0.5 down.
    file.frameCount = 8;
    file.columns = 4;
    file.textureClips = {sModelClip{"blink", 0, 7, 1, false}, sModelClip{"blink", 1, 2, 3, true}};
    return file;
}

// Goes through the real writer, so a test changes the structure and not raw bytes. False means
// that the loader refused the file.
bool Read(const sModelFile& file, cModel& model)
{
    cMemoryStream stream(cModelFiles::Bytes(file));
    return model.Load(stream);
}

TEST(ModelFile, EveryRecordKindReadsBackAsWritten)
{
    // The vertices stay the same in both rounds; only the way their layout is described changes,
    // so both must end in the same stride and counts.
    for (bool declared : {false, true}) {
        SCOPED_TRACE(declared ? "declaration" : "format code");
        sModelFile file = EveryRecord();
        if (declared) {
            file.format = kFormatDeclaration;
            // Two elements of three floats put the next offsets at 12 and 24, and two more floats
            // end at 32, the stride expected below. The 0xFF entry closes the list; without it the
            // file is refused.
            file.declaration = {{0, 0, kDeclTypeFloat3, 0, kDeclUsagePosition, 0},
                                {0, 12, kDeclTypeFloat3, 0, kDeclUsageNormal, 0},
                                {0, 24, kDeclTypeFloat2, 0, kDeclUsageTexCoord, 0},
                                {0xFF, 0, kDeclTypeUnused, 0, 0, 0}};
        }
        cModel model;
        // Stops the test on failure, since the checks below index into the loaded lists.
        ASSERT_TRUE(Read(file, model));
        EXPECT_EQ(model.m_fileBox.min, file.boxMin);
        EXPECT_EQ(model.m_box.max, file.boxMax);
        EXPECT_EQ(model.m_label, file.label);
        EXPECT_EQ(model.m_format, file.format);
        EXPECT_EQ(model.m_declaration.size(), file.declaration.size());
        EXPECT_EQ(model.m_vertices, file.vertices);
        EXPECT_EQ(model.m_indices, file.indices);
        EXPECT_EQ(model.m_materials, file.materials);
        // The fourth column is not among the values Matrix12 sets, so it must come back as 0 at
        // the top and 1 at the bottom.
        EXPECT_EQ(model.m_materials[0].stageMatrices[1]._44, 1.0f);
        EXPECT_EQ(model.m_materials[0].stageMatrices[1]._14, 0.0f);
        EXPECT_EQ(model.m_skeleton.boneNames, file.skeleton.boneNames);
        EXPECT_EQ(model.m_skeleton.bones, file.skeleton.bones);
        EXPECT_EQ(model.m_skeleton.nodes, file.skeleton.nodes);
        // A repeated clip name keeps the first record.
        ASSERT_EQ(model.m_skeletalClips.size(), 2U);
        EXPECT_EQ(model.m_skeletalClips.at("walk"), file.skeletalClips[0]);
        EXPECT_EQ(model.m_skeletalKeys.times, file.skeletalTimes);
        EXPECT_EQ(model.m_skeletalKeys.tracks, file.boneTracks);
        EXPECT_EQ(model.m_morph.streams, file.morphStreams);
        EXPECT_EQ(model.m_morph.times, file.morphTimes);
        EXPECT_EQ(model.m_morph.clips.at("open"), file.morphClips[0]);
        EXPECT_EQ(model.m_textureAnimation.uStep, 0.25f);
        EXPECT_EQ(model.m_textureAnimation.vStep, 0.5f);
        EXPECT_EQ(model.m_textureAnimation.frameCount, 8U);
        EXPECT_EQ(model.m_textureAnimation.columns, 4U);
        ASSERT_EQ(model.m_textureAnimation.clips.size(), 1U);
        EXPECT_EQ(model.m_textureAnimation.clips.at("blink"), file.textureClips[0]);
        EXPECT_EQ(model.m_vertexBuffer.GetStride(), 32U);
        EXPECT_EQ(model.m_vertexBuffer.GetCount(), 4U);
        EXPECT_EQ(model.m_indexBuffer.GetCount(), 6U);
        EXPECT_TRUE(model.HasSkeletalAnimation());
    }
}

TEST(ModelFile, DamagedFilesAreRefused)
{
    struct sCase
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(sModelFile&);
    };
    // The picture has 4 vertices and 6 indices, so index 4 is one too far and 3 triangles would
    // need 9 indices. The start 0xFFFFFFFF plus 6 wraps to 5 in 32 bits, which looks in range, so
    // a bare 32-bit sum would let it through.
    const sCase cases[] = {
        {"format without stride", [](sModelFile& f) { f.format = 0; }},
        {"unknown format bits", [](sModelFile& f) { f.format |= 0x80000; }},
        {"index past the vertices", [](sModelFile& f) { f.indices[4] = 4; }},
        {"material range past the indices", [](sModelFile& f) { f.materials[0].triangleCount = 3; }},
        {"material start past the indices", [](sModelFile& f) { f.materials[0].startIndex = 0xFFFFFFFF; }},
        {"declaration without end marker",
         [](sModelFile& f) {
             f.format = kFormatDeclaration;
             f.declaration = {{0, 0, kDeclTypeFloat3, 0, kDeclUsagePosition, 0}};
         }},
        {"declaration with unknown type",
         [](sModelFile& f) {
             f.format = kFormatDeclaration;
             f.declaration = {{0, 0, 40, 0, kDeclUsagePosition, 0}, {0xFF, 0, kDeclTypeUnused, 0, 0, 0}};
         }},
        {"declaration too short for a position",
         [](sModelFile& f) {
             f.format = kFormatDeclaration;
             f.declaration = {{0, 0, kDeclTypeColor, 0, kDeclUsageColor, 0}, {0xFF, 0, kDeclTypeUnused, 0, 0, 0}};
         }},
        {"nodes nested too deep",
         [](sModelFile& f) {
             sModelNode node{"leaf", 0xFFFFFFFF, {}, {1, 1, 1}, {}, {}};
             // Wraps the leaf kMaxModelNodeDepth times, which gives one level more than the limit.
             for (int depth = 1; depth <= kMaxModelNodeDepth; ++depth) {
                 sModelNode parent{"n", 0xFFFFFFFF, {node}, {1, 1, 1}, {}, {}};
                 node = parent;
             }
             f.skeleton.nodes = {node};
         }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file and model for each case, so that one damage cannot hide another.
        sModelFile file = model_writer::FlatPicture(0, 0, 1, 1, "");
        c.damage(file);
        cModel model;
        EXPECT_FALSE(Read(file, model));
    }
    // The deepest tree allowed still loads.
    sModelFile deep = model_writer::FlatPicture(0, 0, 1, 1, "");
    sModelNode node{"leaf", 0xFFFFFFFF, {}, {1, 1, 1}, {}, {}};
    // Starting at 2 counts the leaf as level one, so the tree ends exactly at the limit. Together
    // with the refused tree this pins the bound from both sides.
    for (int depth = 2; depth <= kMaxModelNodeDepth; ++depth) {
        node = sModelNode{"n", 0xFFFFFFFF, {node}, {1, 1, 1}, {}, {}};
    }
    deep.skeleton.nodes = {node};
    cModel model;
    EXPECT_TRUE(Read(deep, model));
}

TEST(ModelFile, TruncatedFilesAndHugeCountsAreRefused)
{
    std::vector<std::uint8_t> bytes = cModelFiles::Bytes(EveryRecord());
    // Since 7 and 4 share no factor, the cuts fall on every position within a four-byte field. The
    // last one drops between one and seven bytes, so even a nearly whole file must fail.
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        cMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size)));
        cModel model;
        EXPECT_FALSE(model.Load(stream)) << size;
    }
    // The label's length field claims 4 GB.
    bytes[24] = bytes[25] = bytes[26] = bytes[27] = 0xFF;
    cMemoryStream stream(bytes);
    cModel model;
    EXPECT_FALSE(model.Load(stream));
}

// Registers one good picture, one triangle and one unreadable file for each test. Instances belong
// in the test body: they are then destroyed before m_files, which deletes the resources.
class ModelInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files.Add("picture", model_writer::FlatPicture(0, 0, 2, 2, ""));
        m_files.Add("triangle", model_writer::MorphTriangle());
        // Registering three bytes succeeds; the failure appears only when an instance asks for its
        // model and gets null.
        m_files.AddFile("broken", "model", {1, 2, 3});
    }
    cModelFiles m_files;
};

TEST_F(ModelInstanceTest, PickPointTable)
{
    struct sCase
    {
        const char* name;
        const char* model;
        cVector3d origin;
        cVector3d direction;
        // Kept apart from intersects because PickPoint also tests edges, while IntersectsRay does
        // not: the edge-on ray hits in one and misses in the other.
        bool hit;
        bool intersects;
        cVector3d point;
    };
    // Face on, the ray starts at z -10 and moves 20 per unit, so it meets the picture at half its
    // direction. In the miss, z 99999 is the start at -1 plus 100000 along the ray.
    const sCase cases[] = {
        // Straight on, with a direction longer than one unit: the point lies on the picture.
        {"face on", "picture", {0.5f, 1.5f, -10}, {0, 0, 20}, true, true, {0.5f, 1.5f, 0}},
        // In the picture's plane: only the edge test sees it, at the nearest edge.
        {"edge on", "picture", {-5, 1, 0}, {10, 0, 0}, true, false, {0, 1, 0}},
        // Through the diagonal both triangles share: a tie, one point.
        {"shared edge", "picture", {1, 1, -3}, {0, 0, 6}, true, true, {1, 1, 0}},
        // Inside the box but beside the triangle: no hit, the point far along the ray.
        {"miss in the box", "triangle", {1.5f, 1.5f, -1}, {0, 0, 2}, false, false, {1.5f, 1.5f, 99999}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cModelInstance instance{cModelRef(c.model)};
        ASSERT_NE(instance.GetModel(), nullptr);
        sRay ray{c.origin, c.direction};
        // A value no case expects, so a point that was not written is noticed.
        cVector3d point(7, 7, 7);
        EXPECT_EQ(instance.PickPoint(ray, point), c.hit);
        EXPECT_NEAR(point.x, c.point.x, 1e-4);
        EXPECT_NEAR(point.y, c.point.y, 1e-4);
        // Floats near 99999 are about 0.008 apart, so the far point needs a wider tolerance than x
        // and y.
        EXPECT_NEAR(point.z, c.point.z, 1e-2);
        EXPECT_EQ(instance.IntersectsRay(ray), c.intersects);
    }
    // Missing the box leaves the point alone; an instance without a model hits nothing.
    cModelInstance picture{cModelRef("picture")};
    cVector3d point(7, 7, 7);
    // The picture spans 0 to 2, so a ray at 5, 5 misses even the box. Unlike the miss inside the
    // box, this one must not write the point.
    EXPECT_FALSE(picture.PickPoint(sRay{{5, 5, -1}, {0, 0, 2}}, point));
    EXPECT_EQ(point, cVector3d(7, 7, 7));
    cModelInstance broken{cModelRef("broken")};
    EXPECT_EQ(broken.GetModel(), nullptr);
    EXPECT_FALSE(broken.PickPoint(sRay{{1, 1, -1}, {0, 0, 2}}, point));
    EXPECT_FALSE(broken.IntersectsRay(sRay{{1, 1, -1}, {0, 0, 2}}));
}

TEST_F(ModelInstanceTest, MaterialsFindTheirTexturesByLowerCaseBaseName)
{
    sModelFile file = EveryRecord();
    m_files.Add("textured", file);
    cModelInstance instance{cModelRef("textured")};
    ASSERT_EQ(instance.GetMaterials().size(), 2U);
    cMaterialController& material = instance.GetMaterials()[0];
    // Two names, one of them empty: one stage texture (no resource of that name), two overrides.
    EXPECT_EQ(material.m_stageTextures.size(), 1U);
    EXPECT_EQ(material.m_overrides.size(), 2U);
    EXPECT_EQ(material.m_startIndex, 0U);
    EXPECT_EQ(material.m_triangleCount, 2U);
    // Slot 5 lies past the single stage texture; the call must still answer with 5.
    EXPECT_EQ(material.SetStageTexture(5, nullptr), 5U);
    // There are only two names, so index 3 must give an empty string and not read past the list.
    EXPECT_EQ(material.GetTextureName(3), "");
    instance.SetTextureOffset(0.5f, 0.25f);
    // Checks the second material to show that the offset reaches more than the first.
    EXPECT_EQ(instance.GetMaterials()[1].m_offsetU, 0.5f);
    // Rebinding to a model without animation data leaves no animator.
    EXPECT_NE(instance.GetAnimator(), nullptr);
    // The new model has one material where the old one had two, so the reference taken above must
    // not be used from here on.
    instance.SetModel(cModelRef("picture"));
    EXPECT_EQ(instance.GetAnimator(), nullptr);
    EXPECT_EQ(instance.GetMaterials().size(), 1U);
}

} // namespace
