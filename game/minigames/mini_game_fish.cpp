/*
 * Runs a fishing game as a small state machine on lineState. A press in HandleInput starts
 * charging; Update then takes the line through flying and floating, and from there back to ready
 * or, after a bite, to hooked. Fish swim by their own Update and report each new target through
 * OnFishRetarget, which breaks the line if that fish was hooked. The float is a child of the rod,
 * so its local matrix is measured along the rod, while bites and screen limits use world
 * positions.
 */
#include "game/minigames/mini_game_fish.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/scene/game_vb_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/contact.h"

#include <algorithm>
#include <cmath>

namespace {
// Both the charge gained per second and the charge that fills the bar, so the bar is full after
// one second of holding.
constexpr float kChargeRate = 1500.0F;
constexpr float kFlightTime = 0.2F;
// Seconds during which Update holds the line still and HandleInput ignores the mouse, after a
// catch or a break.
constexpr float kCooldown = 2.0F;
constexpr float kDrift = 50.0F;
constexpr float kDriftHeld = 200.0F;
constexpr float kReel = 70.0F;
// A bite needs the float farther than this from the rod's tip; closer in, it only drifts home.
constexpr float kBiteDistance = 200.0F;
constexpr float kHomeDistance = 30.0F;
constexpr float kCatchDistance = 10.0F;
constexpr float kRetarget = 20.0F;
constexpr float kLineDepth = -1000.0F;
constexpr std::uint32_t kLineFormat = kFvfPosition | FvfTexCoords(1);

// Field order and types must match kLineFormat: a position of three floats, then one pair of
// texture coordinates.
struct sLineVertex
{
    float x, y, z, u, v;
};

cVector3d At(const cGameObject& object)
{
    return object.transform.worldMatrix.GetTranslation();
}

// A point between the box's ends by the fraction; the low end when the box is empty or flat.
float Between(float low, float high, float fraction)
{
    return high > low ? low + fraction * (high - low) : low;
}
} // namespace

// ---- the fish

cFishObject::cFishObject(cMiniGameFish* game) : cGeometryObject("fish", game), owner(game)
{
    // Bound before the template is built, so that a fish_speed set by the template can reach the
    // member.
    bag.properties.BindProperty("fish_speed", &speed);
    // On failure the constructor stops before head is looked up, and Spawn discards the fish for
    // lacking one.
    if (!game->BuildFishFromTemplate(*this)) {
        return;
    }
    head = hierarchy->FindChild("head");
    SetVisible(true);
    target = game->RandomFishPoint();
    cMatrix placed;
    placed.MakeTranslation(target);
    transform.SetWorldMatrix(placed);
    animation->Play("main");
    sortKey = 150;
}

const cAxisAlignedBox& cFishObject::GetHeadBounds()
{
    return head->transform.GetWorldBounds();
}

bool cFishObject::IsOutsideField()
{
    return !PickBoxesMeet(*this, *owner->field);
}

// Only sets the target. The hooked fish then pulls by its ordinary swimming, and reaching that
// point or leaving the field breaks the line.
void cFishObject::SwimAway()
{
    target = owner->GetEscapePoint();
}

// The fish always moves along its own x axis and turns gradually towards the target, so it swims
// in curves. Arriving within 20 units, or leaving the field, draws a new target.
void cFishObject::Update(float dt)
{
    cGeometryObject::Update(dt);
    cMatrix m = transform.localMatrix;
    // The target takes the fish's own depth, so distance is judged in the plane and the fish keeps
    // its level.
    target.z = m.m[3][2];
    cVector3d wanted;
    const cVector3d position = m.GetTranslation();
    if ((target - position).Length() < kRetarget) {
        target = owner->RandomFishPoint();
        // For a hooked fish this means it got away; for the others the call does nothing.
        owner->OnFishRetarget(*this);
    } else {
        wanted = target - position;
        wanted.z = 0.0F;
        wanted.Normalize();
    }
    cVector3d ahead = m.GetRow(0);
    ahead.z = 0.0F;
    m.SetRow(3, position + ahead * (dt * speed));
    // On the frame of arrival wanted is still zero, so the fish swims straight on without turning.
    if (wanted.Length() > 0.0001F) {
        const cVector3d x = m.GetRow(0);
        const float phi = std::acos(std::clamp(x.Dot(wanted), -1.0F, 1.0F));
        const cVector3d axis = wanted.Cross(x);
        if (axis.Length() > 0.0001F) {
            cMatrix turn;
            // The turn is limited to one radian a second: a fish 1.57 radians off its course turns
            // by 0.1 in a frame of 0.1 s. The minus sign turns x towards wanted, as the axis is
            // wanted cross x.
            turn.MakeRotationAxis(axis, -std::min(phi, dt));
            m = turn * m;
        }
    }
    transform.SetLocalMatrix(m);
    if (IsOutsideField()) {
        target = owner->RandomFishPoint();
        owner->OnFishRetarget(*this);
    }
}

// ---- the game

cMiniGameFish::cMiniGameFish(cGameObject* parent) : cMiniGame("l03_mg_fish", parent) {}

void cMiniGameFish::Build()
{
    scene = cResourcePtr<cSceneResource>(keyword);
    field = Require("game_fieldm");
    rod = Require("rod");
    // The rope parts are looked up under the rod, so they are sought only if the rod exists.
    if (rod != nullptr) {
        ropeStart = Require("rope_start", rod);
        floatObject = Require("rope_finish", rod);
        hookTarget = Require("rope_finish/poplavok/hook_target", rod);
    }
    hierarchy->CollectNumbered(templates, "fish", 1);
    hierarchy->CollectNumbered(tokens, "win", 1);
    hierarchy->CollectNumbered(levels, "level", 1);
    hierarchy->CollectNumbered(powerBar, "progress", 1);
    // Fish are made from templates and swim at the depth of a level: without either there is nothing to pick from.
    RequireCount("fish templates", templates.size(), 1);
    RequireCount("depth levels", levels.size(), 1);
    RequireCount("power bar parts", powerBar.size(), 1);
    for (cGameObject* model : templates) {
        model->SetVisible(false);
    }
    line = new cGameVbObject("rope", this);
    line->GetVertexBuffer().SetFormat(kLineFormat, nullptr, 0);
    line->SetTexture(cResourcePtr<cTextureResource>("white_background_8x8"));
    AddSound("throw", "shaft");
    AddSound("water_in", "water");
    AddSound("water_out", "water_splash");
    AddSound("river", "river_loop");
    AddSound("break", "rubber");
    AddSound("spinning", "spinning");
    closeOnOutsideClick = false;
}

// The field's box gives x and y, and a randomly chosen level gives only the depth.
cVector3d cMiniGameFish::RandomFishPoint()
{
    const cGameObject& level = *levels[static_cast<std::size_t>(Random()) % levels.size()];
    const cAxisAlignedBox& box = field->transform.GetWorldBounds();
    const float y = Between(box.min.y, box.max.y, RandomUnit());
    const float x = Between(box.min.x, box.max.x, RandomUnit());
    return {x, y, At(level).z};
}

bool cMiniGameFish::BuildFishFromTemplate(cFishObject& one)
{
    const cGameObject& model = *templates[static_cast<std::size_t>(Random()) % templates.size()];
    // The hidden model supplies the name alone; the fish itself is built from the scene node of
    // that name.
    const sSceneNode* node = scene ? scene->FindNode(keyword + "/" + model.name) : nullptr;
    if (node == nullptr) {
        // Spawn may try again frame after frame, so the error is logged once per game object.
        if (!missingTemplateLogged) {
            LOG_ERROR("The mini-game '%s' has no fish template '%s' in its scene; no fish is made from it\n",
                      keyword.c_str(), model.name.c_str());
            missingTemplateLogged = true;
        }
        return false;
    }
    one.BuildFromDescription(node);
    // A fish needs a head to bite with.
    return one.hierarchy->FindChild("head") != nullptr;
}

// The bar's rest state: the first part alone is shown and both "progress" clips stand at their
// start.
void cMiniGameFish::ResetPowerBar()
{
    for (std::size_t i = 0; i < powerBar.size(); ++i) {
        powerBar[i]->SetVisible(i == 0);
    }
    motion->SetTimeIfCurrent("progress", 0.0F);
    animation->SetTimeFractionIfCurrent("progress", 0.0F);
}

void cMiniGameFish::ShowCatches(int count)
{
    catches = count;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // With a count of 2, tokens 0 and 1 are shown and the rest hidden.
        tokens[i]->SetVisible(static_cast<int>(i) < count);
    }
}

cVector3d cMiniGameFish::GetEscapePoint() const
{
    const cVector3d tip = ropeStart->transform.localMatrix.GetTranslation();
    const cVector3d d = (floatObject->transform.localMatrix.GetTranslation() - tip).Normalized();
    return tip + d * 1000.0F;
}

void cMiniGameFish::OnFishRetarget(cFishObject& one)
{
    // Every fish reports here, but only the one on the hook can break the line.
    if (&one != hooked) {
        return;
    }
    PlaySound("break", false, true);
    // Back at the rod's tip, the float is ready for the next throw. The fish stays in the list and
    // swims on.
    floatObject->transform.SetLocalMatrix(ropeStart->transform.localMatrix);
    cooldown = kCooldown;
    lineState = kReady;
    hooked = nullptr;
}

void cMiniGameFish::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    PlaySound("river", true, true);
    // A length of one second makes the clip's time equal to the charged fraction, so Update can
    // pass the same number to both motion and animation.
    motion->SetLength("progress", 1.0F);
    motion->Play("progress");
    motion->StopIfCurrent("progress");
    animation->Play("progress");
    animation->StopIfCurrent("progress");
    floatObject->transform.SetLocalMatrix(ropeStart->transform.localMatrix);
    hookTarget->transform.SetLocalMatrix(cMatrix());
    charge = 0.0F;
    flightTime = 0.0F;
    cooldown = 0.0F;
    // A fish hooked when the last opening closed is let go: the float is back at the rod, and a hooked fish
    // there would count as caught.
    lineState = kReady;
    hooked = nullptr;
    ResetPowerBar();
    ShowCatches(0);
    cObjectManager::Instance().RefreshObject(this);
}

// Turns the rod so that its y axis points along the given direction. The matrix is rebuilt from
// that rotation and the old position alone, so calls do not add up.
void cMiniGameFish::Aim(const cVector3d& towards)
{
    const cVector3d up(0.0F, 1.0F, 0.0F);
    const cVector3d u = towards.Normalized();
    const float cosine = u.Dot(up);
    // Directions more than 60 degrees off the vertical leave the rod as it is: (100, 100) has a
    // cosine of 0.71 and is followed, (200, 100) has 0.45 and is ignored.
    if (cosine < 0.5F) {
        return;
    }
    cMatrix turn;
    const cVector3d axis = u.Cross(up);
    if (axis.Length() > 0.00001F) {
        // Rounding can push the cosine just above 1, where acos has no result, hence the min. The
        // minus sign turns up towards u.
        turn.MakeRotationAxis(axis, -std::acos(std::min(cosine, 1.0F)));
    }
    cMatrix place;
    place.MakeTranslation(rod->transform.localMatrix.GetTranslation());
    rod->transform.SetLocalMatrix(turn * place);
}

bool cMiniGameFish::HandleInput()
{
    if (won || broken || closed || cooldown > 0.0F) {
        return false;
    }
    if (lineState == kReady && cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        // Set already at the press, but Update prefers the charging branch while the button is
        // held, so the flight starts on release.
        flightTime = kFlightTime;
        lineState = kCharging;
        PlaySound("throw", false, true);
        charge = 0.0F;
    }
    const cVector3d mouse = cObjectManager::Instance().mouseRay.origin;
    const cVector3d base = At(*rod);
    const cVector3d d(mouse.x - base.x, mouse.y - base.y, 0.0F);
    // This near the rod's base the direction would swing wildly with small mouse moves.
    if (d.Length() <= 10.0F) {
        return false;
    }
    // While the float is flying no branch applies and the rod keeps still, so the float's path
    // along it stays straight.
    if (lineState == kReady || lineState == kCharging || lineState == kFloating) {
        const cMatrix floatWorld = floatObject->transform.worldMatrix;
        Aim(d);
        if (lineState == kFloating) {
            // The float lies in the water: the rod turns above it.
            cObjectManager::Instance().RefreshObject(rod);
            floatObject->transform.SetWorldMatrix(floatWorld);
        }
    } else if (lineState == kHooked) {
        // With a fish on, the rod follows the float and not the mouse.
        const cVector3d to = At(*floatObject) - base;
        Aim(cVector3d(to.x, to.y, 0.0F));
    }
    return false;
}

// Adds at most one fish per call, so the water fills over several frames up to kMaxFish.
void cMiniGameFish::Spawn()
{
    if (fish.size() >= kMaxFish) {
        return;
    }
    auto* one = new cFishObject(this);
    if (one->head == nullptr) {
        // Its template is missing or headless: it never swims.
        one->RequestDelete();
        return;
    }
    fish.push_back(one);
}

void cMiniGameFish::Fly(float dt)
{
    StopSound("throw");
    lineState = kFlying;
    flightTime -= dt;
    const cVector3d at = At(*floatObject);
    const cAxisAlignedBox screen = cGraphics::Instance().GetViewportBox();
    const cAxisAlignedBox around =
        cAxisAlignedBox::FromPoints(at - cVector3d(10.0F, 10.0F, 0.0F), at + cVector3d(10.0F, 10.0F, 0.0F));
    if (flightTime > 0.0F && BoxInsideXY(around, screen)) {
        cMatrix m = floatObject->transform.localMatrix;
        // Local y runs along the rod, so this throws the float where the rod points. A charge of
        // 750 moves it 2250 units a second, or just under 450 in the 0.2 s of flight.
        m.m[3][1] += 3.0F * dt * charge;
        floatObject->transform.SetLocalMatrix(m);
        return;
    }
    cMatrix landed = floatObject->transform.worldMatrix;
    // The float comes down when the time is up or when the 10-unit margin around it leaves the
    // screen; the clamp brings its centre back within the edges.
    landed.m[3][0] = std::clamp(at.x, screen.min.x, screen.max.x);
    landed.m[3][1] = std::clamp(at.y, screen.min.y, screen.max.y);
    floatObject->transform.SetWorldMatrix(landed);
    lineState = kFloating;
    motion->Play("in_water");
    animation->Play("in_water");
    PlaySound("water_in", false, false);
}

void cMiniGameFish::Float(float dt)
{
    const cVector3d v =
        floatObject->transform.localMatrix.GetTranslation() - ropeStart->transform.localMatrix.GetTranslation();
    const float dist = v.Length();
    cVector3d u = v.Normalized();
    // Weighting x and z threefold bends the drift towards the rod's axis: (0.6, 0.8) becomes about
    // (0.91, 0.41), so the sideways offset shrinks first.
    u = cVector3d(3.0F * u.x, u.y, 3.0F * u.z).Normalized();
    // Holding the button pulls the float in at 200 units a second instead of 50.
    const float rate = cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT) ? kDriftHeld : kDrift;
    cVector3d step = u * (rate * dt);
    // A long frame cannot carry the float farther than the distance that was left.
    if (step.Length() > dist) {
        step = step.Normalized() * dist;
    }
    cMatrix m = floatObject->transform.localMatrix;
    m.SetRow(3, m.GetTranslation() - step);
    floatObject->transform.SetLocalMatrix(m);
    if (dist > kBiteDistance) {
        const cAxisAlignedBox& hook = hookTarget->transform.GetWorldBounds();
        for (cFishObject* one : fish) {
            if (BoxesOverlapXY(one->GetHeadBounds(), hook)) {
                one->SwimAway();
                hooked = one;
                lineState = kHooked;
            }
        }
    } else if (dist < kHomeDistance) {
        // Brought home without a bite, the line is ready again at once, with no cooldown.
        floatObject->transform.SetLocalMatrix(ropeStart->transform.localMatrix);
        lineState = kReady;
    }
}

// A tug of war between player and fish: with the button held the float moves to the rod and drags
// the fish along, otherwise the fish leads and the float follows. The fish's own Update keeps
// swimming in both cases.
void cMiniGameFish::Reel(float dt)
{
    const cVector3d v =
        floatObject->transform.localMatrix.GetTranslation() - ropeStart->transform.localMatrix.GetTranslation();
    const float g = v.Length();
    cObjectManager& manager = cObjectManager::Instance();
    if (cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT)) {
        PlaySound("spinning", false, false);
        cVector3d step = v.Normalized() * (kReel * dt);
        if (step.Length() > g) {
            step = step.Normalized() * g;
        }
        cMatrix m = floatObject->transform.localMatrix;
        m.SetRow(3, m.GetTranslation() - step);
        floatObject->transform.SetLocalMatrix(m);
        // The world position read just below must already include this frame's step.
        manager.RefreshObject(floatObject);
        const cVector3d centre = hooked->GetHeadBounds().GetCenter();
        const cVector3d at = At(*floatObject);
        cMatrix fishWorld = hooked->transform.worldMatrix;
        // Shifts the whole fish by the gap between float and head, so the head sits on the hook
        // while depth and heading stay unchanged.
        fishWorld.m[3][0] += at.x - centre.x;
        fishWorld.m[3][1] += at.y - centre.y;
        hooked->transform.SetWorldMatrix(fishWorld);
    } else {
        const cVector3d centre = hooked->GetHeadBounds().GetCenter();
        cMatrix floatWorld = floatObject->transform.worldMatrix;
        floatWorld.m[3][0] = centre.x;
        floatWorld.m[3][1] = centre.y;
        floatObject->transform.SetWorldMatrix(floatWorld);
    }
    // The distance was taken before this frame's pull, so a catch is noticed on the frame after
    // the float comes within 10 units.
    if (g >= kCatchDistance) {
        return;
    }
    floatObject->transform.SetLocalMatrix(ropeStart->transform.localMatrix);
    PlaySound("water_out", false, true);
    motion->Play("catch");
    animation->Play("catch");
    cooldown = kCooldown;
    lineState = kReady;
    ShowCatches(catches + 1);
    // Taken out of the list before its deletion is requested, so Float no longer tests it;
    // clearing hooked then leaves no pointer to it in the game.
    fish.erase(std::remove(fish.begin(), fish.end(), hooked), fish.end());
    hooked->RequestDelete();
    hooked = nullptr;
    // With no tokens at all the first catch is enough.
    if (catches >= static_cast<int>(tokens.size())) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}

void cMiniGameFish::DrawLine()
{
    // The rope is a child of the game, so its points are taken relative to the game's position.
    const cVector3d p = At(*ropeStart) - At(*this);
    const cVector3d q = At(*floatObject) - At(*this);
    cVector3d n(q.x - p.x, q.y - p.y, 0.0F);
    n.Normalize();
    // A unit vector across the rope. Adding and subtracting it makes a strip 2 units wide, drawn
    // as two triangles.
    const cVector3d side(-n.y, n.x, 0.0F);
    const auto vertex = [](const cVector3d& at, float u, float v) { return sLineVertex{at.x, at.y, kLineDepth, u, v}; };
    const sLineVertex vertices[6] = {vertex(p - side, 0.0F, 1.0F), vertex(p + side, 0.0F, 0.0F),
                                     vertex(q + side, 1.0F, 0.0F), vertex(q + side, 1.0F, 0.0F),
                                     vertex(q - side, 1.0F, 1.0F), vertex(p - side, 0.0F, 1.0F)};
    line->GetVertexBuffer().SetData(vertices, 6);
}

void cMiniGameFish::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken || closed) {
        return;
    }
    // The pause runs before everything else, so no fish are added and the line state does not
    // advance. The rope is still drawn, because its ends can move meanwhile.
    if (cooldown > 0.0F) {
        cooldown -= dt;
        if (cooldown <= 0.0F) {
            // The bar is emptied only now, so it keeps showing the last throw's charge until the
            // next one is allowed.
            ResetPowerBar();
        }
        DrawLine();
        return;
    }
    Spawn();
    // After the win fish are still added and the rope drawn, but the line no longer changes state.
    if (!won) {
        if (lineState == kCharging && cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT)) {
            charge += kChargeRate * dt;
            // The bar stops at full while charge itself goes on growing, and Fly uses the uncapped
            // value.
            const float f = std::clamp(charge / kChargeRate, 0.0F, 1.0F);
            motion->SetTimeIfCurrent("progress", f);
            animation->SetTimeFractionIfCurrent("progress", f);
        } else if (flightTime > 0.0F) {
            Fly(dt);
        } else if (lineState == kFloating) {
            Float(dt);
        } else if (lineState == kHooked) {
            Reel(dt);
        }
    }
    DrawLine();
}
