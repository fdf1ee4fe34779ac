/*
 * Runs a path-painting puzzle on three joined 4 x 4 faces. Build sorts the tiles into pads and
 * plain tiles and gives each kind its own hover handler; Start and Reset bring back the bare
 * board. Hovering with the button down chooses a pad's colour or writes it into paint, the grid
 * that FindPath searches, while looks only records what is drawn. CheckPaths runs when another pad
 * is chosen or the button is released, and it sets the pads' looks and decides the win.
 */
#include "game/minigames/mini_game_box.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/pick_ready.h"
#include "game/minigames/pick_scene.h"

namespace {

constexpr cMiniGameBox::tLook kPlain{0.0F, 0.0F};
constexpr cMiniGameBox::tLook kConnected{0.0F, 0.5F};
constexpr cMiniGameBox::tLook kChosen{0.5F, 0.0F};

// The indices are not checked, so a cell from a step over an edge has to go through Cross first.
template <class T>
T& At(cMiniGameBox::tGrid<T>& grid, cMiniGameBox::sCell cell)
{
    return grid[static_cast<std::size_t>(cell.face)][static_cast<std::size_t>(cell.row)]
               [static_cast<std::size_t>(cell.column)];
}

bool OnFace(const cMiniGameBox::sCell& cell)
{
    return cell.row >= 0 && cell.row <= 3 && cell.column >= 0 && cell.column <= 3;
}

} // namespace

cMiniGameBox::cMiniGameBox(cGameObject* parent) : cMiniGame("l07_mg_box", parent) {}

void cMiniGameBox::Build()
{
    pick = new cPickScene3D("controller", keyword + "_game", this);
    pick->sendClickToObject = true;
    cGameObject* parentMain = Require("parent_main", pick);
    if (parentMain == nullptr) {
        return;
    }
    std::map<std::string, std::vector<sCell>> allPads;
    for (int face = 0; face < 3; ++face) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const std::string tileName = "plane_" + std::to_string(face + 1) + "_" + std::to_string(row + 1) + "_" +
                                             std::to_string(column + 1);
                cGameObject* tile = Require(tileName, parentMain);
                if (tile == nullptr) {
                    return;
                }
                const sCell cell{face, row, column};
                // Pads get no tile handler, so painting can't overwrite them and both ends of a
                // path keep their colour.
                if (tile->bag.GetProperty("start") == "true") {
                    tile->SetEvent("mouse_over",
                                   cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBox::OnPadHover)));
                    allPads[tile->bag.GetProperty("color_p")].push_back(cell);
                } else {
                    tile->SetEvent("mouse_over",
                                   cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBox::OnTileHover)));
                }
                At(tiles, cell) = tile;
                cellOf[tile] = cell;
            }
        }
    }
    pads = ColoursToJoin(allPads);
    // With no colour to join, CheckPaths would find 0 of 0 connected and take that for a win.
    if (!RequireCount("colours with two pads", pads.size(), 1)) {
        return;
    }
    colourLooks = {{"yellow", {0.25F, 0.0F}},
                   {"orange", {0.5F, 0.0F}},
                   {"green", {0.0F, 0.5F}},
                   {"red", {0.5F, 0.5F}},
                   {"blue", {0.25F, 0.5F}}};
    cameraObject->GetCamera().EnableDepth(false);
    SetChildEvent("border/reset", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGameBox::Reset)));
    AddSound("choose", "wire_rotate");
    AddSound("color", "take_cloth1");
    AddSound("success", "success2");
    closeOnOutsideClick = false;
}

std::map<std::string, std::vector<cMiniGameBox::sCell>>
cMiniGameBox::ColoursToJoin(const std::map<std::string, std::vector<sCell>>& allPads)
{
    std::map<std::string, std::vector<sCell>> joined;
    for (const auto& [colour, list] : allPads) {
        if (list.size() < 2) {
            // Nothing to join: the colour is left out of the search and of the win.
            LOG_ERROR("The box's colour '%s' has %zu pad; it needs two and is left out\n", colour.c_str(), list.size());
            continue;
        }
        joined[colour] = list;
    }
    return joined;
}

void cMiniGameBox::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    ReadyForPicking(*this, *pick);
    Reset(nullptr);
    successHeard.clear();
}

void cMiniGameBox::SetLook(sCell cell, tLook look)
{
    At(looks, cell) = look;
    if (cObjectController* drawing = At(tiles, cell)->controller) {
        drawing->SetTextureOffset(look.first, look.second);
    }
}

void cMiniGameBox::Reset(cGameObject* /*sender*/)
{
    if (broken) {
        return;
    }
    // All paint is cleared first, then the pads' own colours are written back, since FindPath
    // needs its start and target cells painted too. A colour's third or later pad is painted as
    // well and can serve as a link in the chain.
    for (const auto& [tile, cell] : cellOf) {
        At(paint, cell).clear();
        SetLook(cell, kPlain);
    }
    for (const auto& [colour, list] : pads) {
        for (const sCell& cell : list) {
            At(paint, cell) = colour;
        }
    }
    // With no pad chosen, OnTileHover paints nothing until the player goes over a pad again with
    // the button down.
    chosenPad = nullptr;
}

void cMiniGameBox::LookChosen()
{
    // A colour left out for having one pad can still be chosen, but it has no entry here. Entries
    // that exist hold at least two cells, so both indices below are valid.
    auto found = pads.find(chosenColour);
    if (found == pads.end()) {
        return;
    }
    SetLook(found->second[0], kChosen);
    SetLook(found->second[1], kChosen);
}

void cMiniGameBox::OnPadHover(cGameObject* pad)
{
    if (won || !cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT) || pad == chosenPad) {
        return;
    }
    PlaySound("choose", false, true);
    // CheckPaths gives every joined pad a plain or connected look, which wipes the chosen look off
    // the former pair. It has to run before LookChosen, or the new highlight would be lost.
    CheckPaths();
    chosenPad = pad;
    chosenColour = pad->bag.GetProperty("color_p");
    LookChosen();
}

void cMiniGameBox::OnTileHover(cGameObject* tile)
{
    if (won || !cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT) || chosenPad == nullptr) {
        return;
    }
    PlaySound("color", false, true);
    const sCell cell = cellOf[tile];
    // The new colour replaces the old one, so crossing another colour's path cuts it. The cut
    // shows on that colour's pads at the next CheckPaths.
    At(paint, cell) = chosenColour;
    auto look = colourLooks.find(chosenColour);
    SetLook(cell, look != colourLooks.end() ? look->second : kPlain);
}

bool cMiniGameBox::HandleInput()
{
    if (!won && !broken && cInputManager::Instance().Mouse().WasReleased(MOUSE_LEFT) && chosenPad != nullptr) {
        // The same order as in OnPadHover: the check resets the pads' looks, then the current
        // colour is highlighted again.
        CheckPaths();
        LookChosen();
    }
    return false;
}

void cMiniGameBox::CheckPaths()
{
    std::size_t connected = 0;
    for (const auto& [colour, list] : pads) {
        const bool found = FindPath(list[0], list[1], colour);
        tLook look = kPlain;
        if (found) {
            ++connected;
            // The sound plays once per connection. Breaking the path clears the flag, so joining
            // the pads again is heard again.
            if (!successHeard[colour]) {
                successHeard[colour] = true;
                PlaySound("success", false, true);
            }
            look = kConnected;
        } else {
            successHeard[colour] = false;
        }
        SetLook(list[0], look);
        SetLook(list[1], look);
    }
    if (connected == pads.size()) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
    }
}

// Expects a cell at most one step off its face and returns the neighbour across the edge,
// unchanged if the cell is still on its face. Stepping off column 0 of face 1 turns the direction:
// {1, 1, -1} becomes {0, 3, 2}, and the step back, {0, 4, 2}, becomes {1, 1, 0}. Face 2 joins face
// 0 by columns and face 1 by rows without a turn. The other edges lead nowhere.
std::optional<cMiniGameBox::sCell> cMiniGameBox::Cross(sCell cell)
{
    if (cell.column < 0) {
        if (cell.face == 0) {
            return std::nullopt;
        }
        if (cell.face == 1) {
            cell = {0, cell.column + 4, 3 - cell.row};
        } else {
            cell = {0, cell.row, cell.column + 4};
        }
    }
    if (cell.column > 3) {
        if (cell.face != 0) {
            return std::nullopt;
        }
        cell = {2, cell.row, cell.column - 4};
    }
    if (cell.row < 0) {
        if (cell.face != 1) {
            return std::nullopt;
        }
        cell = {2, cell.row + 4, cell.column};
    }
    if (cell.row > 3) {
        if (cell.face == 1) {
            return std::nullopt;
        }
        // Face 0's top edge meets face 1's first column, the way back of face 1's step off that column.
        cell = cell.face == 0 ? sCell{1, 3 - cell.column, cell.row - 4} : sCell{1, cell.row - 4, cell.column};
    }
    // Catches cells that were more than one face away, such as {2, 0, -6}, which becomes {0, 0,
    // -2}.
    if (!OnFace(cell)) {
        return std::nullopt;
    }
    return cell;
}

bool cMiniGameBox::FindPath(sCell from, sCell to, const std::string& colour)
{
    tGrid<bool> visited{};
    // Depth first with a stack of its own: whether the target is reached does not depend on the order.
    std::vector<sCell> pending{from};
    while (!pending.empty()) {
        // Neighbours are pushed as raw steps and resolved only here, so visited is marked for the
        // real cell whichever face it was reached from. A cell may be pending several times;
        // visited drops the repeats and ends the search on loops.
        const std::optional<sCell> cell = Cross(pending.back());
        pending.pop_back();
        if (!cell || At(visited, *cell)) {
            continue;
        }
        At(visited, *cell) = true;
        if (At(paint, *cell) != colour) {
            continue;
        }
        if (*cell == to) {
            return true;
        }
        const sCell c = *cell;
        for (const sCell next : {sCell{c.face, c.row, c.column + 1}, sCell{c.face, c.row, c.column - 1},
                                 sCell{c.face, c.row + 1, c.column}, sCell{c.face, c.row - 1, c.column}}) {
            pending.push_back(next);
        }
    }
    return false;
}
