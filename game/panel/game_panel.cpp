/*
 * Runs the control window of play: it builds the panel's scene, wires its buttons and passes each
 * frame's input, update and drawing on to the parts it holds. The three tabs share one selection,
 * m_selected, which SelectTab turns into button and list states. A tab switched with an effect
 * leaves a record in m_pending, and Update completes it when the clip has ended. ResetForLocation
 * brings tabs and inventory back in line with the profile. The in-game options menu is a separate
 * window that reports back through events.
 */
#include "game/panel/game_panel.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/logic_services.h"
#include "game/panel/window_clips.h"
#include "game/profile/game_profile.h"
#include "game/profile/options_menu.h"

namespace {

cGamePanel* g_gamePanel = nullptr;

// Entry i of this table and entry i of kTabLists belong to the same tab, so both must keep the
// same order.
const char* const kTabButtons[cGamePanel::kTabCount] = {"panel1/button_aims", "panel1/button_find1",
                                                        "panel1/button_find2"};
const char* const kTabLists[cGamePanel::kTabCount] = {"panel1/aims_lists", "panel1/find_list1", "panel1/find_list2"};

// No dialog manager counts as no dialog.
bool DialogActive()
{
    cDialogManager* dialogs = cDialogManager::Get();
    return dialogs != nullptr && dialogs->IsActive();
}

} // namespace

cGamePanel::cGamePanel(cGameObject* owner) : cWindow("game_panel", nullptr, false)
{
    g_gamePanel = this;
    cResourcePtr<cSceneResource> scene("gamepanel");
    if (scene) {
        BuildFromDescription(scene->GetRoot());
    } else {
        LOG_ERROR("The game panel has no scene \"gamepanel\": it shows nothing\n");
    }
    hint.Build();
    inventory.Build();
    ispy.Build();
    aims.Build();
    clothes = hierarchy->FindChild("clothes");
    m_menuCallback = cObjectDelegateRef(MakeMemberDelegate(this, &cGamePanel::OnMenuButton));
    SetChildEvent("panel1/menu_button", "on_click", m_menuCallback);
    SetChildEvent("ispy_text_parent/ispy_panel/menu_button", "on_click", m_menuCallback);
    roomButton = hierarchy->FindChild("room_button");
    panel1 = hierarchy->FindChild("panel1");
    if (scene) {
        inGameOptions = new cOptionsMenu("in_game_options");
        inGameOptions->SetSortKey(180);
        inGameOptions->SetEvent("back_to_mmenu",
                                cObjectDelegateRef(MakeMemberDelegate(this, &cGamePanel::OnBackToMainMenu)));
        inGameOptions->SetAppearSound("menu_appear");
        // Clears inGameOptions when the window is deleted elsewhere, so the null checks on it stay
        // reliable.
        inGameOptions->SetEvent("on_delete",
                                cObjectDelegateRef(MakeMemberDelegate(this, &cGamePanel::OnOptionsDeleted)));
    }
    PlayClip(this, "reset");
    for (int i = 0; i < kTabCount; ++i) {
        m_tabButtons[i] = hierarchy->FindByPath(kTabButtons[i]);
        m_tabLists[i] = hierarchy->FindByPath(kTabLists[i]);
        SetChildEvent(kTabButtons[i], "on_click",
                      cObjectDelegateRef(MakeMemberDelegate(this, &cGamePanel::OnTabButton)));
    }
    cObjectManager& objects = cObjectManager::Instance();
    // Without an owner or its target the panel goes under the camera. The attachment is only
    // queued here, so the panel has no parent yet when the constructor returns.
    cGameObject* target = owner != nullptr ? owner->hierarchy->FindByPath("rt/target") : nullptr;
    {
        cLockGuard guard(objects.GetLock());
        objects.PostAttach(this, target != nullptr ? target : static_cast<cGameObject*>(objects.camera),
                           cObjectDelegateRef());
    }
    SetSortKey(10);
    // Written after SetSortKey, so the panel's own field ends at 100 whatever the call stored in
    // it.
    sortKey = 100;
    // The panel draws its own layer (tooltip, cursor model, flights) after its children.
    selfDrawing = true;
    m_disableRecord = cObjectDelegateRef(MakeMemberDelegate(this, &cGamePanel::OnTabClosed));
    ResetTabs();
}

cGamePanel::~cGamePanel()
{
    m_disableRecord = cObjectDelegateRef();
    m_enableRecord = cObjectDelegateRef();
    m_menuCallback = cObjectDelegateRef();
    m_pending.clear();
    if (inGameOptions != nullptr) {
        // The options window can outlive the panel; its event must not call into a destroyed
        // object.
        inGameOptions->SetEvent("on_delete", cObjectDelegateRef());
    }
    if (g_gamePanel == this) {
        g_gamePanel = nullptr;
    }
}

void cGamePanel::OnOptionsDeleted(cGameObject* /*sender*/)
{
    inGameOptions = nullptr;
}

cGamePanel* cGamePanel::Get()
{
    return g_gamePanel;
}

// Leaves only the first tab available. The two others are switched off before the selection is
// made, since disabling a tab whose list is visible can itself move the selection.
void cGamePanel::ResetTabs()
{
    SetTabEnabled(0, true, false);
    SetTabEnabled(1, false, false);
    SetTabEnabled(2, false, false);
    SelectTab(0);
}

void cGamePanel::SetRoomAllowed(bool allowed)
{
    roomAllowed = allowed;
    if (roomButton != nullptr) {
        roomButton->bag.SetEnabled(allowed);
    }
}

bool cGamePanel::HandleInput()
{
    // This frame's flags are cleared first, so what the hover test sets holds until the location reads it.
    inventory.BeginFrame();
    // Worked out anew on each input pass, so the button comes back by itself when the dialog ends,
    // provided roomAllowed still holds.
    if (roomButton != nullptr) {
        roomButton->bag.SetEnabled(roomAllowed && !DialogActive());
    }
    hint.TestHover();
    tooltip.FollowCursor();
    inventory.Frame();
    if (cInputManager::Instance().Mouse().WasPressed(MOUSE_RIGHT)) {
        inventory.ReleaseCursorItem();
    }
    // The result is true in every state but kWorking; the work above is done in either case.
    return state != kWorking;
}

void cGamePanel::Update(float dt)
{
    mover.Update(dt);
    cWindow::Update(dt);
    hint.Update(dt);
    aims.Update(dt);
    ispy.Update(dt);
    inventory.Update(dt);
    effects.Update(dt);
    // Finished records are moved to a local list first. The callbacks then run after the erase is
    // over, so a callback that adds a record does not disturb it.
    std::vector<sPendingTabRecord> finished;
    std::erase_if(m_pending, [this, &finished](const sPendingTabRecord& record) {
        // The clip may run as a motion or as an animation, and the record waits until neither is
        // playing.
        if (motion->IsPlaying(record.name) || animation->IsPlaying(record.name)) {
            return false;
        }
        finished.push_back(record);
        return true;
    });
    for (const sPendingTabRecord& record : finished) {
        // The visibility is set before the callback, which therefore sees a closed tab's button
        // already hidden.
        record.button->SetVisible(record.show);
        if (record.callback) {
            record.callback->Invoke(record.button);
        }
    }
}

void cGamePanel::Draw()
{
    cWindow::Draw();
    // Flights are drawn first, then the effect, then the tooltip, so the tooltip ends up on top of
    // them.
    for (const sMoveElement& element : mover.active) {
        mover.RenderElement(element);
    }
    effects.Draw();
    tooltip.Draw();
}

void cGamePanel::SetStateValue(int value)
{
    bag.SetEnabled(value == kWorking);
    cWindow::SetStateValue(value);
}

void cGamePanel::Show()
{
    // Waiting tab records are dropped without their callbacks, and their buttons keep the
    // visibility they have now.
    m_pending.clear();
    PlayClip(this, "start");
    SetTooltipText(std::u16string(), tooltip.text);
    aims.Refresh();
    inventory.Reset();
    // All clothes start hidden; ShowClothes only switches children on, so it has to be called
    // after this.
    if (clothes != nullptr) {
        for (cGameObject* child : clothes->Children()) {
            child->SetVisible(false);
        }
    }
    cWindow::Show();
    bag.justShown = false;
    inventory.UpdateScrollButtons();
    aims.UpdateButtons();
}

void cGamePanel::Hide()
{
    cWindow::Hide();
    // The options menu is not a child of the panel and would stay on the screen if it were not
    // hidden here.
    if (inGameOptions != nullptr && inGameOptions->bag.visible) {
        inGameOptions->Hide();
    }
}

// Makes one tab current: its list is the only one visible and its button is disabled, so it cannot
// be clicked again. An index out of range or already selected changes nothing.
void cGamePanel::SelectTab(int index)
{
    if (index < 0 || index >= kTabCount || index == m_selected) {
        return;
    }
    m_selected = index;
    for (int j = 0; j < kTabCount; ++j) {
        if (m_tabButtons[j] != nullptr) {
            m_tabButtons[j]->bag.SetEnabled(j != m_selected);
        }
        if (m_tabLists[j] != nullptr) {
            m_tabLists[j]->SetVisible(j == m_selected);
        }
    }
}

// Tabs 1 and 2 stand in for each other while the other's button is visible; otherwise tab 0 takes
// over. With both up, closing 2 selects 1, and closing 1 after that selects 0.
void cGamePanel::MoveSelectionFrom(int index)
{
    auto visible = [this](int tab) { return m_tabButtons[tab] != nullptr && m_tabButtons[tab]->bag.visible; };
    if (index == 2 && visible(1)) {
        SelectTab(1);
    } else if (index == 1 && visible(2)) {
        SelectTab(2);
    } else {
        SelectTab(0);
    }
}

void cGamePanel::SetTabEnabled(int index, bool enabled, bool withEffect)
{
    if (index < 0 || index >= kTabCount) {
        return;
    }
    cGameObject* button = m_tabButtons[index];
    // The button's visibility serves as the tab's enabled state, so a request that matches it does
    // nothing.
    if (button == nullptr || button->bag.visible == enabled) {
        return;
    }
    cGameObject* list = m_tabLists[index];
    // The selection leaves the tab before its button is switched, so the button state below is set
    // from the new selection.
    if (!enabled && list != nullptr && list->bag.visible) {
        MoveSelectionFrom(index);
    }
    button->bag.SetEnabled(index != m_selected);
    if (withEffect) {
        // Disabling tab 1 gives "ispy_disable1", enabling tab 2 gives "ispy_enable2". The number
        // is the zero-based index.
        const std::string clip = std::string("ispy_") + (enabled ? "enable" : "disable") + std::to_string(index);
        PlayClip(this, clip);
        PlayClip(this, "effect");
        // The button stays visible during a disable clip as well; the record hides it when the
        // clip ends.
        button->SetVisible(true);
        m_pending.push_back({clip, enabled, button, enabled ? m_enableRecord : m_disableRecord});
        return;
    }
    button->SetVisible(enabled);
    PlayClip(button, "no_effect");
    PlayClip(list, "no_effect");
    // Catches a selected tab whose list is missing or hidden, which the check on the list above
    // lets through.
    if (index == m_selected && !enabled) {
        MoveSelectionFrom(index);
    }
}

void cGamePanel::OnTabButton(cGameObject* sender)
{
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tabButtons[i] == sender) {
            SelectTab(i);
            return;
        }
    }
}

// While its closing clip runs, a tab's button is still visible and can be selected again. If that
// happened, the selection falls back to tab 0 once the clip is over.
void cGamePanel::OnTabClosed(cGameObject* sender)
{
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tabButtons[i] == sender && i == m_selected) {
            SelectTab(0);
            return;
        }
    }
}

bool cGamePanel::ResetForLocation()
{
    // With -1 no tab counts as selected, so SelectTab(0) does not return early and sets all
    // buttons and lists again.
    m_selected = -1;
    ResetTabs();
    inventory.Clear();
    ispy.RestoreFromRecords();
    cGameProfile* profile = GetCurrentGameProfile();
    if (roomButton != nullptr && profile != nullptr) {
        roomButton->SetVisible(profile->roomButtonShown);
    }
    if (profile != nullptr) {
        // The loop needs a copy, because the profile's own list is emptied before the items are
        // added again.
        const std::vector<sInventoryEntry> saved = profile->inventory;
        profile->inventory.clear();
        for (const sInventoryEntry& entry : saved) {
            inventory.AddItem(cMatrix(), entry.name, static_cast<int>(entry.count), false);
        }
    }
    return true;
}

void cGamePanel::ShowClothes(const std::string& location)
{
    if (clothes == nullptr) {
        return;
    }
    std::vector<cGameObject*> shown;
    clothes->hierarchy->CollectWithProperty(shown, location, "true");
    for (cGameObject* child : shown) {
        child->SetVisible(true);
    }
}

void cGamePanel::OnMenuButton(cGameObject* /*sender*/)
{
    if (inGameOptions != nullptr) {
        if (cGameObject* parent = inGameOptions->Parent()) {
            parent->hierarchy->MoveChild(inGameOptions, false);
        }
        inGameOptions->Show();
        // Replaces the window's local matrix after Show, putting it at -1600 on the z axis of its
        // parent.
        cMatrix placement;
        placement.MakeTranslation(0.0F, 0.0F, -1600.0F);
        inGameOptions->transform.SetLocalMatrix(placement);
    }
    inventory.panelUsed = true;
}

void cGamePanel::OnBackToMainMenu(cGameObject* /*sender*/)
{
    LogicServices().ReturnToMainMenu(true);
    // Checked after the call above, so it also holds if the options window was deleted during that
    // call.
    if (inGameOptions != nullptr) {
        inGameOptions->Hide();
    }
    inventory.panelUsed = true;
}

bool cGamePanel::IsCursorOverPanelArea()
{
    // The visibility test comes before the pick ray, so a hidden panel never counts as under the
    // cursor.
    return panel1 != nullptr && bag.visible && panel1->ControllerHitTest(panel1->GetPickRay());
}

void ClearTooltipText()
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        SetTooltipText(std::u16string(), panel->tooltip.text);
    }
}
