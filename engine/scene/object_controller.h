#pragma once
// What draws and animates a scene object. The object owns its controller, draws through it, updates it and
// picks with it; the animation facade plays named animations through it.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/camera.h"

#include <string>

class cGameObject;
class cModelInstance;
class cEmitterSet;
class cParticleSystem;
struct sTextLayout;

class cObjectController
{
public:
    explicit cObjectController(cGameObject* object) : owner(object) {}
    virtual ~cObjectController() = default;
    cObjectController(const cObjectController&) = delete;
    cObjectController& operator=(const cObjectController&) = delete;

    virtual float GetLength() { return 0.0F; }
    virtual float GetTime() { return 0.0F; }
    virtual void Play(const std::string& /*animation*/) {}
    virtual void Resume() {}
    virtual void SetLoop(const std::string& /*animation*/, bool /*loop*/) {}
    virtual void SetTime(float /*seconds*/) {}
    virtual void SetTimeFraction(float /*fraction*/) {}
    virtual void Stop() {}
    virtual bool IsPlaying() { return false; }
    virtual bool IsPlayingNamed(const std::string& /*animation*/) { return false; }
    virtual bool IsCurrent(const std::string& /*animation*/) { return false; }
    virtual const std::string& GetCurrentName() { return name; }
    virtual bool IsLooping() { return false; }
    virtual bool Intersect(const sRay& /*ray*/, cVector3d& /*point*/) { return false; }
    virtual bool HitTest(const sRay& /*ray*/) { return false; }
    virtual cModelInstance* GetModelInstance() { return nullptr; }
    virtual cModelInstance* GetModelInstance2() { return GetModelInstance(); }
    // The running particle effects of the particle controllers.
    virtual cParticleSystem* GetParticleSystem() { return nullptr; }
    virtual const sTextLayout* GetTextLayout() { return nullptr; }
    virtual const cMatrix& GetMatrix();
    virtual const cAxisAlignedBox& GetBounds();
    virtual cEmitterSet* GetEmitter() { return nullptr; }
    virtual void Draw() {}
    virtual void Update(float /*dt*/) {}
    virtual void UpdateBounds() {}
    virtual void SetModel(const std::string& /*model*/) {}
    virtual void SetSpeed(const std::string& /*animation*/, float /*speed*/) {}
    virtual void SetTextureOffset(float /*u*/, float /*v*/) {}
    virtual void FlushPending() {}

    std::string name;
    cGameObject* owner;
};
