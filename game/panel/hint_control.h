#pragma once
// The hint control of the game panel: the charge of the saved game, which fills in 30 s (1 s in cheat mode) and
// is spent by a hint; the two hint buttons that follow it; and the hint objects: the effect on the target and on
// the needed strip item, the indicators on the exits, and the arrow at the edge of the play area.

#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/vector.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"

#include <string>
#include <vector>

class cGameObject;
class cGamePanel;

class cHintControl
{
public:
    static constexpr float kChargeSeconds = 30.0F;
    static constexpr float kCheatChargeSeconds = 1.0F;
    enum eMode
    {
        kNothing = 0,
        kSearchTarget = 1,
        kTarget = 2,
        kExits = 3,
    };

    explicit cHintControl(cGamePanel* owner) : m_owner(owner) {}
    // Finds the buttons and the hint objects in the panel's scene and binds the buttons.
    void Build();
    // Sets the strip's panel-used flag while the mouse ray hits a hint button.
    void TestHover();
    void Update(float dt);
    // The on_click handler of both buttons: asks the current location's hint finder, and a hint it spends
    // empties the charge.
    void OnHintButton(cGameObject* sender);
    // The effect on a target inside the play area, and on the needed item's strip entries; the arrow toward a
    // target outside it.
    void ShowHint(const cVector3d& position, int mode, const std::string& item);
    // An indicator on each exit, as many as there are; the arrow toward the first exit outside the play area.
    void ShowExitHints(const std::vector<cVector3d>& positions);
    void HideHint();
    // The mouse ray hits the box of a shown hint button.
    bool IsCursorOverHintButtons();

    int Mode() const { return m_mode; }
    bool IsFull() const { return m_full; }
    cGameObject* Button(int index) const { return m_buttons[index]; }

    // The allowed flag: a running mini-game clears it, and a location shown sets it. While the charge is full
    // the buttons are enabled exactly when it is set.
    bool enabled = true;

private:
    bool InPlayArea(const cVector3d& position) const;
    void ShowArrow(const cVector3d& position);
    void HideExits();
    // Hides the shown objects whose clips have ended, in order, up to the first still playing; true when
    // every one is hidden.
    static bool HideFinished(const std::vector<cGameObject*>& objects);

    cGamePanel* m_owner;
    bool m_full = false;
    cGameObject* m_effect = nullptr;
    cGameObject* m_itemEffect = nullptr;
    std::vector<cGameObject*> m_exits;
    cResourcePtr<cSoundResource> m_hintSound;
    cResourcePtr<cSoundResource> m_fullSound;
    cAxisAlignedBox m_playArea;
    cGameObject* m_arrow = nullptr;
    cGameObject* m_buttons[2] = {nullptr, nullptr};
    cGameObject* m_buttonAnimations[2] = {nullptr, nullptr};
    int m_mode = kNothing;
};
