#pragma once
// Full-screen effect chains over what the scene drew before them. The controller pushes the chain's targets
// in the update pass, so that everything drawn until its own draw goes into them, and renders the chain
// there.

#include "engine/graphics/post_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

#include <string>

class cPostEffectController : public cObjectController
{
public:
    explicit cPostEffectController(cGameObject* object);

    void Draw() override;
    void Update(float dt) override;
    void SetEffects(const std::string& list) { m_effect.SetEffects(list); }

    const cPostEffect& GetEffect() const { return m_effect; }
    bool IsBegun() const { return m_begun; }

    bool enabled = true;

private:
    cPostEffect m_effect;
    bool m_begun = false;
};

class cPostEffectObject : public cGameObject
{
public:
    cPostEffectObject(const std::string& objectName, cGameObject* parent);
    const char* GetTypeName() const override { return "posteffect"; }
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    cPostEffectController* effectController;
};

// The base collection of the object under the manager's screen camera; the caller's camera stays as it was.
void CollectUnderScreenCamera(cGameObject& object, cRenderList& list);
