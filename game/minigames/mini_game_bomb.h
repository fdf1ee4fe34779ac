#pragma once
// Bomb: a toy with a bomb inside, turned between three views. The thread is cut, the patch sewn on, the key put
// into the keyhole and turned, and the coloured wire groups revealed and cut; won when the red, green and blue
// counters are all 0.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/shader_resource.h"
#include "game/minigames/mini_game.h"

#include <map>
#include <string>

class cItemTray;
class cPickScene3D;

class cMiniGameBomb : public cMiniGame
{
public:
    enum eKind
    {
        kNone = 0,
        kThread = 1,
        kMainWire = 2,
        kRedWire = 3,
        kGreenWire = 4,
        kBlueWire = 5,
        kPatch = 6,
        kLock = 7,
    };

    explicit cMiniGameBomb(cGameObject* parent);

    // Records the held item and hovers the arrows; the tray and the pick scene get the input after it.
    bool HandleInput() override;
    void Start() override;
    void OnPick(cGameObject* picked);
    void OnLeft(cGameObject* sender);
    void OnRight(cGameObject* sender);

    // Held so that they stay loaded while the game lives.
    cResourcePtr<cShaderResource> bump;
    cResourcePtr<cTextureResource> normalMap;
    cItemTray* tray = nullptr;
    cPickScene3D* pick = nullptr;
    cGameObject* toy = nullptr;
    cGameObject* arrows[2] = {nullptr, nullptr};
    bool arrowHover[2] = {false, false};
    cGameObject* counterRed = nullptr;
    cGameObject* counterBlue = nullptr;
    cGameObject* counterGreen = nullptr;
    cGameObject* keyhole = nullptr;
    std::map<cGameObject*, int> kinds;
    // Wire groups (the parents of wire pieces) once revealed; kept across runs.
    std::map<cGameObject*, bool> shownGroups;
    int red = 4;
    int blue = 6;
    int green = 4;
    bool patchApplied = false;
    bool keyInserted = false;
    bool mainWireArmed = false;
    cGameObject* heldAtFrameStart = nullptr;
    int view = 0;
    std::string currentRotation;

protected:
    void Build() override;

private:
    void Rotate(const char* const clips[3], int nextView[3]);
    void PlayOnGame(const std::string& clip);
    void ShowCounters();
    void CutWire(cGameObject* picked, int kind);
};
