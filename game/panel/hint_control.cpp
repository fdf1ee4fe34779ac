/*
 * Fills the hint charge stored in the player's profile and shows hints on the panel. Build finds
 * the scene objects and must run first; after that Update advances the charge, drives both buttons
 * from it and hides effects whose clips have ended. A button press goes through OnHintButton to
 * the location's hint finder, which calls back into ShowHint or ShowExitHints and tells by its
 * result whether the charge is spent. m_mode records which group of objects Update has to watch
 * until it finishes.
 */
#include "game/panel/hint_control.h"

#include "engine/foundation/core/log.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/hint_finder.h"
#include "game/panel/inventory_item.h"
#include "game/panel/logic_services.h"
#include "game/panel/window_clips.h"
#include "game/profile/game_profile.h"
#include "game/profile/profile.h"

#include <algorithm>
#include <cmath>

namespace {

// The order sets the index shared by m_buttons and m_buttonAnimations.
const char* const kButtonPaths[2] = {"panel1/hint_button", "ispy_text_parent/ispy_panel/hint_button"};
constexpr float kHintDepth = -1600.0F;
constexpr int kHintSortKey = 100;

void Hide(cGameObject* object)
{
    if (object != nullptr) {
        object->SetVisible(false);
    }
}

// The object's own clip plays about the place: its motion's base pose is taken from it, or the clip would put
// the object back where it was built.
void PlaceAt(cGameObject* object, float x, float y, float z)
{
    cMatrix placement;
    placement.MakeTranslation(x, y, z);
    object->transform.SetWorldMatrix(placement);
    object->motion->SetBasePose(false);
}

void PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (sound) {
        cSoundPlayer::Instance().Play(sound, false, false);
    }
}

// The saved charge as a number in 0..1: one that is not a number counts as empty, so it fills again.
float SaneCharge(float charge)
{
    // Clamp alone would hand NaN back, since its comparisons all fail, and Update's test for a
    // charge below 1 would then treat it as full.
    return std::isnan(charge) ? 0.0F : std::clamp(charge, 0.0F, 1.0F);
}

} // namespace

void cHintControl::Build()
{
    // A target with y below 148 counts as outside, so it gets the edge arrow instead of the
    // effect.
    m_playArea = cAxisAlignedBox::FromPoints(cVector3d(0.0F, 148.0F, -3000.0F), cVector3d(1024.0F, 768.0F, 3000.0F));
    cObjectHierarchy& panel = *m_owner->hierarchy;
    m_arrow = panel.FindChild("hint_arrow");
    // Both "hint" clips at their start.
    m_owner->animation->Play("hint");
    m_owner->animation->StopIfCurrent("hint");
    m_owner->motion->Play("hint");
    m_owner->motion->StopIfCurrent("hint");
    const cObjectDelegateRef onClick(MakeMemberDelegate(this, &cHintControl::OnHintButton));
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = panel.FindByPath(kButtonPaths[i]);
        // The child is looked up only under a button that was found; either pointer may stay null,
        // and Update tests both.
        m_buttonAnimations[i] =
            m_buttons[i] != nullptr ? m_buttons[i]->hierarchy->FindChild("hint_animation") : nullptr;
        m_owner->SetChildEvent(kButtonPaths[i], "on_click", onClick);
    }
    m_exits.clear();
    panel.CollectNumbered(m_exits, "hint_exit", 1);
    for (cGameObject* exit : m_exits) {
        exit->bag.SetEnabled(false);
        exit->SetSortKey(kHintSortKey);
    }
    m_effect = panel.FindChild("hint_fx");
    m_itemEffect = panel.FindChild("hint_fx_2");
    for (cGameObject* effect : {m_effect, m_itemEffect}) {
        if (effect != nullptr) {
            effect->bag.SetEnabled(false);
            effect->SetSortKey(kHintSortKey);
        }
    }
    m_hintSound.Assign("hint");
    m_fullSound.Assign("hint_full");
    m_mode = kNothing;
    m_full = false;
    enabled = true;
}

void cHintControl::TestHover()
{
    for (cGameObject* button : m_buttons) {
        if (button != nullptr && button->ControllerHitTest(button->GetPickRay())) {
            m_owner->inventory.panelUsed = true;
        }
    }
}

bool cHintControl::IsCursorOverHintButtons()
{
    // Either button: the two never stand in one place, so asking for both would never hold.
    return std::any_of(std::begin(m_buttons), std::end(m_buttons), [](cGameObject* button) {
        if (button == nullptr || !button->bag.effectiveVisible) {
            return false;
        }
        const sRay ray = button->GetPickRay();
        return button->transform.localBox.IntersectsSegment(sSegment{ray.origin, ray.direction});
    });
}

void cHintControl::Update(float dt)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    float charge = SaneCharge(profile->hintCharge);
    if (charge < 1.0F) {
        // OnHintButton stores exactly 0 when a hint is spent, so this marks the start of a new
        // filling. The charge leaves 0 with the first positive dt, which keeps the clips from
        // being restarted on each frame.
        if (charge == 0.0F) {
            for (cGameObject* animation : m_buttonAnimations) {
                if (animation != nullptr && !animation->bag.visible) {
                    animation->SetVisible(true);
                }
            }
            m_owner->motion->Play("hint");
            m_owner->animation->Play("hint");
        }
        const float seconds = cProfileManager::Instance().cheatMode ? kCheatChargeSeconds : kChargeSeconds;
        // With 30 s to fill, a frame of 0.03 s adds 0.001; the clamp keeps the last step from
        // passing 1.
        charge = std::clamp(charge + dt / seconds, 0.0F, 1.0F);
        profile->hintCharge = charge;
        for (cGameObject* button : m_buttons) {
            if (button != nullptr) {
                // The clips serve as a gauge: their time is set from the charge, so at 0.5 they
                // stand halfway.
                button->animation->SetTimeFraction(charge);
                button->motion->SetTimeIfCurrent("hint", charge);
                // This also holds for the frame in which the charge reaches 1; the buttons are
                // enabled by the full branch on the next update.
                button->bag.SetEnabled(false);
            }
        }
        // Reached once per filling, because the next update takes the other branch. A charge that
        // was already full when loaded gives no sound or glow.
        if (charge >= 1.0F) {
            m_full = true;
            PlaySound(m_fullSound);
            for (cGameObject* button : m_buttons) {
                PlayClip(button, "glow");
            }
        }
    } else {
        // Writes the cleaned value back, so a saved 1.7 becomes 1.
        profile->hintCharge = charge;
        for (int i = 0; i < 2; ++i) {
            cGameObject* animation = m_buttonAnimations[i];
            if (animation != nullptr && animation->bag.visible) {
                const bool glowing =
                    m_full && (animation->motion->IsPlaying("glow") || animation->animation->IsPlaying("glow"));
                if (!glowing) {
                    animation->SetVisible(false);
                    m_full = false;
                }
            }
            if (cGameObject* button = m_buttons[i]) {
                button->animation->SetTimeFraction(1.0F);
                button->motion->SetTimeIfCurrent("hint", 1.0F);
                button->bag.SetEnabled(enabled);
            }
        }
    }
    if (m_mode == kSearchTarget || m_mode == kTarget) {
        // Missing effects are left out because HideFinished dereferences each entry. With neither
        // present the list is empty, counts as finished, and the mode clears at once.
        std::vector<cGameObject*> effects;
        for (cGameObject* effect : {m_effect, m_itemEffect}) {
            if (effect != nullptr) {
                effects.push_back(effect);
            }
        }
        if (HideFinished(effects)) {
            m_mode = kNothing;
        }
    } else if (m_mode == kExits && HideFinished(m_exits)) {
        m_mode = kNothing;
    }
}

bool cHintControl::HideFinished(const std::vector<cGameObject*>& objects)
{
    for (cGameObject* object : objects) {
        if (!object->bag.visible) {
            continue;
        }
        if (AnyClipPlaying(*object)) {
            // Stopping here keeps the mode set, so the next update tries again.
            return false;
        }
        object->SetVisible(false);
    }
    return true;
}

void cHintControl::OnHintButton(cGameObject* /*sender*/)
{
    cDialogManager* dialogs = cDialogManager::Get();
    // A click during an active dialog is dropped entirely: it neither asks for a hint nor marks
    // the panel as used.
    if (dialogs != nullptr && dialogs->IsActive()) {
        return;
    }
    cLogicServices& logic = LogicServices();
    cHintFinder* finder = logic.HintFinder(logic.CurrentLocation());
    // A false result can still mean that something was shown, as with exit hints; it only means
    // that the charge is kept.
    if (finder != nullptr && finder->ShowHint()) {
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->hintCharge = 0.0F;
        }
    }
    // Set even when no hint was found, since the click landed on the panel either way.
    m_owner->inventory.panelUsed = true;
}

bool cHintControl::InPlayArea(const cVector3d& p) const
{
    const cVector3d& low = m_playArea.min;
    const cVector3d& high = m_playArea.max;
    // The bounds are inclusive and cover depth too, so a point exactly on an edge gets the effect,
    // not the arrow.
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z;
}

void cHintControl::HideExits()
{
    for (cGameObject* exit : m_exits) {
        exit->SetVisible(false);
    }
}

void cHintControl::ShowHint(const cVector3d& position, int mode, const std::string& item)
{
    // The arrow path returns before the mode or the effects are touched, so a hint already on show
    // keeps running.
    if (!InPlayArea(position)) {
        ShowArrow(position);
        return;
    }
    HideExits();
    m_mode = mode;
    if (m_effect == nullptr || m_itemEffect == nullptr) {
        LOG_WARNING("The game panel has no hint_fx or hint_fx_2: the hint is not shown on its target\n");
    }
    if (m_effect != nullptr) {
        m_effect->SetVisible(true);
        PlaceAt(m_effect, position.x, position.y, kHintDepth);
        PlayClip(m_effect, "hint");
    }
    if (m_itemEffect != nullptr) {
        m_itemEffect->SetVisible(true);
    }
    PlaySound(m_hintSound);
    if (m_itemEffect == nullptr) {
        return;
    }
    if (item.empty()) {
        // With no item needed, the strip effect is parked outside the play area, and Update hides
        // it once its clip has ended.
        PlaceAt(m_itemEffect, -1000.0F, -1000.0F, 100.0F);
        PlayClip(m_itemEffect, "hint");
        return;
    }
    // One effect serves the whole strip, so if two entries hold the item, it ends up on the last
    // of them.
    for (cInventoryItem* entry : m_owner->inventory.StripItems()) {
        if (entry->Item() == item) {
            const cVector3d at = entry->transform.worldMatrix.GetTranslation();
            PlaceAt(m_itemEffect, at.x, at.y, kHintDepth);
            PlayClip(m_itemEffect, "hint");
        }
    }
}

void cHintControl::ShowArrow(const cVector3d& position)
{
    if (m_arrow == nullptr) {
        LOG_WARNING("The game panel has no hint_arrow: a hint outside the play area is not shown\n");
        return;
    }
    // The arrow stands at the nearest point of the play area. For a target at (1200, 400) that is
    // (1024, 400), leaving dx = 176 and dy = 0; the angle is then atan2(-1, 0), or -90 degrees,
    // which turns the arrow's +y onto +x.
    const float qx = std::clamp(position.x, m_playArea.min.x, m_playArea.max.x);
    const float qy = std::clamp(position.y, m_playArea.min.y, m_playArea.max.y);
    const float dx = position.x - qx;
    const float dy = position.y - qy;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The rotation about z takes the arrow's own +y to (-sin a, cos a), so this angle turns it onto the
    // direction on both sides; a point outside only in depth keeps the arrow upright.
    const float angle = length > 0.0F ? std::atan2(-dx / length, dy / length) : 0.0F;
    cMatrix placement;
    placement.MakeRotationZ(angle);
    placement.SetRow(3, cVector3d(qx, qy, kHintDepth));
    m_arrow->transform.SetWorldMatrix(placement);
    m_arrow->motion->SetBasePose(false);
    PlayClip(m_arrow, "arrow");
    m_arrow->SetVisible(true);
}

void cHintControl::ShowExitHints(const std::vector<cVector3d>& positions)
{
    m_mode = kExits;
    if (positions.empty()) {
        return;
    }
    // The first position decides for the whole list: if it lies outside, a single arrow is shown
    // and the other exits get no indicator.
    if (!InPlayArea(positions.front())) {
        ShowArrow(positions.front());
        return;
    }
    Hide(m_effect);
    Hide(m_itemEffect);
    // Surplus positions are dropped: five exits with three indicators mark the first three.
    const std::size_t shown = std::min(positions.size(), m_exits.size());
    for (std::size_t i = 0; i < shown; ++i) {
        cGameObject* exit = m_exits[i];
        exit->SetVisible(true);
        PlaceAt(exit, positions[i].x, positions[i].y, kHintDepth);
        PlayClip(exit, "hint");
        cObjectManager::Instance().RefreshObject(exit);
    }
    PlaySound(m_hintSound);
}

void cHintControl::HideHint()
{
    // m_mode is left as it is; the next update finds nothing visible in the watched group and
    // clears it.
    HideExits();
    Hide(m_effect);
    Hide(m_itemEffect);
    // No mode tracks the arrow, so Update does not take it down when its clip ends; it is hidden
    // here.
    Hide(m_arrow);
}
