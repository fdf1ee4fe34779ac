#pragma once
// Doubles: a figure and his double, seen in four views turned by two arrows. In each view some of the eleven
// differences can be circled; two counters show how many are left on each figure. Won when all are circled.

#include "game/minigames/mini_game.h"

#include <map>
#include <string>
#include <vector>

class cPickScene3D;

class cMiniGameDoubles : public cMiniGame
{
public:
    explicit cMiniGameDoubles(cGameObject* parent);

    bool HandleInput() override;
    void Update(float dt) override;
    void Start() override;
    void OnLeft(cGameObject* sender);
    void OnRight(cGameObject* sender);
    void OnPick(cGameObject* picked);
    // The current view's differences visible and every other one hidden; all hidden when show is false.
    void ShowDifferences(bool show);

    cPickScene3D* pick = nullptr;
    cGameObject* arrows[2] = {nullptr, nullptr};
    bool arrowHover[2] = {false, false};
    cGameObject* background = nullptr;
    cGameObject* dummy = nullptr;
    cGameObject* tavoNumber = nullptr;
    cGameObject* twinNumber = nullptr;
    std::map<std::string, std::vector<cGameObject*>> views;
    std::map<std::string, int> counts;
    int viewIndex = 3;
    std::string currentView;
    std::string rotationClip;
    bool rotating = false;

protected:
    void Build() override;

private:
    void ShowCounts();
    void StartTurn(bool forward);
};
