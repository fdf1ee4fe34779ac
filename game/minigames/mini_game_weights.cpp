/*
 * Lets the player spread weights over linked cells until all stand at the winning level. Build
 * hooks the handlers to the objects of the pick scene. A first click on a weight selects it; a
 * click on another weight, a cell or a hole then goes through MoveWeight, which changes parent and
 * loads together. Update derives the levels from loads and moves on each call, shifts the cells
 * towards them and tests for the win. For hovering, HandleInput lowers two flags, the handlers
 * raise them, and Update hides an indicator whose flag stayed down, so they must run in that
 * order.
 */
#include "game/minigames/mini_game_weights.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/pick_ready.h"
#include "game/minigames/pick_scene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWinLevel = -1.0F;
constexpr float kLevelTolerance = 0.0001F;
constexpr float kLevelRange = 7.0F;

template <class tGame>
cObjectDelegateRef Handler(tGame* game, void (tGame::*method)(cGameObject*))
{
    return cObjectDelegateRef(MakeMemberDelegate(game, method));
}

// A free hole holds nothing but its own highlight.
bool IsFreeHole(const cGameObject& hole)
{
    return hole.Children().size() <= 1;
}

} // namespace

cMiniGameWeights::cMiniGameWeights(cGameObject* parent) : cMiniGame("l04_mg_weights", parent) {}

void cMiniGameWeights::Build()
{
    pick = new cPickScene3D("controller", keyword + "_game", this);
    pick->hierarchy->CollectNumbered(cells, "hex_", 1);
    container = Require("weights", pick);
    pick->hierarchy->CollectNumbered(holes, "hole", 1);
    if (container == nullptr || pick->pickCamera == nullptr) {
        broken = true;
        return;
    }
    container->hierarchy->CollectNumbered(weights, "weight", 1);
    container->hierarchy->CollectNumbered(weightHighlights, "highlight", 1);
    if (!RequireCount("cells", cells.size(), 1) || !RequireCount("holes", holes.size(), weights.size()) ||
        !RequireCount("weight highlights", weightHighlights.size(), weights.size())) {
        return;
    }
    for (cGameObject* hole : holes) {
        cGameObject* highlight = Require("highlight", hole);
        if (highlight == nullptr) {
            return;
        }
        hole->SetEvent("mouse_over", Handler(this, &cMiniGameWeights::OnHoleHover));
        hole->SetEvent("on_click", Handler(this, &cMiniGameWeights::OnHoleClick));
        highlight->SetEvent("on_click", Handler(this, &cMiniGameWeights::OnHoleHighlightClick));
        highlight->SetEvent("mouse_over", Handler(this, &cMiniGameWeights::OnHoleHover));
    }
    for (cGameObject* cell : cells) {
        cGameObject* indicator = Require("hl", cell);
        cGameObject* glow = Require("hl_glow", cell);
        if (indicator == nullptr || glow == nullptr) {
            return;
        }
        ReadMoves(*cell);
        indicator->bag.SetEnabled(false);
        indicator->SetVisible(false);
        hl.push_back(indicator);
        hlGlow.push_back(glow);
        glow->bag.SetEnabled(false);
        cell->SetEvent("on_click", Handler(this, &cMiniGameWeights::OnCellClick));
        cell->SetEvent("mouse_over", Handler(this, &cMiniGameWeights::OnCellHover));
    }
    for (cGameObject* weight : weights) {
        weight->SetEvent("on_click", Handler(this, &cMiniGameWeights::OnWeightClick));
        weight->SetEvent("mouse_over", Handler(this, &cMiniGameWeights::OnWeightHover));
    }
    // The board is flat pictures: a weight lies at its place's own depth and is drawn after it.
    pick->pickCamera->GetCamera().EnableDepth(false);
    pick->sendClickToObject = true;
    pick->pickHidden = false;
    clearZ = hierarchy->FindChild("clear_z");
    AddSound("take", "take_box");
    AddSound("put", "metal_put");
    AddSound("move", "electro_move");
    AddSound("correct", "bingo");
    closeOnOutsideClick = false;
}

void cMiniGameWeights::ReadMoves(cGameObject& cell)
{
    // One list for each cell, added even when it has no moves, so that positions in moves match
    // those in cells. The reference stays valid because moves does not grow during the loop.
    std::vector<sMove>& list = moves.emplace_back();
    for (int n = 1;; ++n) {
        const std::string text = cell.bag.GetProperty("move" + std::to_string(n));
        // The first missing number ends the list: with only move1 and move3 present, move3 is not
        // read.
        if (text.empty()) {
            break;
        }
        sMove move;
        if (ParseMove(text, cells.size(), move)) {
            list.push_back(move);
        } else {
            LOG_ERROR("The weights cell '%s' moves the cell '%s', which is not one of its %zu cells; skipped\n",
                      cell.name.c_str(), text.c_str(), cells.size());
        }
    }
}

bool cMiniGameWeights::ParseMove(const std::string& text, std::size_t cellCount, sMove& move)
{
    float values[2] = {0.0F, 0.0F};
    ScanFloats(text, values, 2);
    const float target = std::floor(values[0]);
    // Written as a negated range so that a NaN is refused too, and tested before the cast, because
    // converting a float outside the integer's range is undefined. With 5 cells, "3 -0.5" becomes
    // {2, -0.5}, while "6 1" is refused and move stays as it was.
    if (!(target >= 1.0F && target <= static_cast<float>(cellCount))) {
        return false;
    }
    move = {static_cast<std::size_t>(target) - 1, values[1]};
    return true;
}

int cMiniGameWeights::CellIndex(const cGameObject* object) const
{
    const auto found = std::find(cells.begin(), cells.end(), object);
    return found == cells.end() ? -1 : static_cast<int>(found - cells.begin());
}

cGameObject* cMiniGameWeights::HighlightOf(const cGameObject* weight) const
{
    const auto found = std::find(weights.begin(), weights.end(), weight);
    return found == weights.end() ? nullptr : weightHighlights[static_cast<std::size_t>(found - weights.begin())];
}

void cMiniGameWeights::MoveWeight(cGameObject* weight, cGameObject* destination, bool keepOldLoad)
{
    if (weight->Parent() == destination) {
        return;
    }
    const float mass = StringToFloat(weight->bag.GetProperty("weight"));
    // The old place is found through Parent(), so this has to run before SetParent. Swaps pass
    // keepOldLoad because the old cell's load then belongs to the other weight. A mass of 2 gives
    // its new cell a load of -2.
    if (const int from = CellIndex(weight->Parent()); from >= 0 && !keepOldLoad) {
        loads[static_cast<std::size_t>(from)] = 0.0F;
    }
    if (const int to = CellIndex(destination); to >= 0) {
        loads[static_cast<std::size_t>(to)] = -mass;
    }
    if (destination == container) {
        // The container has no load of its own, so it can be exchanged for a hole after the loads
        // are settled. With no free hole the weight goes into the container itself.
        const auto free = std::find_if(holes.begin(), holes.end(), [](cGameObject* hole) { return IsFreeHole(*hole); });
        if (free != holes.end()) {
            destination = *free;
        }
    }
    // The highlight travels with its weight, so an occupied hole has more than one child and
    // IsFreeHole rejects it. The identity matrix puts both exactly on the place.
    for (cGameObject* piece : {weight, HighlightOf(weight)}) {
        if (piece != nullptr) {
            piece->hierarchy->SetParent(destination, false);
            piece->transform.SetLocalMatrix(cMatrix::Identity());
        }
    }
}

void cMiniGameWeights::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    for (cGameObject* hole : holes) {
        hole->hierarchy->FindChild("highlight")->SetVisible(false);
    }
    pick->SetSortKey(156);
    pick->sortKey = 155;
    hoveredCell = nullptr;
    hoveredHole = nullptr;
    selected = nullptr;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        hl[i]->SetSortKey(160);
        hlGlow[i]->SetSortKey(160);
    }
    loads.assign(cells.size(), 0.0F);
    // Every weight off the board and out of the holes first, so that each goes to the hole of its number.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        weights[i]->SetVisible(true);
        weightHighlights[i]->SetVisible(false);
        weights[i]->hierarchy->SetParent(pick, false);
        weightHighlights[i]->hierarchy->SetParent(container, false);
    }
    // The weights now hang on pick; for one still in the container, MoveWeight would see it as
    // already there and return at once. The first weight fills the first hole, which makes the
    // second hole the first free one for the next weight.
    for (cGameObject* weight : weights) {
        MoveWeight(weight, container, false);
    }
    loads.assign(cells.size(), 0.0F);
    for (cGameObject* cell : cells) {
        // Makes "down" the current motion, stops it and parks it halfway, the pose of level 0.
        // From then on Update sets its time by hand.
        cell->motion->Play("down");
        cell->motion->StopIfCurrent("down");
        cell->motion->SetTimeIfCurrent("down", cell->motion->GetLength("down") / 2.0F);
    }
    ReadyForPicking(*this, *pick);
    if (clearZ != nullptr) {
        clearZ->SetSortKey(161);
        if (border != nullptr) {
            border->SetSortKey(161);
        }
    }
}

bool cMiniGameWeights::HandleInput()
{
    if (!won && !broken) {
        cellHovered = false;
        holeHovered = false;
    }
    return false;
}

void cMiniGameWeights::ShowHoveredCell(cGameObject* indicator)
{
    cellHovered = true;
    if (hoveredCell != nullptr) {
        hoveredCell->SetVisible(false);
    }
    hoveredCell = indicator;
    if (hoveredCell != nullptr) {
        hoveredCell->SetVisible(true);
    }
}

void cMiniGameWeights::OnCellHover(cGameObject* cell)
{
    if (selected != nullptr) {
        ShowHoveredCell(cell->hierarchy->FindChild("hl"));
    }
}

void cMiniGameWeights::OnWeightHover(cGameObject* weight)
{
    if (selected != nullptr && weight->Parent() != container) {
        ShowHoveredCell(weight->Parent()->hierarchy->FindChild("hl"));
    }
}

void cMiniGameWeights::OnHoleHover(cGameObject* hole)
{
    // The argument is either a hole or its highlight, as both share this handler. Two or more
    // children mean that the hole is occupied.
    if (selected == nullptr || hole->Children().size() >= 2) {
        return;
    }
    holeHovered = true;
    if (hole == hoveredHole) {
        return;
    }
    cGameObject* mark = hole->hierarchy->FindChild("highlight");
    if (mark == nullptr) {
        // The hole's own highlight: it is its own indicator.
        mark = hole;
    }
    if (mark != hoveredHole) {
        if (hoveredHole != nullptr) {
            hoveredHole->SetVisible(false);
        }
        hoveredHole = mark;
        mark->SetVisible(true);
    }
}

void cMiniGameWeights::Deselect(cGameObject& weight)
{
    weight.SetVisible(true);
    if (cGameObject* highlight = HighlightOf(&weight)) {
        highlight->SetVisible(false);
    }
    selected = nullptr;
}

void cMiniGameWeights::OnWeightClick(cGameObject* weight)
{
    cGameObject* chosen = selected;
    if (weight == chosen) {
        return;
    }
    // Deselect leaves the parent alone, so both places can still be read after it. Both cells are
    // cleared first, then each move writes the load of the arriving weight. With the chosen mass 2
    // on cell A and mass 1 on cell B, B gets -2 and then A gets -1.
    if (chosen != nullptr && weight->Parent() != chosen->Parent()) {
        Deselect(*chosen);
        cGameObject* chosenPlace = chosen->Parent();
        cGameObject* otherPlace = weight->Parent();
        for (cGameObject* place : {chosenPlace, otherPlace}) {
            if (const int cell = CellIndex(place); cell >= 0) {
                loads[static_cast<std::size_t>(cell)] = 0.0F;
            }
        }
        MoveWeight(chosen, otherPlace, true);
        MoveWeight(weight, chosenPlace, true);
        PlaySound("put", false, true);
        return;
    }
    PlaySound("take", false, true);
    selected = weight;
    weight->SetVisible(false);
    if (cGameObject* highlight = HighlightOf(weight)) {
        highlight->SetVisible(true);
    }
}

// The occupant goes first, straight to the chosen weight's place, which must be read before that
// weight moves. With the chosen mass 2 on cell A and an occupant of mass 1 on cell B, the first
// move sets B to 0 and A to -1; the second sets B to -2 and leaves A alone. A click on the chosen
// weight's own place changes nothing, and it stays selected.
void cMiniGameWeights::PutSelectedOn(cGameObject* place, cGameObject* occupant, bool occupantKeepsLoad)
{
    cGameObject* chosen = selected;
    if (occupant == chosen) {
        return;
    }
    const bool occupantMoved = occupant != nullptr;
    if (occupantMoved) {
        MoveWeight(occupant, chosen->Parent(), occupantKeepsLoad);
    }
    PlaySound("put", false, true);
    // The chosen weight's old cell now carries the occupant: its load stays.
    MoveWeight(chosen, place, occupantMoved);
    Deselect(*chosen);
}

namespace {

cGameObject* WeightOn(const cGameObject& place, const std::vector<cGameObject*>& weights)
{
    // A weight's highlight is a child of the place as well, so only a child found in weights
    // counts.
    for (cGameObject* child : place.Children()) {
        if (std::find(weights.begin(), weights.end(), child) != weights.end()) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void cMiniGameWeights::OnCellClick(cGameObject* cell)
{
    if (selected == nullptr) {
        return;
    }
    cellHovered = true;
    PutSelectedOn(cell, WeightOn(*cell, weights), false);
}

void cMiniGameWeights::OnHoleClick(cGameObject* hole)
{
    if (selected == nullptr) {
        return;
    }
    holeHovered = true;
    PutSelectedOn(hole, WeightOn(*hole, weights), true);
}

void cMiniGameWeights::OnHoleHighlightClick(cGameObject* highlight)
{
    OnHoleClick(highlight->Parent());
}

std::vector<float> cMiniGameWeights::Levels(const std::vector<float>& cellLoads,
                                            const std::vector<std::vector<sMove>>& cellMoves)
{
    // The loop tests the load, not the level, so a push is not passed on from cell to cell, and
    // its amount does not depend on the mass. Loads {-2, 0} with the moves {0, 1} and {1, -1} on
    // the first cell give the levels {-1, -1}, which Solved accepts.
    std::vector<float> level = cellLoads;
    for (std::size_t cell = 0; cell < cellLoads.size() && cell < cellMoves.size(); ++cell) {
        if (cellLoads[cell] == 0.0F) {
            continue;
        }
        for (const sMove& move : cellMoves[cell]) {
            if (move.target < level.size()) {
                level[move.target] += move.amount;
            }
        }
    }
    return level;
}

bool cMiniGameWeights::Solved(const std::vector<float>& levels)
{
    return std::all_of(levels.begin(), levels.end(),
                       [](float level) { return std::fabs(level - kWinLevel) <= kLevelTolerance; });
}

void cMiniGameWeights::Update(float dt)
{
    cMiniGame::Update(dt);
    if (broken) {
        return;
    }
    if (hoveredCell != nullptr && !cellHovered) {
        hoveredCell->SetVisible(false);
        hoveredCell = nullptr;
    }
    if (hoveredHole != nullptr && !holeHovered) {
        hoveredHole->SetVisible(false);
        hoveredHole = nullptr;
    }
    const std::vector<float> level = Levels(loads, moves);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cObjectMotion& sink = *cells[i]->motion;
        // Level 0 gives f = 0.5 and half the motion's length. Level -1 gives f = 6 / 14, so a
        // length of 2 has its target at about 1.14; -7 or lower gives the end. Each call shifts
        // the time by at most dt, so the cells glide instead of jumping.
        const float f = std::clamp((level[i] + kLevelRange) / (2.0F * kLevelRange), 0.0F, 1.0F);
        const float target = (1.0F - f) * sink.GetLength("down");
        const float now = sink.GetTimeIfCurrent("down");
        sink.SetTimeIfCurrent("down", now + std::clamp(target - now, -dt, dt));
    }
    // Judged by the computed levels, not by the motions, so the win can come while cells are still
    // gliding. They go on to their targets afterwards, since won does not stop the loop above.
    if (!won && !closed && Solved(level)) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}
