/*
 * Forwards the saved game's questions and orders to the parts of a cGameObject that hold the
 * answer: the property bag, the transform, the animation with its controller, and the motion.
 * ForEachChild wraps the children in views of the same kind, which is how a walk gets down the
 * whole tree.
 */
#include "game/profile/game_object_state.h"

#include "engine/scene/game_object.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_motion.h"

#include <vector>

void cGameObjectState::ForEachChild(const std::function<void(cSceneStateObject&)>& visit)
{
    // A copy: applying a state may not change the children, but a walk over a copy stays sound if it does.
    const std::vector<cGameObject*> children = m_object.Children();
    for (cGameObject* child : children) {
        // The view lives only for this one visit, so the visitor must not keep a reference to it.
        cGameObjectState view(*child);
        visit(view);
    }
}

std::string cGameObjectState::GetName() const
{
    return m_object.name;
}

bool cGameObjectState::IsEnabled() const
{
    return m_object.bag.enabled;
}

void cGameObjectState::SetEnabled(bool enabled)
{
    m_object.bag.SetEnabled(enabled);
}

bool cGameObjectState::IsVisible() const
{
    return m_object.bag.visible;
}

void cGameObjectState::SetVisible(bool visible)
{
    m_object.SetVisible(visible);
}

// Walks from the object up to the root and reads their own flags at the time of the call. A
// visible child of a hidden parent gives false.
bool cGameObjectState::IsEffectivelyVisible() const
{
    for (const cGameObject* object = &m_object; object != nullptr; object = object->Parent()) {
        if (!object->bag.visible) {
            return false;
        }
    }
    return true;
}

void cGameObjectState::SkipDrawUntilUpdate()
{
    m_object.bag.justShown = true;
}

void cGameObjectState::GetLocalMatrix(float (&matrix)[16]) const
{
    const cMatrix& local = m_object.transform.localMatrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Rows are laid one after another, so the translation in row 3 lands at indices 12 to
            // 14 and the last column at 3, 7, 11 and 15. SetLocalMatrix reads the same layout.
            matrix[row * 4 + column] = local.m[row][column];
        }
    }
}

void cGameObjectState::SetLocalMatrix(const float (&matrix)[16])
{
    cMatrix local;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            local.m[row][column] = matrix[row * 4 + column];
        }
    }
    m_object.transform.SetLocalMatrix(local);
}

bool cGameObjectState::HasAnimationPlayer() const
{
    return m_object.controller != nullptr;
}

std::string cGameObjectState::GetCurrentAnimation() const
{
    return m_object.animation->GetCurrentName();
}

bool cGameObjectState::IsAnyAnimationPlaying() const
{
    return m_object.animation->IsAnyPlaying();
}

// Needs a controller, as do GetAnimationLength and SetAnimationTime; callers ask
// HasAnimationPlayer first.
float cGameObjectState::GetAnimationTime() const
{
    return m_object.controller->GetTime();
}

float cGameObjectState::GetAnimationLength() const
{
    return m_object.controller->GetLength();
}

void cGameObjectState::PlayAnimation(const std::string& name)
{
    m_object.animation->Play(name);
}

void cGameObjectState::StopAnimation()
{
    m_object.animation->Stop();
}

void cGameObjectState::SetAnimationTime(float seconds)
{
    m_object.controller->SetTime(seconds);
}

std::string cGameObjectState::GetCurrentClip() const
{
    return m_object.motion->GetCurrentName();
}

bool cGameObjectState::IsClipPlaying() const
{
    const cMotionPlayer* player = m_object.motion->GetPlayer();
    // An object without a motion player counts as not playing.
    return player != nullptr && player->playing;
}

bool cGameObjectState::IsClipForward() const
{
    const cMotionPlayer* player = m_object.motion->GetPlayer();
    // Without a player the direction counts as forward, so nothing is saved as backward by
    // default.
    return player == nullptr || player->forward;
}

float cGameObjectState::GetMotionTime() const
{
    return m_object.motion->GetOwnTime();
}

void cGameObjectState::PlayClip(const std::string& name)
{
    m_object.motion->Play(name);
}

void cGameObjectState::SetMotionForward(bool forward)
{
    m_object.motion->SetDirection(forward);
}

void cGameObjectState::StopMotion()
{
    m_object.motion->Stop();
}

void cGameObjectState::SetMotionTime(float seconds)
{
    // Passing the current name makes the time apply to whichever clip is current. The caller has
    // to check beforehand that it is the one it means.
    m_object.motion->SetOwnTimeIfCurrent(m_object.motion->GetCurrentName(), seconds);
}
