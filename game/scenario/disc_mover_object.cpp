/*
 * Turns mouse drags into a position on the "move" clip and reports to a scenario variable whether
 * that position lies in a target range. A press on the model starts the drag, and while the button
 * is held the angle swept around the model's centre changes turnFraction, which then sets the
 * clip's time. The variable is written on release, when a drag first makes "move" current, and in
 * updates while the object is hidden.
 */
#include "game/scenario/disc_mover_object.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/profile/game_profile.h"

namespace {

const std::string kMoveClip = "move";

// Both ends belong to the range: with 1 to 2 a time of 2 still counts. The default start of -1
// fails the first test, so an unset range matches no time.
bool InRange(const cVector2d& range, float t)
{
    return range.x >= 0.0F && range.x <= t && t <= range.y;
}

} // namespace

cDiscMoverObject::cDiscMoverObject(const std::string& objectName, cGameObject* parent)
    : cGeometryObject(objectName, parent)
{
    bag.properties.BindProperty("target1", &target1);
    bag.properties.BindProperty("target2", &target2);
    bag.properties.BindProperty("var", &variable);
}

bool cDiscMoverObject::HandleInput()
{
    const sInputState& mouse = cInputManager::Instance().Mouse();
    if (mouse.WasPressed(MOUSE_LEFT)) {
        if (ControllerHitTest(GetPickRay())) {
            dragging = true;
            // The first drag step is measured from the point of the press, so grabbing the disc
            // does not make it jump.
            lastDragPoint = MouseWorldPoint();
        }
    } else if (!mouse.IsDown(MOUSE_LEFT)) {
        if (dragging) {
            UpdateVariable();
        }
        dragging = false;
    } else if (dragging) {
        Drag(MouseWorldPoint());
    }
    return false;
}

void cDiscMoverObject::Drag(const cVector3d& point)
{
    // Without movement there is no angle to add.
    if (!((point - lastDragPoint).Length() > 0.0F)) {
        return;
    }
    const cVector3d centre = transform.GetWorldBounds().GetCenter();
    const cVector3d a = lastDragPoint - centre;
    const cVector3d b = point - centre;
    const float angle = b.AngleTo(a);
    const cVector3d normal = a.Cross(b);
    // Stored only after the old point has been used for a, so the next step measures just the
    // movement since this one.
    lastDragPoint = point;
    // The angle has no direction, so the sign comes from the cross product's z. Going from +x
    // towards -y gives a negative z and raises the fraction.
    turnFraction += Sign(-normal.z) * 2.0F * angle;
    if (turnFraction > 1.0F) {
        // Wraps the turn into one round: 1.25 becomes 0.25, and -0.25 becomes 1 - 0.25 = 0.75.
        turnFraction = FloatMod(turnFraction, 1.0F);
    } else if (turnFraction < 0.0F) {
        turnFraction = 1.0F - FloatMod(-turnFraction, 1.0F);
    }
    // The two calls that set the time act only on the current clip, so "move" is made current
    // first and stopped, leaving the drag to place it.
    if (motion->GetCurrentName() != kMoveClip) {
        motion->Play(kMoveClip);
        motion->Stop();
        UpdateVariable();
    }
    animation->SetTimeFractionIfCurrent(kMoveClip, turnFraction);
    // The animation takes a fraction but the motion takes a time: with a length of 4 and a
    // fraction of 0.25 it is set to 1.
    motion->SetTimeIfCurrent(kMoveClip, motion->GetLength(kMoveClip) * turnFraction);
}

void cDiscMoverObject::Update(float dt)
{
    cGeometryObject::Update(dt);
    if (!bag.effectiveVisible) {
        UpdateVariable();
    }
}

std::string cDiscMoverObject::TargetText() const
{
    const float t = motion->GetTimeIfCurrent(kMoveClip);
    return InRange(target1, t) || InRange(target2, t) ? "1" : "0";
}

void cDiscMoverObject::UpdateVariable()
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        profile->GetVariable(variable) = TargetText();
    }
}

cGameObject* CreateDiscMoverObject(const std::string& name, cGameObject* parent)
{
    return new cDiscMoverObject(name, parent);
}
