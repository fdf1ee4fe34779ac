/*
 * Tests how scene descriptions become trees of sSceneNode and then game objects. The sample file
 * is read through the resource manager; its tree is checked directly, compared with a copy that
 * went through the compiled form, and built under a window object. Other tests fill nodes by hand
 * or from XML text, and some change the compiled bytes before reading them back, to check refusals
 * and log lines. Each test touches the object manager first, directly or through ReadSample, so
 * that it exists before type keywords are looked up.
 */
#include "engine/foundation/xml/xml_document.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

const std::string kSample = std::string(QD7_SOURCE_DIR) + "/sample/data/test_scene.resource";

// The sample description read as the resource manager reads it.
std::unique_ptr<cSceneResource> ReadSample()
{
    // EXPECT is used because ASSERT cannot return from a function that has a result. A description
    // without exactly one resource yields null, so callers test the pointer first; on success the
    // caller owns the scene.
    cObjectManager::Instance();
    std::vector<cResource*> resources;
    EXPECT_TRUE(cResourceManager::Instance().LoadDescription(kSample, resources));
    EXPECT_EQ(resources.size(), 1U);
    if (resources.size() != 1U) {
        return nullptr;
    }
    return std::unique_ptr<cSceneResource>(dynamic_cast<cSceneResource*>(resources[0]));
}

// Values must match exactly, floats included, since the compiled form is meant to lose nothing.
// The size checks use ASSERT to keep the indexing below in range; a failure there ends just the
// current level, and the node's siblings are still compared. The path grows by the child's name
// and tells where a mismatch lies.
void ExpectSameTree(const sSceneNode& a, const sSceneNode& b, const std::string& path)
{
    EXPECT_EQ(a.name, b.name) << path;
    EXPECT_EQ(a.typeIndex, b.typeIndex) << path;
    EXPECT_EQ(a.model, b.model) << path;
    EXPECT_EQ(a.motion, b.motion) << path;
    EXPECT_EQ(a.localMatrix, b.localMatrix) << path;
    EXPECT_EQ(a.visible, b.visible) << path;
    EXPECT_EQ(a.enable, b.enable) << path;
    EXPECT_EQ(a.shaderRequirement, b.shaderRequirement) << path;
    EXPECT_EQ(a.color, b.color) << path;
    ASSERT_EQ(a.speeds.size(), b.speeds.size()) << path;
    for (std::size_t i = 0; i < a.speeds.size(); ++i) {
        EXPECT_EQ(a.speeds[i].name, b.speeds[i].name);
        EXPECT_EQ(a.speeds[i].speed, b.speeds[i].speed);
    }
    ASSERT_EQ(a.properties.size(), b.properties.size()) << path;
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        EXPECT_EQ(a.properties[i].name, b.properties[i].name);
        EXPECT_EQ(a.properties[i].value, b.properties[i].value);
    }
    ASSERT_EQ(a.clips.size(), b.clips.size()) << path;
    for (std::size_t i = 0; i < a.clips.size(); ++i) {
        EXPECT_EQ(a.clips[i].name, b.clips[i].name);
        EXPECT_EQ(a.clips[i].target, b.clips[i].target);
        EXPECT_EQ(a.clips[i].first, b.clips[i].first);
        EXPECT_EQ(a.clips[i].last, b.clips[i].last);
        EXPECT_EQ(a.clips[i].length, b.clips[i].length);
        EXPECT_EQ(a.clips[i].loop, b.clips[i].loop);
    }
    ASSERT_EQ(a.children.size(), b.children.size()) << path;
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        ExpectSameTree(a.children[i], b.children[i], path + "/" + a.children[i].name);
    }
}

TEST(SceneResource, XmlAttributesAndChildren)
{
    auto scene = ReadSample();
    ASSERT_NE(scene, nullptr);
    const sSceneNode* menu = scene->FindNode("testscene/menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->color, (sColor{1.0F, 0.0F, 0.0F, 0.5F})) << "colour text is alpha, red, green, blue";
    const sSceneNode* play = scene->FindNode("testscene/menu/play");
    ASSERT_NE(play, nullptr);
    // Comparing addresses also shows that FindNode returns the node inside the tree, not a copy.
    EXPECT_EQ(play, &menu->children[0]) << "the first of two siblings keeps the path";
    EXPECT_EQ(play->typeIndex, GetTypeIndex("button"));
    ASSERT_EQ(play->properties.size(), 1U) << "name, local, motion and model are not properties";
    EXPECT_EQ(play->properties[0].name, "text");
    EXPECT_EQ(play->motion, "walk");
    EXPECT_EQ(play->model, "Walk");
    EXPECT_EQ(play->localMatrix._42, 20.0F);
    ASSERT_EQ(play->speeds.size(), 2U);
    EXPECT_EQ(play->speeds[0].speed, 1.0F) << "no speed attribute gives 1";
    EXPECT_EQ(play->speeds[1].speed, 2.5F);
    ASSERT_EQ(play->clips.size(), 1U);
    EXPECT_TRUE(play->clips[0].loop);
    EXPECT_EQ(play->clips[0].length, 0.5F);
    const sSceneNode* stone = scene->FindNode("testscene/menu/stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->typeIndex, GetTypeIndex("object")) << "an unregistered tag is a plain object";
    EXPECT_FALSE(stone->visible);
    EXPECT_FALSE(stone->enable);
    // 1 asks for shader support and 2 for its absence; BuildsTheSampleIntoATree checks which of
    // the two nodes is built.
    EXPECT_EQ(scene->FindNode("testscene/menu/fx")->shaderRequirement, 1);
    EXPECT_EQ(scene->FindNode("testscene/menu/plain")->shaderRequirement, 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene->FindNode("testscene/none"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("object[testscene/none] not found"), std::string::npos);
}

TEST(SceneResource, CompiledRoundTripAndColourBytes)
{
    auto scene = ReadSample();
    ASSERT_NE(scene, nullptr);
    cMemoryStream compiled;
    ASSERT_TRUE(scene->WriteData(compiled));
    // Writing leaves the stream at its end, so it is rewound before reading. Reaching the end
    // again after the read shows that reader and writer agree on the number of bytes.
    compiled.Seek(0, cStream::kSeekBegin);
    sSceneNode read;
    ASSERT_TRUE(ReadSceneNode(compiled, read));
    EXPECT_TRUE(compiled.IsEof());
    ExpectSameTree(*scene->GetRoot(), read, "testscene");

    // The colour is the last field: alpha, red, green, blue.
    sSceneNode node;
    node.color = {1.0F, 0.5F, 0.25F, 0.75F};
    cMemoryStream bytes;
    ASSERT_TRUE(WriteSceneNode(bytes, node));
    float stored[4];
    // The last 16 bytes are four floats of 4 bytes each. The four components differ, so that a
    // swap of two would show.
    std::memcpy(stored, bytes.GetData() + bytes.GetSize() - 16, 16);
    EXPECT_EQ(stored[0], 0.75F);
    EXPECT_EQ(stored[1], 1.0F);
    EXPECT_EQ(stored[2], 0.5F);
    EXPECT_EQ(stored[3], 0.25F);
}

TEST(SceneResource, CompiledKeywordsResolveAndUnknownOnesStayUnresolved)
{
    cObjectManager::Instance();
    sSceneNode node;
    node.typeIndex = GetTypeIndex("water2d");
    cMemoryStream stream;
    ASSERT_TRUE(WriteSceneNode(stream, node));
    std::vector<std::uint8_t> bytes = scene_test::StreamBytes(stream);
    cMemoryStream again(bytes);
    sSceneNode read;
    ASSERT_TRUE(ReadSceneNode(again, read));
    EXPECT_EQ(read.typeIndex, GetTypeIndex("water2d"));
    // Rewrite the keyword (after the empty name's length) as "rock___", same length as "water2d".
    std::memcpy(bytes.data() + 8, "rock___", 7);
    // The empty name takes a 4-byte length of 0 and the keyword's own length another 4, so its
    // text starts at byte 8. The equal length keeps the later fields in place. The read still
    // succeeds, and because "read" held a valid index before, the -1 has to come from this call.
    cMemoryStream rock(bytes);
    ASSERT_TRUE(ReadSceneNode(rock, read));
    EXPECT_EQ(read.typeIndex, -1);
}

TEST(SceneResource, DamagedCompiledDataIsRefused)
{
    cObjectManager::Instance();
    sSceneNode node;
    node.name = "n";
    node.children.resize(2);
    node.properties.push_back({"a", "b"});
    cMemoryStream stream;
    ASSERT_TRUE(WriteSceneNode(stream, node));
    const std::vector<std::uint8_t> good = scene_test::StreamBytes(stream);
    std::vector<std::uint8_t> hugeName = good;
    // Lengths are little-endian, so byte 3 is the high byte of the name's length: 1 becomes
    // 0x7F000001, far more than the stream holds.
    hugeName[3] = 0x7F;
    // The children count follows name(5) keyword(10) model(4) motion(4) matrix(48) flags(2).
    std::vector<std::uint8_t> hugeChildren = good;
    // The count starts at byte 73, and 3 more reach its high byte: 2 children become 0x40000002,
    // more than the remaining bytes could describe.
    hugeChildren[5 + 10 + 4 + 4 + 48 + 2 + 3] = 0x40;
    // Nodes nested deeper than the cap: each level holds one child.
    sSceneNode deep;
    sSceneNode* at = &deep;
    // Runs kMaxSceneDepth + 2 times and so ends with kMaxSceneDepth + 3 nested nodes, root
    // included. The address is taken after the resize, and later growth happens one level further
    // down, so it stays valid.
    for (int i = 0; i <= kMaxSceneDepth + 1; ++i) {
        at->children.resize(1);
        at = &at->children[0];
    }
    cMemoryStream deepStream;
    ASSERT_TRUE(WriteSceneNode(deepStream, deep));
    // In order: no bytes at all, the last byte of the colour missing, the huge name, the huge
    // child count, and the deep nesting, which the writer still accepts.
    const std::vector<std::vector<std::uint8_t>> damaged = {{},
                                                            std::vector<std::uint8_t>(good.begin(), good.end() - 1),
                                                            hugeName,
                                                            hugeChildren,
                                                            scene_test::StreamBytes(deepStream)};
    for (const auto& bytes : damaged) {
        cMemoryStream in(bytes);
        sSceneNode read;
        read.name = "kept";
        EXPECT_FALSE(ReadSceneNode(in, read)) << bytes.size();
        EXPECT_EQ(read.name, "kept") << "a refused read leaves the node alone";
    }
}

// A clip length that is not a finite number would make the object's matrix NaN: such a clip is refused with a
// log line, in the description and in the compiled form; the rest of the node stays.
TEST(SceneResource, ClipsWhoseLengthIsNotFiniteAreRefused)
{
    cObjectManager::Instance();
    // 1e39 looks like an ordinary number but exceeds the largest float, about 3.4e38. The text
    // attribute is there to show that the node's other content survives the refused clips.
    const std::string xml = "<resource><object name=\"o\" text=\"kept\">"
                            "<add_motion name=\"good\" first=\"0\" last=\"1\" length=\"0.5\"/>"
                            "<add_motion name=\"nan\" length=\"nan\"/>"
                            "<add_motion name=\"inf\" length=\"inf\"/>"
                            "<add_motion name=\"minus_inf\" length=\"-inf\"/>"
                            "<add_motion name=\"too_big\" length=\"1e39\"/>"
                            "</object></resource>";
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(xml.data(), xml.size()));
    cSceneResource scene("clips", cResourceSource());
    testing::internal::CaptureStderr();
    scene.ReadDescription(&document.GetRoot());
    std::string log = testing::internal::GetCapturedStderr();
    const sSceneNode& node = scene.GetRoot()->children.at(0);
    ASSERT_EQ(node.clips.size(), 1U);
    EXPECT_EQ(node.clips[0].name, "good");
    ASSERT_EQ(node.properties.size(), 1U);
    for (const char* name : {"nan", "inf", "minus_inf", "too_big"}) {
        EXPECT_NE(log.find(std::string("clip[") + name + "]"), std::string::npos) << log;
    }

    sSceneNode compiled;
    compiled.name = "n";
    // The bad clip comes first: if its bytes were not consumed in full, the good clip after it
    // would be read from the wrong place.
    compiled.clips.push_back({"bad", 0.0F, 1.0F, std::numeric_limits<float>::quiet_NaN(), "", true});
    compiled.clips.push_back({"good", 0.0F, 1.0F, 2.0F, "", false});
    cMemoryStream stream;
    ASSERT_TRUE(WriteSceneNode(stream, compiled));
    stream.Seek(0, cStream::kSeekBegin);
    sSceneNode read;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ReadSceneNode(stream, read));
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stream.IsEof()) << "the refused clip's bytes are read past";
    ASSERT_EQ(read.clips.size(), 1U);
    EXPECT_EQ(read.clips[0].name, "good");
    EXPECT_EQ(read.clips[0].length, 2.0F);
    EXPECT_NE(log.find("clip[bad]"), std::string::npos) << log;
}

TEST(SceneResource, LoadReportsDamageAndUnloadDropsFileTrees)
{
    cObjectManager::Instance();
    // Lets cTempResource create a scene resource from the file extension.
    cResourceManager::Instance().RegisterExtension("scene", cSceneResource::kType);
    sSceneNode node;
    node.name = "file";
    node.children.resize(1);
    node.children[0].name = "child";
    cMemoryStream stream;
    ASSERT_TRUE(WriteSceneNode(stream, node));
    {
        // The block unregisters and deletes this resource before the damaged one is made. Nodes
        // found by FindNode must not be used after Unload, which drops the tree.
        scene_test::cTempResource resource("scene", "file", scene_test::StreamBytes(stream));
        auto* scene = dynamic_cast<cSceneResource*>(resource.Get());
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->Load());
        EXPECT_NE(scene->FindNode("file/child"), nullptr);
        scene->Unload();
        EXPECT_EQ(scene->GetRoot(), nullptr);
    }
    // Three bytes are too few even for the 4-byte length of the root's name.
    scene_test::cTempResource bad("scene", "broken", {1, 2, 3});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bad.Get()->Load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("scene[broken]"), std::string::npos);
}

TEST(SceneResource, BuildsTheSampleIntoATree)
{
    auto scene = ReadSample();
    ASSERT_NE(scene, nullptr);
    cGameObject window("window", nullptr);
    window.BuildFromDescription(scene->FindNode("testscene/menu"));
    // A null description must leave what was built in place; the checks below run after it.
    window.BuildFromDescription(nullptr);
    EXPECT_EQ(window.sortKey, 2);
    EXPECT_EQ(window.transform.localColor.a, 0.5F);
    cGameObject* play = window.hierarchy->FindChild("play");
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(play->GetTypeName(), "button");
    EXPECT_EQ(play->bag.GetProperty("text"), "menu_play");
    // The stone node is invisible, disabled and of an unregistered type, yet an object is still
    // built for it.
    EXPECT_NE(window.hierarchy->FindChild("stone"), nullptr);
    // The expectation follows the current device: with shaders "fx" is built and "plain" left out,
    // without them the reverse.
    const bool shaders = g_shaderSupported;
    EXPECT_EQ(window.hierarchy->FindChild("fx") != nullptr, shaders);
    EXPECT_EQ(window.hierarchy->FindChild("plain") != nullptr, !shaders);
    // The first "play" opens the list of children, so a last child of that name has to be the
    // second one.
    EXPECT_EQ(window.Children().back()->name, "play") << "siblings of the same name are both built";
}

} // namespace
