#pragma once
// Stand-ins for object types not built yet: plain objects that answer with their own keyword, so that every
// keyword of a description resolves and whole descriptions load. Each real type replaces its creator here.

#include "engine/scene/game_object.h"

class cPlaceholderObject : public cGameObject
{
public:
    cPlaceholderObject(const std::string& objectName, cGameObject* parent, const char* keyword)
        : cGameObject(objectName, parent), m_keyword(keyword)
    {}
    const char* GetTypeName() const override { return m_keyword; }

private:
    const char* m_keyword;
};

cGameObject* CreateButtonObject(const std::string& name, cGameObject* parent);
cGameObject* CreateTextObject(const std::string& name, cGameObject* parent);
cGameObject* CreateFlashObject(const std::string& name, cGameObject* parent);
cGameObject* CreateSliderObject(const std::string& name, cGameObject* parent);
cGameObject* CreateCheckboxObject(const std::string& name, cGameObject* parent);
cGameObject* CreateRenderTargetObject(const std::string& name, cGameObject* parent);
cGameObject* CreateParticleSystemObject(const std::string& name, cGameObject* parent);
cGameObject* CreateEditboxObject(const std::string& name, cGameObject* parent);
cGameObject* CreateButtonTextObject(const std::string& name, cGameObject* parent);
cGameObject* CreateMenuItemObject(const std::string& name, cGameObject* parent);
cGameObject* CreateEmitterObject(const std::string& name, cGameObject* parent);
cGameObject* CreateClipRectObject(const std::string& name, cGameObject* parent);
cGameObject* CreateSoundControlObject(const std::string& name, cGameObject* parent);
cGameObject* CreateClearZObject(const std::string& name, cGameObject* parent);
cGameObject* CreatePostEffectObject(const std::string& name, cGameObject* parent);
cGameObject* CreateMotionBlurObject(const std::string& name, cGameObject* parent);
cGameObject* CreateRadioObject(const std::string& name, cGameObject* parent);
cGameObject* CreateSceneLightObject(const std::string& name, cGameObject* parent);
cGameObject* CreateWater2dObject(const std::string& name, cGameObject* parent);

// The psystem and emitter types live with the particle runtimes, above the scene, and hand their creators in
// here before any scene is built; until then their keywords make plain objects.
void SetParticleObjectCreators(cGameObject* (*particleSystem)(const std::string& name, cGameObject* parent),
                               cGameObject* (*emitter)(const std::string& name, cGameObject* parent));
