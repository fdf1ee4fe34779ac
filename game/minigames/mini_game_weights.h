#pragma once
// Weights: a board of cells that sink under the weight they carry and under the weights on the cells linked to
// them by their "move" properties. The player picks a weight up and puts it on a cell or into a free hole, or
// swaps it with another; won when every cell stands at the level -1.

#include "game/minigames/mini_game.h"

#include <string>
#include <vector>

class cPickScene3D;

class cMiniGameWeights : public cMiniGame
{
public:
    // While a cell carries a weight, the cell at `target` (a list position) gets `amount` added to its level.
    struct sMove
    {
        std::size_t target = 0;
        float amount = 0.0F;
    };

    explicit cMiniGameWeights(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;

    void OnWeightClick(cGameObject* weight);
    void OnWeightHover(cGameObject* weight);
    void OnCellClick(cGameObject* cell);
    void OnCellHover(cGameObject* cell);
    void OnHoleClick(cGameObject* hole);
    void OnHoleHighlightClick(cGameObject* highlight);
    void OnHoleHover(cGameObject* hole);
    // Puts the weight (and its highlight) on the destination; the weights container means the first free hole.
    // Without keepOldLoad, a cell the weight leaves carries nothing afterwards.
    void MoveWeight(cGameObject* weight, cGameObject* destination, bool keepOldLoad);

    // "%f %f": a cell number, 1 to the count, and an amount; false for a number outside.
    static bool ParseMove(const std::string& text, std::size_t cellCount, sMove& move);
    // Each cell's level: its load plus the amounts of the moves of every loaded cell.
    static std::vector<float> Levels(const std::vector<float>& loads, const std::vector<std::vector<sMove>>& moves);
    // Every level at -1, within rounding: sums of decimal masses and amounts are seldom exact in floats.
    static bool Solved(const std::vector<float>& levels);

    cPickScene3D* pick = nullptr;
    std::vector<cGameObject*> cells;
    cGameObject* container = nullptr;
    std::vector<cGameObject*> weights;
    std::vector<cGameObject*> weightHighlights;
    std::vector<cGameObject*> holes;
    // By cell position.
    std::vector<cGameObject*> hl;
    std::vector<cGameObject*> hlGlow;
    std::vector<std::vector<sMove>> moves;
    std::vector<float> loads;
    cGameObject* clearZ = nullptr;
    cGameObject* selected = nullptr;
    cGameObject* hoveredCell = nullptr;
    cGameObject* hoveredHole = nullptr;
    bool cellHovered = false;
    bool holeHovered = false;

protected:
    void Build() override;

private:
    int CellIndex(const cGameObject* object) const;
    cGameObject* HighlightOf(const cGameObject* weight) const;
    void ReadMoves(cGameObject& cell);
    void Deselect(cGameObject& weight);
    void PutSelectedOn(cGameObject* place, cGameObject* occupant, bool occupantKeepsLoad);
    void ShowHoveredCell(cGameObject* indicator);
};
