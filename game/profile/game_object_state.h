/*
 * Adapts a live scene object to the abstract cSceneStateObject, so code that walks a tree to save
 * or restore it needs no knowledge of cGameObject. The view keeps no state of its own.
 */
#pragma once
// The saved game's view of a scene object: reads and applies the recorded state on a cGameObject.

#include "game/profile/scene_state_object.h"

class cGameObject;

class cGameObjectState : public cSceneStateObject
{
public:
    // Holds a plain reference: the object is not owned and must outlive the view.
    explicit cGameObjectState(cGameObject& object) : m_object(object) {}

    void ForEachChild(const std::function<void(cSceneStateObject&)>& visit) override;
    std::string GetName() const override;

    bool IsEnabled() const override;
    void SetEnabled(bool enabled) override;
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    bool IsEffectivelyVisible() const override;
    void SkipDrawUntilUpdate() override;
    void GetLocalMatrix(float (&matrix)[16]) const override;
    void SetLocalMatrix(const float (&matrix)[16]) override;

    // Must be true before the animation's time or length is read or its time is set.
    bool HasAnimationPlayer() const override;
    std::string GetCurrentAnimation() const override;
    bool IsAnyAnimationPlaying() const override;
    float GetAnimationTime() const override;
    float GetAnimationLength() const override;
    void PlayAnimation(const std::string& name) override;
    void StopAnimation() override;
    void SetAnimationTime(float seconds) override;

    std::string GetCurrentClip() const override;
    bool IsClipPlaying() const override;
    // Also true when there is no motion player.
    bool IsClipForward() const override;
    // In seconds, and saved that way, while an animation's position is saved as a fraction of its
    // length.
    float GetMotionTime() const override;
    void PlayClip(const std::string& name) override;
    void SetMotionForward(bool forward) override;
    void StopMotion() override;
    void SetMotionTime(float seconds) override;

private:
    cGameObject& m_object;
};
