/*
 * Lets the player carry parts between home slots and linked target slots. Build gathers the slots
 * and has ReadLinks turn each target's properties into a list of neighbours; Start puts every part
 * in its home. A left click picks up or places the held part through PlaceIn, with FitsSlot
 * judging targets, and a right click starts a slide that Update plays out. A carried part stays
 * the child of the slot it came from until it is placed, and the checks for free slots and the way
 * back depend on that.
 */
#include "game/minigames/mini_game_dashboard.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/drop_places.h"

#include <algorithm>

namespace {
constexpr float kSlideTime = 0.5F;
constexpr float kCarryLift = 100.0F;

bool UnderCursor(cGameObject& object)
{
    return object.ControllerHitTest(object.GetPickRay());
}

// The part lies in the slot already, or the slot is empty.
bool FreeFor(const cGameObject& slot, const cGameObject& part)
{
    return part.Parent() == &slot || slot.Children().empty();
}

// The identity matrix puts the part exactly on the slot's origin, dropping any offset left from
// carrying.
void PutInto(cGameObject& part, cGameObject& slot)
{
    part.hierarchy->SetParent(&slot, false);
    part.transform.SetLocalMatrix(cMatrix::Identity());
}
} // namespace

bool SidesMatch(const std::string& a, const std::string& b)
{
    if (a.size() < 2 || b.size() < 2) {
        return a.size() < 2 && b.size() < 2;
    }
    return a[1] == b[1];
}

// For example, "3,lr" gives neighbour 2 and SIDES_LEFT_RIGHT. Without a comma the sides are left
// to left, and a code other than ll, lr or rl counts as right to right. On failure neighbour is
// untouched, but sides has already been written.
bool ParseDashboardLink(const std::string& value, std::size_t slotCount, std::size_t& neighbour, int& sides)
{
    std::string number = value;
    sides = SIDES_LEFT_LEFT;
    if (const std::size_t comma = value.find(','); comma != std::string::npos) {
        const std::string code = value.substr(comma + 1);
        sides = code == "ll"   ? SIDES_LEFT_LEFT
                : code == "lr" ? SIDES_LEFT_RIGHT
                : code == "rl" ? SIDES_RIGHT_LEFT
                               : SIDES_RIGHT_RIGHT;
        number = value.substr(0, comma);
    }
    const int n = StringToInt(number);
    if (n < 1 || static_cast<std::size_t>(n) > slotCount) {
        LOG_WARNING("The dashboard link '%s' names no target slot of 1 to %zu; it is skipped\n", value.c_str(),
                    slotCount);
        return false;
    }
    neighbour = static_cast<std::size_t>(n) - 1;
    return true;
}

cMiniGameDashboard::cMiniGameDashboard(cGameObject* parent) : cMiniGame("l04_1_mg_dashboard", parent) {}

void cMiniGameDashboard::Build()
{
    cGameObject* frame = Require("cut_frame");
    if (frame == nullptr) {
        return;
    }
    frame->LoadPending();
    frame->hierarchy->CollectNumbered(parts, "part", 3);
    frame->hierarchy->CollectNumbered(homes, "part_place", 1);
    frame->hierarchy->CollectNumbered(targets, "part_final", 1);
    // Every part needs a home slot to start in.
    RequireCount("home slots (one for each part)", homes.size(), parts.size());
    // Runs after all targets are collected, because a link may point to a later slot and is
    // checked against their number.
    for (cGameObject* slot : targets) {
        ReadLinks(*slot);
    }
    AddSound("put", "metal_put");
    AddSound("put_back", "metal_put");
    AddSound("error", "error");
}

void cMiniGameDashboard::ReadLinks(cGameObject& slot)
{
    std::vector<sDashboardLink> list;
    for (int k = 1;; ++k) {
        const std::string value = slot.bag.GetProperty("link" + IntToString(k));
        // The first missing number ends the list, so link3 is not read without link2. A link with
        // a bad value is skipped and reading goes on.
        if (value.empty()) {
            break;
        }
        std::size_t neighbour = 0;
        sDashboardLink link;
        if (ParseDashboardLink(value, targets.size(), neighbour, link.sides)) {
            link.neighbour = targets[neighbour];
            list.push_back(link);
        }
    }
    // Pushed even when empty: links[i] has to belong to targets[i], which FitsSlot relies on.
    links.push_back(std::move(list));
}

bool cMiniGameDashboard::FitsSlot(cGameObject& slot, cGameObject& part)
{
    if (part.Parent() == &slot) {
        return true;
    }
    const std::string left = part.bag.GetProperty("left");
    const std::string right = part.bag.GetProperty("right");
    const auto at = std::find(targets.begin(), targets.end(), &slot);
    if (at == targets.end()) {
        return true;
    }
    for (const sDashboardLink& link : links[static_cast<std::size_t>(at - targets.begin())]) {
        if (link.neighbour->Children().empty()) {
            continue;
        }
        cGameObject& other = *link.neighbour->Children().front();
        // The part is still the child of its old slot while carried, so it must not be compared
        // with itself.
        if (&other == &part) {
            continue;
        }
        // The first half of the side code picks this part's side, the second the neighbour's:
        // "2,rl" compares this right side with the left side of the part in target 2.
        const std::string& mine = link.sides == SIDES_LEFT_LEFT || link.sides == SIDES_LEFT_RIGHT ? left : right;
        const std::string theirs =
            other.bag.GetProperty(link.sides == SIDES_LEFT_LEFT || link.sides == SIDES_RIGHT_LEFT ? "left" : "right");
        if (!SidesMatch(mine, theirs)) {
            return false;
        }
    }
    return true;
}

void cMiniGameDashboard::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        PutInto(*parts[i], *homes[i]);
    }
    slideTimer = -1.0F;
    held = nullptr;
}

// Needs a held part. The tests run before held is cleared, since FitsSlot is called with it. The
// part's own slot counts as free, so it can be put straight back.
template <class tFits>
bool cMiniGameDashboard::PlaceIn(const std::vector<cGameObject*>& slots, tFits fits)
{
    for (cGameObject* slot : slots) {
        if (FreeFor(*slot, *held) && UnderCursor(*slot) && fits(*slot)) {
            PutInto(*held, *slot);
            held = nullptr;
            return true;
        }
    }
    return false;
}

void cMiniGameDashboard::PickUp()
{
    if (cGameObject* part = PlaceUnderCursor(parts)) {
        held = part;
        // A part placed in the middle of a slide leaves the timer at 0 or more, and that would
        // keep the next part from following the cursor.
        slideTimer = -1.0F;
    }
}

bool cMiniGameDashboard::HandleInput()
{
    if (won || broken) {
        return false;
    }
    const sInputState& mouse = cInputManager::Instance().Mouse();
    if (mouse.WasPressed(MOUSE_LEFT)) {
        if (held == nullptr) {
            // The click that picks a part up does not also place it; that takes another click.
            // Targets are tried before homes.
            PickUp();
        } else if (PlaceIn(targets, [this](cGameObject& slot) { return FitsSlot(slot, *held); })) {
            const bool full = std::all_of(targets.begin(), targets.end(),
                                          [](const cGameObject* slot) { return !slot->Children().empty(); });
            if (full) {
                won = true;
                victoryTimer = PlaySound("victory", false, true);
            } else {
                PlaySound("put", false, true);
            }
        } else if (PlaceIn(homes, [](cGameObject& /*slot*/) { return true; })) {
            PlaySound("put_back", false, true);
        } else {
            PlaySound("error", false, true);
        }
    } else if (mouse.WasPressed(MOUSE_RIGHT)) {
        StartReturn();
    }
    if (held != nullptr && slideTimer < 0.0F) {
        const cVector3d& at = cObjectManager::Instance().mouseRay.origin;
        // The depth is taken from the slot the part came from, less the lift, and only x and y
        // follow the mouse.
        const float z = held->Parent()->transform.worldMatrix.GetTranslation().z - kCarryLift;
        cMatrix carried;
        carried.MakeTranslation(at.x, at.y, z);
        held->transform.SetWorldMatrix(carried);
    }
    return false;
}

void cMiniGameDashboard::StartReturn()
{
    // Ignoring a second right click keeps slideStart at the point where the slide began.
    if (slideTimer >= 0.0F || held == nullptr) {
        return;
    }
    slideTimer = kSlideTime;
    slideStart = held->transform.localMatrix.GetTranslation();
}

void cMiniGameDashboard::Update(float dt)
{
    cMiniGame::Update(dt);
    if (slideTimer < 0.0F || held == nullptr) {
        return;
    }
    slideTimer -= dt;
    // The factor runs from 1 to 0 as the timer falls from 0.5, so it has to change along with
    // kSlideTime. With 0.4 left it is 0.8, and a start of (100, 50) gives (80, 40). The position
    // is local to the slot, so zero is the slot itself.
    const cVector3d p = slideStart * (2.0F * slideTimer);
    cMatrix local;
    if (slideTimer > 0.0F) {
        local.MakeTranslation(p.x, p.y, p.z - 1.0F);
        held->transform.SetLocalMatrix(local);
    } else {
        held->transform.SetLocalMatrix(cMatrix::Identity());
        held = nullptr;
    }
}
