/*
 * Passes playback commands and queries made on one object down through its subtree, to motion
 * players for cObjectMotion and to controllers for cObjectAnimation. Commands reach hidden
 * descendants too, and skip objects that have no player or controller. Apart from IsCurrent, the
 * yes-or-no queries do not look below a hidden child, while lengths and times are the largest
 * value found anywhere in the subtree, hidden or not. SetMotion, the methods with Own in their
 * name and the getters of the current name and key time deal with the owner alone. The playback
 * state itself lives in the players and controllers.
 */
#include "engine/scene/object_motion.h"

#include "engine/scene/game_object.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_controller.h"

#include <algorithm>

namespace {

// Calls f on the object and every descendant.
template <class F>
void ForSubtree(cGameObject* object, const F& f)
{
    // The object comes before its children, so a parent gets a command ahead of everything under
    // it. Visibility is not looked at: a hidden branch is started and stopped like a visible one.
    f(object);
    for (cGameObject* child : object->Children()) {
        ForSubtree(child, f);
    }
}

// True when f is true for the object or a descendant reached through visible children only.
template <class F>
bool AnyInVisibleSubtree(cGameObject* object, const F& f)
{
    // The starting object is tested whatever its own visible flag says; the flag counts for
    // children only.
    if (f(object)) {
        return true;
    }
    for (cGameObject* child : object->Children()) {
        // A hidden child cuts off its whole branch, even where objects deeper down have their own
        // flag set. The walk ends at the first match, so f may not run on every object and should
        // have no side effects.
        if (child->bag.visible && AnyInVisibleSubtree(child, f)) {
            return true;
        }
    }
    return false;
}

// The largest value of f over the subtree, 0 when none is larger.
template <class F>
float MaxOverSubtree(cGameObject* object, const F& f)
{
    // Starting from 0 makes 0 the answer when no object has anything to report, and keeps a
    // negative value from coming out. With values 1.5, 0 (no player) and 2.0 the result is 2.0.
    float best = 0.0F;
    ForSubtree(object, [&](cGameObject* o) { best = std::max(best, f(o)); });
    return best;
}

cMotionPlayer* PlayerOf(cGameObject* object)
{
    // Null until SetMotion has run on that object, so each caller tests it. The facade pointer is
    // followed untested: every object in the tree must have one.
    return object->motion->GetPlayer();
}

template <class F>
void ForPlayers(cGameObject* object, const F& f)
{
    ForSubtree(object, [&](cGameObject* o) {
        if (cMotionPlayer* player = PlayerOf(o)) {
            f(*player);
        }
    });
}

template <class F>
void ForControllers(cGameObject* object, const F& f)
{
    ForSubtree(object, [&](cGameObject* o) {
        if (o->controller != nullptr) {
            f(*o->controller);
        }
    });
}

} // namespace

cObjectMotion::cObjectMotion(cGameObject* owner) : m_owner(owner) {}

cObjectMotion::~cObjectMotion() = default;

void cObjectMotion::SetMotion(const std::string& motion)
{
    cResourcePtr<cMotionResource> resource(motion);
    // The new player drives the owner's transform. Assigning it destroys the previous player, so a
    // pointer taken earlier from GetPlayer is no longer valid, and loop flags or lengths set on
    // the old player must be set again. Descendants keep their players.
    m_player = std::make_unique<cMotionPlayer>(m_owner->transform, std::move(resource));
}

void cObjectMotion::Play(const std::string& clip)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) { p.Play(clip); });
}

void cObjectMotion::Stop()
{
    ForPlayers(m_owner, [](cMotionPlayer& p) { p.Stop(); });
}

void cObjectMotion::Resume()
{
    ForPlayers(m_owner, [](cMotionPlayer& p) { p.Resume(); });
}

void cObjectMotion::SetLoop(const std::string& clip, bool loop)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) { p.SetLoop(clip, loop); });
}

void cObjectMotion::SetLength(const std::string& clip, float seconds)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) { p.SetLength(clip, seconds); });
}

void cObjectMotion::SetDirection(bool forward)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) { p.forward = forward; });
}

void cObjectMotion::SetBasePose(bool recursive)
{
    if (!recursive) {
        // Without recursion just the owner's player is touched, and an owner without a player is
        // left alone.
        if (m_player) {
            m_player->SetBasePose(m_owner->transform.localMatrix);
        }
        return;
    }
    ForSubtree(m_owner, [](cGameObject* o) {
        if (cMotionPlayer* player = PlayerOf(o)) {
            // Each player takes the local matrix of its own object, not that of the owner the call
            // was made on.
            player->SetBasePose(o->transform.localMatrix);
        }
    });
}

void cObjectMotion::StopIfCurrent(const std::string& clip)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) {
        // The test is made for each player separately: with the owner on "walk" and a child on
        // "idle", stopping "walk" halts the owner while the child runs on. The other subtree
        // methods ending in IfCurrent choose their targets in the same way.
        if (p.currentName == clip) {
            p.Stop();
        }
    });
}

void cObjectMotion::ResumeIfCurrent(const std::string& clip)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) {
        if (p.currentName == clip) {
            p.Resume();
        }
    });
}

void cObjectMotion::SetDirectionIfCurrent(const std::string& clip, bool forward)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) {
        if (p.currentName == clip) {
            p.forward = forward;
        }
    });
}

void cObjectMotion::SetTimeIfCurrent(const std::string& clip, float seconds)
{
    ForPlayers(m_owner, [&](cMotionPlayer& p) {
        if (p.currentName == clip) {
            p.SetTime(seconds);
        }
    });
}

void cObjectMotion::SetOwnTimeIfCurrent(const std::string& clip, float seconds)
{
    if (m_player && m_player->currentName == clip) {
        m_player->SetTime(seconds);
    }
}

bool cObjectMotion::IsAnyPlaying() const
{
    // A player in a hidden branch does not count, though Play has started it as well. Code that
    // waits for motions to end is therefore not held up by something hidden.
    return AnyInVisibleSubtree(m_owner, [](cGameObject* o) { return PlayerOf(o) != nullptr && PlayerOf(o)->playing; });
}

bool cObjectMotion::IsPlaying(const std::string& clip) const
{
    return AnyInVisibleSubtree(m_owner, [&](cGameObject* o) {
        const cMotionPlayer* p = PlayerOf(o);
        return p != nullptr && p->playing && p->currentName == clip;
    });
}

bool cObjectMotion::IsLoopingCurrent(const std::string& clip) const
{
    return AnyInVisibleSubtree(m_owner, [&](cGameObject* o) {
        const cMotionPlayer* p = PlayerOf(o);
        // The playing flag is not asked for, so a stopped player whose current clip loops still
        // answers true. The clip pointer is tested because a player can have a current name
        // without a clip.
        return p != nullptr && p->currentName == clip && p->currentClip != nullptr && p->currentClip->loop;
    });
}

bool cObjectMotion::IsCurrent(const std::string& clip) const
{
    bool found = false;
    // Unlike IsPlaying, this counts hidden and stopped players too. The walk has no early exit, so
    // found must keep an earlier match when later players are on other clips.
    ForPlayers(m_owner, [&](cMotionPlayer& p) { found = found || p.currentName == clip; });
    return found;
}

float cObjectMotion::GetLength(const std::string& clip) const
{
    // Each player is asked for the clip by name, whether or not it is the current one, so the
    // length can be read before Play.
    return MaxOverSubtree(m_owner, [&](cGameObject* o) { return PlayerOf(o) ? PlayerOf(o)->GetLength(clip) : 0.0F; });
}

float cObjectMotion::GetCurrentLength() const
{
    return MaxOverSubtree(m_owner, [](cGameObject* o) {
        const cMotionPlayer* p = PlayerOf(o);
        return p != nullptr && p->currentClip != nullptr ? p->currentClip->length : 0.0F;
    });
}

float cObjectMotion::GetTime() const
{
    // Stopped players count as well, and the maximum may come from a different object than the one
    // GetCurrentLength took its length from. The two are not a reliable pair for working out
    // progress when several players run.
    return MaxOverSubtree(m_owner, [](cGameObject* o) { return PlayerOf(o) ? PlayerOf(o)->time : 0.0F; });
}

float cObjectMotion::GetTimeIfCurrent(const std::string& clip) const
{
    return MaxOverSubtree(m_owner, [&](cGameObject* o) {
        const cMotionPlayer* p = PlayerOf(o);
        return p != nullptr && p->currentName == clip ? p->time : 0.0F;
    });
}

float cObjectMotion::GetOwnTime() const
{
    return m_player ? m_player->time : 0.0F;
}

float cObjectMotion::GetCurrentKeyTime() const
{
    return m_player ? m_player->GetPreviousKeyTime() : 0.0F;
}

std::string cObjectMotion::GetCurrentName() const
{
    return m_player ? m_player->currentName : std::string();
}

void cObjectAnimation::Play(const std::string& name)
{
    // The controllers are found through the objects at the time of the call; one attached later
    // does not hear of an earlier Play.
    ForControllers(m_owner, [&](cObjectController& c) { c.Play(name); });
}

void cObjectAnimation::Stop()
{
    ForControllers(m_owner, [](cObjectController& c) { c.Stop(); });
}

void cObjectAnimation::Resume()
{
    ForControllers(m_owner, [](cObjectController& c) { c.Resume(); });
}

void cObjectAnimation::SetLoop(const std::string& name, bool loop)
{
    ForControllers(m_owner, [&](cObjectController& c) { c.SetLoop(name, loop); });
}

void cObjectAnimation::SetSpeed(const std::string& name, float speed)
{
    ForControllers(m_owner, [&](cObjectController& c) { c.SetSpeed(name, speed); });
}

void cObjectAnimation::SetTimeFraction(float fraction)
{
    ForControllers(m_owner, [&](cObjectController& c) { c.SetTimeFraction(fraction); });
}

void cObjectAnimation::StopIfCurrent(const std::string& name)
{
    ForControllers(m_owner, [&](cObjectController& c) {
        if (c.IsCurrent(name)) {
            c.Stop();
        }
    });
}

void cObjectAnimation::ResumeIfCurrent(const std::string& name)
{
    ForControllers(m_owner, [&](cObjectController& c) {
        if (c.IsCurrent(name)) {
            c.Resume();
        }
    });
}

void cObjectAnimation::SetTimeFractionIfCurrent(const std::string& name, float fraction)
{
    ForControllers(m_owner, [&](cObjectController& c) {
        if (c.IsCurrent(name)) {
            c.SetTimeFraction(fraction);
        }
    });
}

void cObjectAnimation::SetOwnTimeFractionIfCurrent(const std::string& name, float fraction)
{
    // Children are not visited, so a single object can be moved along its animation without
    // disturbing others below it that run the same name.
    if (m_owner->controller != nullptr && m_owner->controller->IsCurrent(name)) {
        m_owner->controller->SetTimeFraction(fraction);
    }
}

bool cObjectAnimation::IsAnyPlaying() const
{
    return AnyInVisibleSubtree(m_owner, [](cGameObject* o) { return o->controller && o->controller->IsPlaying(); });
}

bool cObjectAnimation::IsPlaying(const std::string& name) const
{
    return AnyInVisibleSubtree(m_owner,
                               [&](cGameObject* o) { return o->controller && o->controller->IsPlayingNamed(name); });
}

bool cObjectAnimation::IsLoopingPlaying(const std::string& name) const
{
    return AnyInVisibleSubtree(m_owner, [&](cGameObject* o) {
        // Here the controller must be playing the name as well as looping, a stricter test than
        // the one IsLoopingCurrent makes for motions.
        return o->controller && o->controller->IsPlayingNamed(name) && o->controller->IsLooping();
    });
}

float cObjectAnimation::GetPlayingLength() const
{
    return MaxOverSubtree(m_owner, [](cGameObject* o) {
        // Stopped controllers give 0, so the result is 0 once nothing in the subtree plays. Hidden
        // ones still count, so this can be above 0 while IsAnyPlaying is false.
        return o->controller && o->controller->IsPlaying() ? o->controller->GetLength() : 0.0F;
    });
}

float cObjectAnimation::GetPlayingTime() const
{
    return MaxOverSubtree(m_owner, [](cGameObject* o) {
        return o->controller && o->controller->IsPlaying() ? o->controller->GetTime() : 0.0F;
    });
}

float cObjectAnimation::GetLength(const std::string& name) const
{
    return MaxOverSubtree(m_owner, [&](cGameObject* o) {
        // A controller answers just for the name it is on now. Asking before Play has selected the
        // name gives 0, where the motion facade would look the clip up.
        return o->controller && o->controller->IsCurrent(name) ? o->controller->GetLength() : 0.0F;
    });
}

float cObjectAnimation::GetTime(const std::string& name) const
{
    return MaxOverSubtree(m_owner, [&](cGameObject* o) {
        // Whether the controller plays is not checked, so a stopped one still reports the time it
        // stands at.
        return o->controller && o->controller->GetCurrentName() == name ? o->controller->GetTime() : 0.0F;
    });
}

const std::string& cObjectAnimation::GetCurrentName() const
{
    // The method returns a reference, so the fallback has to be a string that outlives the call; a
    // member lives as long as the facade. Copy the result if it must survive a change of
    // controller.
    return m_owner->controller != nullptr ? m_owner->controller->GetCurrentName() : m_emptyName;
}
