#pragma once
// Lamps: sixteen points lie on three crossing lines, each line moved as a whole by a clip of its own, carrying
// the chips that stand on its points. A press on a chip and a drag slides its line; on release the line glides to
// the nearest of its rests (clip times 0, 0.5 and 1). At a crossing the drag's direction chooses the line. Won
// when the red, blue and green chips each stand inside their lamp.

#include "engine/foundation/math/vector.h"
#include "game/minigames/mini_game.h"

#include <array>
#include <string>
#include <vector>

// The glide of a released line, one frame: towards 0, 0.5 or 1 at 1.5 clip units a second, from the quarter
// band the clip time lies in.
float GlideStep(float t, float dt);

class cMiniGameLamps : public cMiniGame
{
public:
    enum eState
    {
        STATE_IDLE = 0,
        STATE_PRESSED = 1,
        STATE_DRAGGING = 2,
        STATE_GLIDING = 3,
    };

    explicit cMiniGameLamps(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    // Every chip standing on one of the line's points becomes that point's child, so the line carries it.
    void AttachChipsToLine(std::size_t line);
    // The first point of the line (in the line's order) lying within the chip, or null.
    cGameObject* FindPointUnder(cGameObject& chip, std::size_t line);
    // Shows each lamp while its chip lies inside it; true when every lamp is lit.
    static bool UpdateLights(const std::vector<cGameObject*>& lamps, const std::vector<cGameObject*>& chips);

    std::vector<cGameObject*> plainChips;
    std::vector<cGameObject*> redChips, redLamps;
    std::vector<cGameObject*> blueChips, blueLamps;
    std::vector<cGameObject*> greenChips, greenLamps;
    std::vector<cGameObject*> points;
    std::array<std::vector<cGameObject*>, 3> lines;
    int state = STATE_IDLE;
    cGameObject* pressedChip = nullptr;
    cVector3d dragAnchor;
    // "line1", "line2", "line3" or empty.
    std::string lineName;

protected:
    void Build() override;

private:
    void AttachChips(const std::vector<cGameObject*>& chips, std::size_t line);
    void Press();
    void ChooseLine();
    void Drag();
};
