#pragma once
// Sun rabbit: a small animated scene is drawn every frame into a texture shown on picture pieces, each piece its
// own part of it. The pieces start shuffled over their points; a click selects one, a click on another swaps the
// two in half a second. Won when every piece stands on its own point.

#include "engine/foundation/math/vector.h"
#include "game/minigames/mini_game.h"

#include <array>
#include <memory>
#include <vector>

class cStencilBuffer;
class cTexture;
class cWindow;

// The shuffled arrangement: entry i is the point piece i starts on. Disabled pieces keep their own point; every
// enabled piece but the last enabled one leaves its own. Draws from the program's random sequence.
std::vector<std::size_t> ShuffledArrangement(const std::vector<bool>& enabled);

class cMiniGameSunRabbit : public cMiniGame
{
public:
    static constexpr float kSlideTime = 0.5F;

    struct sSlide
    {
        cGameObject* piece = nullptr;
        cVector3d from;
        cVector3d to;
        // At or below 0 while the slide does not run.
        float timeLeft = -1.0F;
    };

    explicit cMiniGameSunRabbit(cGameObject* parent);
    ~cMiniGameSunRabbit() override;

    bool HandleInput() override;
    void Update(float dt) override;
    void Draw() override;
    void Start() override;
    void PlacePiece(std::size_t piece, std::size_t point);
    void SwapPieces(std::size_t selectedPiece, std::size_t clickedPoint, std::size_t clickedPiece,
                    std::size_t selectedPoint);
    bool Sliding() const;

    std::vector<cGameObject*> pieces;
    std::vector<cGameObject*> points;
    // By point: the piece standing on it, or null.
    std::vector<cGameObject*> arrangement;
    std::array<sSlide, 2> slides;
    cGameObject* selected = nullptr;
    std::unique_ptr<cWindow> picture;
    std::unique_ptr<cTexture> texture;

protected:
    void Build() override;

private:
    std::unique_ptr<cStencilBuffer> m_stencil;
};
