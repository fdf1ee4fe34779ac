#pragma once
// Fish: a fishing game seen from above. The player aims the rod, holds the button to charge a throw and lets go to
// cast; a fish whose head the float drifts over far enough from the rod bites, and holding the button reels it in.
// Each catch lights a token; a catch for every token wins.

#include "engine/foundation/math/vector.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/scene_resource.h"
#include "game/minigames/mini_game.h"

#include <vector>

class cGameVbObject;
class cMiniGameFish;

// A swimming fish, built from one of the game's templates; it turns towards its goal at 1 radian a second.
class cFishObject : public cGeometryObject
{
public:
    explicit cFishObject(cMiniGameFish* game);

    void Update(float dt) override;
    const cAxisAlignedBox& GetHeadBounds();
    bool IsOutsideField();
    void SwimAway();

    cMiniGameFish* owner;
    cGameObject* head = nullptr;
    cVector3d target;
    float speed = 60.0F;
};

class cMiniGameFish : public cMiniGame
{
public:
    static constexpr std::size_t kMaxFish = 18;

    // 0 ready, 1 charging, 2 flying, 3 floating back, 4 a fish hooked.
    enum eLine
    {
        kReady = 0,
        kCharging = 1,
        kFlying = 2,
        kFloating = 3,
        kHooked = 4,
    };

    explicit cMiniGameFish(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;

    cVector3d RandomFishPoint();
    // False when the chosen template is not in the scene; the fish then stays empty and is not let in.
    bool BuildFishFromTemplate(cFishObject& fish);
    void ResetPowerBar();
    void OnFishRetarget(cFishObject& fish);
    cVector3d GetEscapePoint() const;
    void ShowCatches(int count);

    cResourcePtr<cSceneResource> scene;
    std::vector<cGameObject*> templates;
    std::vector<cGameObject*> tokens;
    std::vector<cGameObject*> levels;
    std::vector<cGameObject*> powerBar;
    std::vector<cFishObject*> fish;
    cGameObject* hookTarget = nullptr;
    cGameObject* ropeStart = nullptr;
    cGameObject* floatObject = nullptr;
    cGameObject* field = nullptr;
    cGameObject* rod = nullptr;
    cGameVbObject* line = nullptr;
    int catches = 0;
    int lineState = kReady;
    cFishObject* hooked = nullptr;
    float charge = 0.0F;
    float flightTime = 0.0F;
    float cooldown = 0.0F;
    bool missingTemplateLogged = false;

protected:
    void Build() override;

private:
    void Aim(const cVector3d& towards);
    void Spawn();
    void Fly(float dt);
    void Float(float dt);
    void Reel(float dt);
    void DrawLine();
};
