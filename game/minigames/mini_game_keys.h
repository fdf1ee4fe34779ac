#pragma once
// Keys: two versions of one picture side by side. The player's cursor is a pair of game cursors, one held inside
// the changed picture and its twin at the same spot of the initial one. Clicked items fade away with the found
// effect shown in both pictures; clicked keys fly to their places, and the game is won once every key is placed.

#include "engine/foundation/math/matrix.h"
#include "game/minigames/mini_game.h"

#include <vector>

class cMiniGameKeys : public cMiniGame
{
public:
    static constexpr float kFadeTime = 0.8F;
    static constexpr float kFlightSpeed = 500.0F;
    static constexpr float kCursorDepth = -1700.0F;

    struct sFade
    {
        cGameObject* object = nullptr;
        float timeLeft = 0.0F;
    };
    struct sMove
    {
        cGameObject* object = nullptr;
        cVector3d target;
    };

    explicit cMiniGameKeys(cGameObject* parent);

    void OnInputPre() override;
    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void Close() override;

    void OnItemClick(cGameObject* item);
    void OnKeyClick(cGameObject* key);
    // One step of a list entry; true when the entry is done and leaves its list.
    static bool FadeStep(sFade& fade, float dt);
    static bool MoveStep(sMove& move, float dt);

    int keyCount = 0;
    int itemCount = 0;
    int keysPlaced = 0;
    int itemsFound = 0;
    // The window's input handler ran in this frame's input pass: no other window holds the input.
    bool hadInput = false;
    cGameObject* twinCursor = nullptr;
    cGameObject* cursor = nullptr;
    cGameObject* initialPicture = nullptr;
    cGameObject* changedPicture = nullptr;
    cGameObject* frame = nullptr;
    cGameObject* counter = nullptr;
    // The items, then the keys, each with its matrix as the scene built it.
    std::vector<cGameObject*> pickables;
    std::vector<cMatrix> startMatrices;
    // Per key, in key order, the place it flies to.
    std::vector<cGameObject*> keyPlaces;
    std::vector<sFade> fades;
    std::vector<sMove> moves;
    // The world ray through the held cursor point, as the last input pass left it.
    sRay cursorRay;

protected:
    void Build() override;

private:
    void WinWhenAllKeysPlaced();
    void ShowItemsLeft();
};
