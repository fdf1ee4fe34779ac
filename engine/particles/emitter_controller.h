#pragma once
// Runs the set of an emitter resource for a scene object: the set emits from the owner's position in the
// owner's colour, plays, stops and is timed under the resource's name like any animation, and is drawn in
// the render pass. The emitter object and the game's light object each own one.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/emitter_set.h"
#include "engine/scene/object_controller.h"

#include <memory>
#include <string>

class cEmitterController : public cObjectController
{
public:
    explicit cEmitterController(cGameObject* object) : cObjectController(object) {}

    // Without a set every operation does nothing or answers 0 or false; with one, the playback operations
    // answer only to the resource's name.
    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& animation) override;
    void SetLoop(const std::string& animation, bool loop) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& animation) override;
    bool IsCurrent(const std::string& animation) override;
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    cEmitterSet* GetEmitter() override { return m_set.get(); }
    void Draw() override;
    // The first update after construction is skipped.
    void Update(float dt) override;
    // Scales the set's clock so that its length becomes the given one; a set without a duration keeps its
    // clock.
    void SetSpeed(const std::string& animation, float length) override;

    // Takes a reference to the named resource (giving back the previous one) and builds a new, idle set from
    // its data, looping as the data says and drawing through the stored shader. No resource, or one without
    // data: no set.
    void SetEmitter(const std::string& name);
    // Kept for every set built from now on, and applied to the current one.
    void SetShader(const std::string& name);
    cEmitterResource* GetResource() const { return m_resource.Get(); }

private:
    bool Matches(const std::string& animation) const;

    // The resource outlives the set built from its data.
    cResourcePtr<cEmitterResource> m_resource;
    std::unique_ptr<cEmitterSet> m_set;
    bool m_skipUpdate = true;
    // The set places its particles from the emission origin itself, so they are drawn untransformed.
    cMatrix m_drawMatrix;
    std::string m_shaderName;
};
