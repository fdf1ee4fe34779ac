#pragma once
// Box: three faces of a cube, 4 x 4 tiles each, with two pads of each colour. Holding the button on a pad chooses
// its colour and every plain tile passed over takes it; a colour is connected when a chain of its tiles joins its
// pads, across the cube's edges too. Won when every colour is connected; the border's reset clears the paint.

#include "game/minigames/mini_game.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class cPickScene3D;

class cMiniGameBox : public cMiniGame
{
public:
    struct sCell
    {
        int face = 0;
        int row = 0;
        int column = 0;
        bool operator==(const sCell&) const = default;
    };
    template <class T>
    using tGrid = std::array<std::array<std::array<T, 4>, 4>, 3>;
    using tLook = std::pair<float, float>;

    explicit cMiniGameBox(cGameObject* parent);

    bool HandleInput() override;
    void Start() override;
    void OnPadHover(cGameObject* pad);
    void OnTileHover(cGameObject* tile);
    void Reset(cGameObject* sender);
    void CheckPaths();
    // A chain of cells painted in the colour from one cell to the other.
    bool FindPath(sCell from, sCell to, const std::string& colour);
    // The colours that have two pads or more; one with a single pad is logged and left out.
    static std::map<std::string, std::vector<sCell>>
    ColoursToJoin(const std::map<std::string, std::vector<sCell>>& allPads);
    // The cell a step off a face leads to on the cube, or none.
    static std::optional<sCell> Cross(sCell cell);

    cPickScene3D* pick = nullptr;
    tGrid<cGameObject*> tiles{};
    tGrid<std::string> paint;
    // The look each tile was last given, as its texture offset.
    tGrid<tLook> looks{};
    std::map<cGameObject*, sCell> cellOf;
    // Only colours with at least two pads; the first two in tile order take part.
    std::map<std::string, std::vector<sCell>> pads;
    std::map<std::string, tLook> colourLooks;
    std::map<std::string, bool> successHeard;
    cGameObject* chosenPad = nullptr;
    std::string chosenColour;

protected:
    void Build() override;

private:
    void SetLook(sCell cell, tLook look);
    void LookChosen();
};
