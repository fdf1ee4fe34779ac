// The sample window scene builds into its controls, each of the type and state its description gives.

#include "engine/scene/editbox_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/slider_object.h"
#include "engine/scene/text_object.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Loads the description, builds a plain object from one node of the scene and checks the tree that
// results. Checks that guard a later dereference or index are ASSERTs, so a missing control ends
// the test instead of crashing it; comparisons of values are EXPECTs, so one run can report
// several mismatches.
TEST(WindowScene, SampleBuildsEveryControl)
{
    cObjectManager::Instance();
    std::vector<cResource*> resources;
    ASSERT_TRUE(cResourceManager::Instance().LoadDescription(
        std::string(QD7_SOURCE_DIR) + "/sample/data/window_scene.resource", resources));
    ASSERT_EQ(resources.size(), 1U);
    // The cast gives null for a resource of another type, which the next check reports.
    std::unique_ptr<cSceneResource> scene(dynamic_cast<cSceneResource*>(resources[0]));
    ASSERT_NE(scene, nullptr);
    cGameObject window("window", nullptr);
    window.BuildFromDescription(scene->FindNode("window_scene/window"));
    const struct
    {
        const char* name;
        const char* type;
    } expected[] = {{"ok", "button"},     {"sound_on", "checkbox"}, {"modes", "object"},
                    {"volume", "slider"}, {"title", "text"},        {"player", "editbox"}};
    // The count catches a control the table lacks, which the lookups by name below would pass
    // over. The order of the controls is not checked.
    ASSERT_EQ(window.Children().size(), std::size(expected));
    for (const auto& e : expected) {
        cGameObject* child = window.hierarchy->FindChild(e.name);
        ASSERT_NE(child, nullptr) << e.name;
        EXPECT_STREQ(child->GetTypeName(), e.type) << e.name;
    }
    cGameObject* modes = window.hierarchy->FindChild("modes");
    ASSERT_EQ(modes->Children().size(), 2U);
    // The property is compared as text, and here the order counts: the first child holds true, the
    // second false.
    EXPECT_EQ(modes->Children()[0]->bag.GetProperty("radio"), "true");
    EXPECT_EQ(modes->Children()[1]->bag.GetProperty("radio"), "false");
    auto* title = dynamic_cast<cTextObject*>(window.hierarchy->FindChild("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text->text, u"Options");
    EXPECT_EQ(title->text->fontId, 0) << "the baked font \"main\"";
    auto* player = dynamic_cast<cEditboxObject*>(window.hierarchy->FindChild("player"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->MaxLength(), 12);
}

} // namespace
