#pragma once
// Small pieces the scene tests share: a controller that records draws and answers hits, and resources made
// from bytes written to a temporary file.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

// Appends its owner's name to a shared list on every draw.
class cRecordingController : public cObjectController
{
public:
    cRecordingController(cGameObject* object, std::vector<std::string>* drawn)
        : cObjectController(object), m_drawn(drawn)
    {}
    void Draw() override { m_drawn->push_back(owner->name); }
    bool HitTest(const sRay& /*ray*/) override { return hit; }
    bool hit = false;

private:
    std::vector<std::string>* m_drawn;
};

// An object that counts its input calls and answers HandleInput with a set value.
class cInputProbe : public cGameObject
{
public:
    cInputProbe(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent) {}
    void OnInputPre() override { ++pre; }
    bool HandleInput() override
    {
        ++handled;
        if (consume) {
            g_inputConsumed = true;
        }
        return block;
    }
    int pre = 0;
    int handled = 0;
    bool block = false;
    bool consume = false;
};

// Makes and registers a resource of the extension's kind over the bytes; deleted with the holder.
class cTempResource
{
public:
    cTempResource(const std::string& extension, const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = m_dir.Path() / (name + "." + extension);
        qd7test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        m_resource =
            cResourceManager::Instance().CreateResourceByExtension(extension, name, cResourceSource(path.string()));
        m_resource->Register();
    }
    ~cTempResource()
    {
        m_resource->Unregister();
        delete m_resource;
    }
    cTempResource(const cTempResource&) = delete;
    cTempResource& operator=(const cTempResource&) = delete;
    cResource* Get() const { return m_resource; }

private:
    qd7test::TempDir m_dir;
    cResource* m_resource = nullptr;
};

inline std::vector<std::uint8_t> StreamBytes(cMemoryStream& stream)
{
    return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Removes what a test left under the manager's root, keeping the default camera.
inline void ClearScene()
{
    cObjectManager& manager = cObjectManager::Instance();
    cGameObject* camera = manager.camera;
    std::vector<cGameObject*> children = manager.root.Children();
    for (cGameObject* child : children) {
        if (child != camera) {
            delete child;
        }
    }
    for (cGameObject* child : std::vector<cGameObject*>(camera->Children())) {
        delete child;
    }
    while (manager.GetTopModal() != nullptr) {
        manager.SetModal(manager.GetTopModal(), false);
    }
}

// Five keys a second apart, moving step units along x from one to the next.
inline std::vector<std::uint8_t> FiveKeys(float step)
{
    sMotionData data;
    for (int i = 0; i <= 4; ++i) {
        data.times.push_back(static_cast<float>(i));
        data.positions.push_back({step * static_cast<float>(i), 0.0F, 0.0F, 0.0F});
    }
    cMemoryStream stream;
    EXPECT_TRUE(WriteMotionData(stream, data));
    return StreamBytes(stream);
}

// Plays all keys of the motion on the object in four seconds.
inline void PlayAllKeys(cGameObject& object, const std::string& motion)
{
    object.motion->SetMotion(motion);
    sSceneClip clip;
    clip.name = "all";
    clip.first = 0;
    clip.last = 4;
    clip.length = 4;
    object.motion->GetPlayer()->AddClips({clip});
    object.motion->Play("all");
}

} // namespace scene_test
