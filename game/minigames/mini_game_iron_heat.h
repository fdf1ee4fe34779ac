#pragma once
// Iron heat: a charcoal iron to be made hot. The hook is unlatched and the door opened, the lid opened and the
// charcoal put in (the lid then closes and stays shut), paper put behind the door and lit with the match. The
// order is kept by a table of rules over five flags; while the clip of the last step plays, clicks wait.

#include "engine/foundation/math/matrix.h"
#include "game/minigames/mini_game.h"

#include <string>

class cItemTray;
class cPickScene3D;

class cMiniGameIronHeat : public cMiniGame
{
public:
    struct sFlags
    {
        bool hookOpen = false;
        bool doorOpen = false;
        bool lidOpen = false;
        bool charcoalIn = false;
        bool paperIn = false;
        bool operator==(const sFlags&) const = default;
    };
    // What a click on a hot spot does: the sound, a clip played first ("fire") and the clip waited for ("" for
    // none), the flags afterwards, whether the held item is used up, whether the lid zone is enabled, disabled or
    // left (1, 0, -1), and whether the lid is locked.
    struct sOutcome
    {
        std::string sound;
        std::string first;
        std::string clip;
        sFlags flags;
        bool itemUsed = false;
        int lidZone = -1;
        bool lockLid = false;
        bool matched = false;
    };
    enum eSpot
    {
        kOther,
        kHookZone,
        kDoor,
        kLid,
        kLidZone,
        kChamberZone,
    };

    explicit cMiniGameIronHeat(cGameObject* parent);

    void OnInputPre() override;
    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void Close() override;
    void OnPick(cGameObject* picked);
    void OnLeftClick(cGameObject* sender);
    void OnRightClick(cGameObject* sender);
    void OnHotspotHover(cGameObject* spot);

    // The first rule that matches the click, or an outcome that changes nothing.
    static sOutcome Rule(eSpot spot, const sFlags& flags, const std::string& held);

    cItemTray* tray = nullptr;
    cPickScene3D* pick = nullptr;
    cGameObject* ironBack = nullptr;
    cGameObject* iron = nullptr;
    cGameObject* door = nullptr;
    cGameObject* hook = nullptr;
    cGameObject* hookZone = nullptr;
    cGameObject* lid = nullptr;
    cGameObject* chamberZone = nullptr;
    cGameObject* lidZone = nullptr;
    cMatrix savedIron;
    cGameObject* leftButton = nullptr;
    cGameObject* rightButton = nullptr;
    bool leftHovered = false;
    bool rightHovered = false;
    std::string pending;
    sFlags flags;
    bool nothingHovered = true;

protected:
    void Build() override;

private:
    eSpot SpotOf(const cGameObject* picked) const;
    bool Playing(const std::string& clip) const;
    void PlayOnGame(const std::string& clip);
};
