#pragma once
// The sample game's front-end scenes, registered for a test, over a clean scene with models left to drawing.

#include "engine/foundation/resources/resource_manager.h"
#include "engine/scene/object_manager.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qd7shell {

// Registers the resources of sample description files (by name, without ".resource") until it goes.
class cSampleResources
{
public:
    explicit cSampleResources(std::initializer_list<const char*> files)
    {
        for (const char* file : files) {
            const std::string path = std::string(QD7_SOURCE_DIR) + "/sample/data/" + file + ".resource";
            EXPECT_TRUE(cResourceManager::Instance().LoadDescription(path, m_resources)) << path;
        }
        for (cResource* resource : m_resources) {
            resource->Register();
        }
    }
    ~cSampleResources()
    {
        for (cResource* resource : m_resources) {
            resource->Unregister();
            delete resource;
        }
    }
    cSampleResources(const cSampleResources&) = delete;
    cSampleResources& operator=(const cSampleResources&) = delete;

private:
    std::vector<cResource*> m_resources;
};

class FrontEndTest : public testing::Test
{
protected:
    FrontEndTest()
    {
        cObjectManager::Instance().loadImmediately = false;
        scene_test::ClearScene();
    }
    ~FrontEndTest() override { scene_test::ClearScene(); }

    // One update pass: deferred attaches land, windows step their phases.
    static void Frame(float dt = 0.01f) { cObjectManager::Instance().Update(dt); }
    static void Click(cGameObject* object)
    {
        ASSERT_NE(object, nullptr);
        object->FireEvent("on_click");
    }
};

} // namespace qd7shell
