#pragma once
// What the saved game reads from and applies to a scene object when it records or restores a location: the
// children, the flags, the local matrix and the current model animation and motion clip. A scene object is
// seen through this view, so recording and restoring do not depend on how the scene keeps its objects.

#include <functional>
#include <string>

class cSceneStateObject
{
public:
    virtual ~cSceneStateObject() = default;

    // Calls the visitor with each child, in child order.
    virtual void ForEachChild(const std::function<void(cSceneStateObject&)>& visit) = 0;
    virtual std::string GetName() const = 0;

    virtual bool IsEnabled() const = 0;
    // Through the object's property bag, which notifies the object.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Visible with every parent.
    virtual bool IsEffectivelyVisible() const = 0;
    // Skips drawing until the next update, so a child made visible does not show one frame at a stale place.
    virtual void SkipDrawUntilUpdate() = 0;
    virtual void GetLocalMatrix(float (&matrix)[16]) const = 0;
    // Marks the world matrix for recomputation.
    virtual void SetLocalMatrix(const float (&matrix)[16]) = 0;

    // The model animation player; the rest of this group is only called when there is one.
    virtual bool HasAnimationPlayer() const = 0;
    virtual std::string GetCurrentAnimation() const = 0;
    virtual bool IsAnyAnimationPlaying() const = 0;
    virtual float GetAnimationTime() const = 0;
    virtual float GetAnimationLength() const = 0;
    virtual void PlayAnimation(const std::string& name) = 0;
    virtual void StopAnimation() = 0;
    virtual void SetAnimationTime(float seconds) = 0;

    // The motion player: the current clip (empty when none), its clip player's flags and the own time.
    virtual std::string GetCurrentClip() const = 0;
    virtual bool IsClipPlaying() const = 0;
    virtual bool IsClipForward() const = 0;
    virtual float GetMotionTime() const = 0;
    virtual void PlayClip(const std::string& name) = 0;
    virtual void SetMotionForward(bool forward) = 0;
    virtual void StopMotion() = 0;
    virtual void SetMotionTime(float seconds) = 0;
};
