#pragma once
// Draws and animates a model for its object. With loading deferred, SetModel only records the name and the
// playback calls before the first draw are queued, then replayed once the model is bound.

#include "engine/foundation/core/shared_ptr.h"
#include "engine/graphics/model_instance.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

#include <string>
#include <utility>
#include <vector>

struct sPendingModel
{
    std::vector<std::pair<std::string, float>> speeds;
    std::vector<std::pair<std::string, bool>> loops;
    float timeFraction = -1.0F;
    std::string model;
    std::vector<std::string> plays;
    bool playing = false;
};

class cModelController : public cObjectController
{
public:
    cModelController(cGameObject* object, bool loadImmediately);
    ~cModelController() override;

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& animation) override;
    void Resume() override;
    void SetLoop(const std::string& animation, bool loop) override;
    void SetTime(float seconds) override;
    void SetTimeFraction(float fraction) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& animation) override;
    bool IsCurrent(const std::string& animation) override;
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    bool Intersect(const sRay& ray, cVector3d& point) override;
    bool HitTest(const sRay& ray) override;
    cModelInstance* GetModelInstance() override { return &m_instance; }
    void Draw() override;
    void Update(float dt) override;
    void UpdateBounds() override;
    void SetModel(const std::string& model) override;
    void SetSpeed(const std::string& animation, float speed) override;
    // Kept and applied again when the model is bound, so a look set before a deferred load is not lost.
    void SetTextureOffset(float u, float v) override;
    void FlushPending() override;

    bool IsDeferred() const { return static_cast<bool>(m_pending); }
    int GetFilter() const { return m_filter; }
    const std::string& GetShaderName() const { return m_shader; }

private:
    void Bind(const std::string& model);
    void OnShader(const std::string& text);
    void OnFilter(const std::string& text);

    cSharedPtr<sPendingModel> m_pending;
    cModelInstance m_instance;
    bool m_loadImmediately;
    int m_filter = 0;
    // The effect named by the "shader" property; the instance draws through it (fixed function without one).
    std::string m_shader;
    bool m_hasOffset = false;
    float m_offsetU = 0.0F;
    float m_offsetV = 0.0F;
};

// The object type "geometry": a plain object drawn by a model controller.
class cGeometryObject : public cGameObject
{
public:
    cGeometryObject(const std::string& objectName, cGameObject* parent);
    void Accept(cObjectVisitor& visitor) override;
    const char* GetTypeName() const override { return "geometry"; }

    cModelController* modelController;
};

cGameObject* CreateGeometryObject(const std::string& name, cGameObject* parent);
