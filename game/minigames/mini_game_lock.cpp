/*
 * Plays a board chase in turns, paced by the ring animations. Build reads the links between
 * positions; a click in HandleInput follows one of them, hangs the cat on a ring slot, starts that
 * ring and loads pending with the mouse rings' steps. Update spends those steps one at a time and
 * looks for caught mice after each pass. Input is refused until the rings are still and pending is
 * all zero; only then does HandleInput move the cat from the slot to its new position.
 */
#include "game/minigames/mini_game_lock.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/drop_places.h"

#include <algorithm>

namespace {

bool UnderCursor(cGameObject& object)
{
    return object.ControllerHitTest(object.GetPickRay());
}

std::string Trimmed(std::string text)
{
    TrimString(text);
    return text;
}

void PutUnder(cGameObject& object, cGameObject& parent)
{
    object.hierarchy->SetParent(&parent, false);
    object.transform.SetLocalMatrix(cMatrix::Identity());
}

// Where the six placed mice start: ring and slot number.
struct sMouseStart
{
    std::size_t ring;
    std::size_t slot;
};
// Slots count from 1, and Start subtracts one for the index. The highest used on the rings are 1,
// 5 and 6, the counts Build asks for, so a new entry beyond those needs a higher count there.
constexpr sMouseStart kMouseStarts[cMiniGameLock::kPlacedMice] = {{0, 1}, {1, 3}, {1, 5}, {2, 2}, {2, 4}, {2, 6}};
// The steps every cat move gives the mouse rings.
constexpr std::array<int, 3> kRingSteps = {1, -1, 2};

} // namespace

// For example, "a , b , true" gives "a", "b" and "true", but "a , b" gives "a" and twice " b" with
// its space kept. Commas after the second stay in the direction.
sLockLinkText SplitLockLink(const std::string& value)
{
    const std::size_t first = value.find(',');
    if (first == std::string::npos) {
        return {value, value, value};
    }
    const std::string rest = value.substr(first + 1);
    const std::size_t second = rest.find(',');
    if (second == std::string::npos) {
        return {Trimmed(value.substr(0, first)), rest, rest};
    }
    return {Trimmed(value.substr(0, first)), Trimmed(rest.substr(0, second)), Trimmed(rest.substr(second + 1))};
}

cMiniGameLock::cMiniGameLock(cGameObject* parent) : cMiniGame("l05_3_mg_lock", parent) {}

void cMiniGameLock::Build()
{
    cat = Require("cat");
    target = cat != nullptr ? Require("target", cat) : nullptr;
    hierarchy->CollectNumbered(mice, "mouse", 1);
    RequireCount("mice", mice.size(), kPlacedMice);
    for (std::size_t i = 0; i < 4; ++i) {
        hierarchy->CollectNumbered(positions[i], "circle" + std::to_string(i + 1) + "_", 1);
    }
    RequireCount("board positions circle1_", positions[0].size(), 1);
    hierarchy->CollectNumbered(places, "place", 1);
    for (cGameObject* place : places) {
        Require("glow", place);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        mouseRings[i] = Require("circle_m_" + number);
        catRings[i] = Require("circle_c_" + number);
        if (mouseRings[i] != nullptr) {
            mouseRings[i]->hierarchy->CollectNumbered(mouseSlots[i], "rot" + number + "_", 1);
        }
    }
    RequireCount("slots rot1_", mouseSlots[0].size(), 1);
    RequireCount("slots rot2_", mouseSlots[1].size(), 5);
    RequireCount("slots rot3_", mouseSlots[2].size(), 6);
    for (const std::vector<cGameObject*>& list : positions) {
        ReadLinks(list);
    }
}

// Reads link1, link2 and so on up to the first empty one, so a gap in the numbering ends the list.
// A position without links still gets an empty entry in the map.
void cMiniGameLock::ReadLinks(const std::vector<cGameObject*>& list)
{
    for (cGameObject* position : list) {
        std::vector<sLockLink>& out = links[position];
        for (int k = 1;; ++k) {
            const std::string value = position->bag.GetProperty("link" + IntToString(k));
            if (value.empty()) {
                break;
            }
            const sLockLinkText text = SplitLockLink(value);
            sLockLink link;
            link.destination = hierarchy->FindChild(text.destination);
            link.catSlot = hierarchy->FindByPath(text.slot);
            // Only the exact word "true" means forward; whatever else stands there turns the ring
            // backward.
            link.forward = text.direction == "true";
            if (link.destination == nullptr || link.catSlot == nullptr) {
                LOG_WARNING("The lock's link '%s' of '%s' names no %s; it is skipped\n", value.c_str(),
                            position->name.c_str(), link.destination == nullptr ? "position" : "ring slot");
                continue;
            }
            out.push_back(link);
        }
    }
}

void cMiniGameLock::PlayRingStep(cGameObject& ring, bool forward)
{
    ring.motion->Play(forward ? "move" : "move_left");
}

// Steps are recognised by clip name and not by ring, so one turning ring holds up the others as
// well as the player's input.
bool cMiniGameLock::RingsTurning() const
{
    return motion->IsPlaying("move") || motion->IsPlaying("move_left");
}

void cMiniGameLock::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    pending = {0, 0, 0};
    current = positions[0].front();
    PutUnder(*cat, *current);
    for (std::size_t i = 0; i < mice.size(); ++i) {
        // Only six mice have a slot on the rings; the others take no part, so that the six can win.
        if (i >= kPlacedMice) {
            mice[i]->SetVisible(false);
            continue;
        }
        const sMouseStart& start = kMouseStarts[i];
        PutUnder(*mice[i], *mouseSlots[start.ring][start.slot - 1]);
        // Being hidden is the only mark of a caught mouse, so showing it again is what puts it
        // back into play.
        mice[i]->SetVisible(true);
    }
    hovered = nullptr;
    for (cGameObject* place : places) {
        place->hierarchy->FindChild("glow")->SetVisible(false);
    }
}

bool cMiniGameLock::HandleInput()
{
    // Looking at the clips alone wouldn't do: between two steps no ring may be turning while
    // pending still holds steps to come.
    if (won || broken || RingsTurning() ||
        std::any_of(pending.begin(), pending.end(), [](int steps) { return steps != 0; })) {
        return false;
    }
    cGameObject* hover = PlaceUnderCursor(places);
    if (cat->Parent() != current) {
        // The cat settles on its new position where the ring left it.
        cMatrix world = cat->transform.worldMatrix;
        // Only the depth is taken from the position; x and y stay as the ring left them. The world
        // matrix is saved before the change of parent and set after it, so the cat doesn't jump.
        world.m[3][2] = current->transform.worldMatrix.m[3][2];
        cat->hierarchy->SetParent(current, false);
        cat->transform.SetWorldMatrix(world);
    }
    bool clickable = false;
    for (const sLockLink& link : links[current]) {
        if (!UnderCursor(*link.destination)) {
            continue;
        }
        clickable = true;
        if (cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
            // Changed at the click, while the cat still has to ride there on its slot. The
            // difference between current and the cat's parent is what later triggers the settling
            // above.
            current = link.destination;
            cat->hierarchy->SetParent(link.catSlot, false);
            cGameObject* ring = link.catSlot->Parent();
            // A slot that doesn't hang directly on one of the cat rings is turned itself.
            if (std::find(catRings.begin(), catRings.end(), ring) == catRings.end()) {
                ring = link.catSlot;
            }
            PlayRingStep(*ring, link.forward);
            pending = kRingSteps;
        }
        // The first link under the cursor is the only one handled, so one press makes one move.
        break;
    }
    if (hover != hovered) {
        if (hovered != nullptr) {
            hovered->hierarchy->FindChild("glow")->SetVisible(false);
        }
        // A place glows only if a linked position is under the cursor as well. Otherwise hovered
        // stays null and differs from hover, so the next pass checks again.
        hovered = clickable ? hover : nullptr;
        if (hovered != nullptr) {
            hovered->hierarchy->FindChild("glow")->SetVisible(true);
        }
    }
    return false;
}

void cMiniGameLock::Update(float dt)
{
    cMiniGame::Update(dt);
    if (won || broken || closed) {
        return;
    }
    // RingsTurning is asked again for each ring, so a step just started makes the rest wait. After
    // the cat's own ring has stopped, pending goes from {1, -1, 2} to {0, -1, 2}, {0, 0, 2}, {0,
    // 0, 1} and then all zero.
    for (std::size_t i = 0; i < 3; ++i) {
        if (pending[i] == 0 || RingsTurning()) {
            continue;
        }
        mouseRings[i]->motion->SetBasePose(false);
        PlayRingStep(*mouseRings[i], pending[i] > 0);
        pending[i] += pending[i] > 0 ? -1 : 1;
    }
    CatchMice();
}

// Runs while the rings turn too, so a mouse carried through the target's box is caught on the way
// and not only where it stops.
void cMiniGameLock::CatchMice()
{
    const std::size_t placed = std::min(mice.size(), kPlacedMice);
    std::size_t gone = 0;
    for (std::size_t i = 0; i < placed; ++i) {
        // Counted before this pass hides any more mice, so the win comes one Update after the last
        // catch: that pass still counts 5 gone, the next one 6.
        gone += mice[i]->bag.visible ? 0 : 1;
    }
    // Brings the whole game's matrices up to date first, so the boxes compared below belong to the
    // same moment of the turn.
    cObjectManager::Instance().RefreshObject(this);
    const cAxisAlignedBox trap = target->transform.GetWorldBounds();
    for (std::size_t i = 0; i < placed; ++i) {
        if (mice[i]->bag.visible && BoxesOverlapXY(mice[i]->transform.GetWorldBounds(), trap)) {
            mice[i]->SetVisible(false);
        }
    }
    if (gone == placed) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
