#pragma once
// Scenes written as a description file and registered for one test, a still motion for their clips, and frames
// driven as the game drives them, with the left mouse button set by the test.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_manager.h"
#include "scene/scene_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace front_test {

// Two keys a second apart: each clip plays the whole range in its own length.
inline std::vector<std::uint8_t> StillMotion()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    cMemoryStream stream;
    EXPECT_TRUE(WriteMotionData(stream, data));
    return scene_test::StreamBytes(stream);
}

// A clip of the still motion, as a scene element.
inline std::string Clip(const std::string& name, float length, bool loop = false)
{
    return "<add_motion name=\"" + name + "\" first=\"0\" last=\"1\" length=\"" + std::to_string(length) + "\"" +
           (loop ? " loop=\"true\"" : "") + "/>";
}

// One scene resource whose body is the given object elements.
inline std::string Scene(const std::string& name, const std::string& body)
{
    return "<resource name=\"" + name + "\" type=\"scene_resource\">" + body + "</resource>";
}

// The resources of a description, registered while the holder lives.
class cDescription
{
public:
    explicit cDescription(const std::string& resources)
    {
        const auto path = m_dir.Path() / "scenes.resource";
        qd7test::WriteFile(path, "<resources>" + resources + "</resources>");
        EXPECT_TRUE(cResourceManager::Instance().LoadDescription(path.string(), m_resources));
        for (cResource* resource : m_resources) {
            resource->Register();
        }
    }
    ~cDescription()
    {
        // A loading thread may still look scenes up.
        cLockGuard guard(cResourceManager::Instance().GetLock());
        for (cResource* resource : m_resources) {
            resource->Unregister();
            delete resource;
        }
    }
    cDescription(const cDescription&) = delete;
    cDescription& operator=(const cDescription&) = delete;

private:
    qd7test::TempDir m_dir;
    std::vector<cResource*> m_resources;
};

class FrontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterResourceKinds();
        scene_test::ClearScene();
        m_still = std::make_unique<scene_test::cTempResource>("motion", "still", StillMotion());
    }
    void TearDown() override
    {
        // Boxes waiting to be attached join the tree first, so the clearing deletes them too.
        manager.Update(0.0F);
        scene_test::ClearScene();
        Mouse() = sInputState();
    }
    static sInputState& Mouse()
    {
        // The input manager's state is the frame's reading; the test stands in for the mouse.
        return const_cast<sInputState&>(cInputManager::Instance().Mouse());
    }
    // One frame: the input pass, then the update pass, with the left button down or not.
    void Frame(float dt, bool leftDown = false)
    {
        Mouse().previous[MOUSE_LEFT] = Mouse().current[MOUSE_LEFT];
        Mouse().current[MOUSE_LEFT] = leftDown ? 1 : 0;
        manager.DispatchInput();
        manager.Update(dt);
    }
    // A press in this frame and the release in the next.
    void Click(float dt)
    {
        Frame(dt, true);
        Frame(dt, false);
    }

    cObjectManager& manager = cObjectManager::Instance();

private:
    std::unique_ptr<scene_test::cTempResource> m_still;
};

} // namespace front_test
