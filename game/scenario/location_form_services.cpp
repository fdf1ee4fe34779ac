// The location window's ways into the scene for the commands, its answers to the logic, and the state of play
// shared by every location.

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/text_controller.h"
#include "engine/sound/sound_player.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/help_manager.h"
#include "game/panel/hint_finder.h"
#include "game/profile/game_profile.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "game/scenario/missing_item_registry.h"

#include <algorithm>

// Resolves dotted paths to scene objects and passes requests from the logic and the commands on to
// shared objects such as the game panel, the dialog and help managers and the current profile. The
// panel, the managers and the profile are fetched on each call and may be null; the call then does
// nothing, or gives a plain default answer. Cursor objects are kept twice, as paths in the profile
// and as objects on the panel's tooltip, so adding and removing one changes both. The location
// globals sit in one function-local static, made on first use.
sLocationGlobals& LocationGlobals()
{
    static sLocationGlobals globals;
    return globals;
}

cLocationForm* GetCurrentLocation()
{
    return LocationGlobals().current;
}

void SetPendingLocation(const std::string& name)
{
    // The location starter's thread works with the same string, and an assignment that overlapped
    // another access could leave it torn.
    cLockGuard lock(cObjectManager::Instance().GetLock());
    LocationGlobals().pendingName = name;
}

cWindow* FindEffectWindow()
{
    cObjectManager& objects = cObjectManager::Instance();
    // Without a camera there is nowhere to look. The cast below gives null both for a missing
    // child and for an "effect" that is not a window.
    cGameObject* effect = objects.camera != nullptr ? objects.camera->hierarchy->FindChild("effect") : nullptr;
    return dynamic_cast<cWindow*>(effect);
}

void ShowInFront(cWindow* window, float z)
{
    window->MoveToFront(false);
    cMatrix place;
    place.MakeTranslation(0.0F, 0.0F, z);
    // The matrix is a pure translation, so it also replaces the world rotation and scale that the
    // window had. It is set before Show, so that the window appears in its new place.
    window->transform.SetWorldMatrix(place);
    window->Show();
}

// Each pass cuts off the text before the first dot and moves the base, until a name without a dot
// is left. "root.table.cup" goes to the current location, then to its child "table", and returns
// that object's child "cup". The special words count only before a dot: a plain "parent" is looked
// up as a child of that name.
cGameObject* cLocationForm::FindObject(const std::string& path, cGameObject* start)
{
    cGameObject* base = start != nullptr ? start : this;
    std::string rest = path;
    for (;;) {
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            return base->hierarchy->FindChild(rest);
        }
        const std::string head = rest.substr(0, dot);
        rest = rest.substr(dot + 1);
        if (head == "self") {
            base = this;
        } else if (head == "root") {
            base = GetCurrentLocation();
        } else if (head == "parent") {
            base = base->Parent();
            // An "rt" object is only a step between a window and the location that encloses it, so
            // scripts need not name it. The climb can run off the top of the tree, which the check
            // below catches.
            while (base != nullptr && base->name == "rt") {
                base = base->Parent();
            }
        } else {
            base = base->hierarchy->FindChild(head);
        }
        // Checked after every step, because the next pass uses the base at once. One unknown name
        // in the middle of a path ends the whole search.
        if (base == nullptr) {
            return nullptr;
        }
    }
}

void cLocationForm::FindObjects(const std::string& path, std::vector<cGameObject*>& out)
{
    if (path.find('.') != std::string::npos) {
        if (cGameObject* object = FindObject(path)) {
            out.push_back(object);
        }
        return;
    }
    // The scene tree is not searched here: a plain name finds only children that AddParentItem has
    // registered, in the order of their registration. The results are appended, so what the caller
    // already had in the list stays.
    for (cGameObject* object : addressable) {
        if (object->name == path) {
            out.push_back(object);
        }
    }
}

void cLocationForm::AddParentItem(const std::string& path)
{
    cGameObject* parent = path.empty() ? this : FindObject(path);
    if (parent == nullptr) {
        LOG_INFO("AddParentItem:: Object %s wasn't found", path.c_str());
        return;
    }
    for (cGameObject* child : parent->Children()) {
        // The same parent may be added more than once, and a second entry would make FindObjects
        // return the object twice.
        if (std::find(addressable.begin(), addressable.end(), child) == addressable.end()) {
            addressable.push_back(child);
        }
    }
    // The logic is given the parent on every call, also when none of its children was new to the
    // list.
    if (logic) {
        logic->CollectObjects(parent);
    }
}

std::u16string cLocationForm::ItemDescription(const std::string& objectName)
{
    // The window's own name is part of the key, so objects of the same name can have different
    // texts in two locations. A missing text is noted in the registry, and the caller gets the
    // empty string.
    std::u16string text = cTextManager::Instance().FindPhrase("default", name, objectName);
    if (text.empty()) {
        cMissingItemRegistry::Instance().Add(name, objectName);
    }
    return text;
}

namespace {

// The saved game keeps a cursor object as its path from the current location, whatever path found it.
std::string CursorPath(const cGameObject* object)
{
    std::string dotted = object->name;
    // A "cup" in a "box" of the current location gives "box.cup", which FindObject called on that
    // location resolves again. For an object outside the current location the loop ends only at
    // the top of the tree, so the path then holds the names of all its ancestors.
    for (const cGameObject* up = object->Parent(); up != nullptr && up != GetCurrentLocation(); up = up->Parent()) {
        dotted = up->name + "." + dotted;
    }
    return dotted;
}

} // namespace

void cLocationForm::AddToCursor(const std::string& path)
{
    cGameObject* object = FindObject(path);
    cGamePanel* panel = cGamePanel::Get();
    // Checked before the profile is touched, so that an object which cannot be attached is not
    // saved either.
    if (object == nullptr || panel == nullptr) {
        return;
    }
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        const std::string dotted = CursorPath(object);
        std::vector<std::string>& items = profile->cursorItems;
        // ShowGamePanel replays the saved paths through this method, so without the check each
        // showing of the panel would lengthen the list.
        if (std::find(items.begin(), items.end(), dotted) == items.end()) {
            items.push_back(dotted);
        }
    }
    panel->tooltip.AttachToCursor(object);
}

void cLocationForm::RemoveFromCursor(const std::string& path)
{
    cGameObject* object = path.empty() ? nullptr : FindObject(path);
    cGamePanel* panel = cGamePanel::Get();
    // Only the missing object ends the call. Without a panel the path still leaves the saved list,
    // or the object would come back to the cursor when the panel next shows.
    if (object == nullptr) {
        return;
    }
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        std::erase(profile->cursorItems, CursorPath(object));
    }
    if (panel != nullptr) {
        panel->tooltip.DetachFromCursor(object);
    }
}

void cLocationForm::ShowGamePanel(bool show)
{
    cGamePanel* panel = cGamePanel::Get();
    cLocationForm* current = GetCurrentLocation();
    if (panel == nullptr) {
        return;
    }
    if (show) {
        // A panel that is already appearing or working is left alone, so that it does not start
        // its appearance again. One that is visible but on its way out is shown anew.
        if (!panel->bag.visible || (panel->state != kAppear && panel->state != kWorking)) {
            ShowInFront(panel, -1000.0F);
            if (current != nullptr) {
                panel->ShowClothes(current->name);
            }
        }
        // The cursor is emptied and then filled again from the saved paths. They are relative to
        // the current location, so they are resolved there and not in this window.
        panel->tooltip.ClearCursor();
        cGameProfile* profile = GetCurrentGameProfile();
        if (profile != nullptr && current != nullptr) {
            // A copy, because AddToCursor may append to the profile's list, and that would
            // invalidate the iterators of a loop running over it.
            const std::vector<std::string> items = profile->cursorItems;
            for (const std::string& item : items) {
                current->AddToCursor(item);
            }
        }
    } else if (panel->state != kDisappear) {
        panel->Hide();
    }
    // Also reached when the panel was already in the wanted state, so the record follows the last
    // request. Without a panel the method has returned before this and the record keeps its value.
    StorePanelShown(show);
}

void StorePanelShown(bool shown)
{
    cGameProfile* profile = GetCurrentGameProfile();
    cLocationForm* current = GetCurrentLocation();
    if (profile != nullptr && current != nullptr) {
        // Held over both the lookup and the write. The mutex is recursive, so a caller on the same
        // thread may already hold it.
        std::lock_guard<std::recursive_mutex> lock(profile->RecordLock());
        profile->locations[current->name].panelShown = shown;
    }
}

void cLocationForm::AddInventoryItem(const std::string& item, int count)
{
    cGamePanel* panel = cGamePanel::Get();
    if (panel == nullptr) {
        return;
    }
    cGameObject* clicked = logic ? logic->clickedObject : nullptr;
    cMatrix start;
    if (clicked != nullptr) {
        // The flight begins at the middle of the object and not at its origin: with the origin at
        // x = 100 and a box centre at x = 20, it starts from x = 120.
        const cVector3d centre = clicked->transform.localBox.GetCenter();
        const cMatrix& world = clicked->transform.worldMatrix;
        start.MakeTranslation(world.m[3][0] + centre.x, world.m[3][1] + centre.y, world.m[3][2] + centre.z);
    }
    // The last argument tells the strip whether there was a clicked object to start from; without
    // one the matrix stays as it was constructed.
    panel->inventory.AddItem(start, item, count, clicked != nullptr);
}

void AddLocalizedAim(const std::string& name)
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->aims.AddAim(name, cTextManager::Instance().FindPhrase("default", "aims", name));
    }
}

void ReturnToMainMenu(bool keepDisappear)
{
    cSoundPlayer::Instance().Clear();
    // Set before Hide, so that the choice already holds while the location goes away.
    LocationGlobals().skipDisappear = !keepDisappear;
    if (cLocationForm* current = GetCurrentLocation()) {
        current->Hide();
    }
    cObjectManager& objects = cObjectManager::Instance();
    cGameObject* menu = objects.camera != nullptr ? objects.camera->hierarchy->FindChild("main_menu") : nullptr;
    // A missing menu, or one that is not a window, is passed over; the cursor is still set back to
    // its plain form.
    if (auto* window = dynamic_cast<cWindow*>(menu)) {
        window->Show();
        window->motion->Play("working");
        window->animation->Play("working");
    }
    cCursorManager::Instance().SetCursor("cursor");
}

// The profile and the panel are handled apart, so a missing one does not keep the other from being
// reset.
void ResetProgress()
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        profile->Reset();
    }
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->inventory.Clear();
    }
}

namespace {

bool HelpIsUp()
{
    const cHelpManager* help = cHelpManager::Get();
    return help != nullptr && help->helpActive;
}

} // namespace

bool IsLocationInputAllowed(cLocationForm* window)
{
    if (cDialogManager* dialogs = cDialogManager::Get(); dialogs != nullptr && dialogs->IsActive()) {
        return false;
    }
    if (HelpIsUp()) {
        return false;
    }
    // Another modal object on top takes the input away from this location. When the location is
    // itself the top one, or there is none, input goes through.
    cGameObject* top = cObjectManager::Instance().GetInputModal();
    return top == nullptr || top == window;
}

bool IsLocationLogicBlocked(cLocationForm* window)
{
    cGamePanel* panel = cGamePanel::Get();
    if (panel != nullptr && panel->inGameOptions != nullptr && panel->inGameOptions->bag.visible) {
        return true;
    }
    if (HelpIsUp()) {
        return true;
    }
    cLocationForm* current = GetCurrentLocation();
    // The state is that of the current location, while the open sub-location is looked for in the
    // given window. An open sub-location thus blocks its parent's logic but not its own, unless it
    // has one open in turn. A null window skips the second test.
    return current == nullptr || current->state != cWindow::kWorking ||
           (window != nullptr && window->HasOpenSubLocation());
}

bool cLocationForm::IsCurrentLocation()
{
    return GetCurrentLocation() == this;
}

// Covers the direct sub-locations only, leaving out those without logic. The pointers are
// borrowed: each logic still belongs to its window.
std::vector<cGameLogic*> cLocationForm::SubLocationLogics()
{
    std::vector<cGameLogic*> logics;
    if (node) {
        for (cLocationForm* sub : node->sublocations) {
            if (sub->logic) {
                logics.push_back(sub->logic.get());
            }
        }
    }
    return logics;
}

bool cLocationForm::IsFading(cGameObject* object)
{
    return fades && fades->IsFading(object);
}

void cLocationForm::ClearFades()
{
    if (fades) {
        fades->Clear();
    }
}

std::u16string cLocationForm::ItemDescription(cGameObject* object)
{
    return object != nullptr ? ItemDescription(object->name) : std::u16string();
}

bool cLocationForm::IsLocationChangePending()
{
    return !LocationGlobals().pendingName.empty();
}

bool cLocationForm::IsInputAllowed()
{
    return IsLocationInputAllowed(this);
}

bool cLocationForm::IsLogicBlocked()
{
    return IsLocationLogicBlocked(this);
}

// The leading "::" picks the free function; without it the method would call itself without end.
void cLocationForm::ResetProgress()
{
    ::ResetProgress();
}

void cLocationForm::RestoreChildStates()
{
    if (node) {
        node->RestoreChildStates();
    }
}

void cLocationForm::CollectHintCandidates(std::vector<sHintCandidate>& list, const std::string& hovered)
{
    if (hintFinder) {
        cHintFinder::CollectCandidates(list, *hintFinder, hovered);
    }
}

bool cLocationForm::IsDialogActive()
{
    cDialogManager* dialogs = cDialogManager::Get();
    return dialogs != nullptr && dialogs->IsActive();
}

void cLocationForm::StartDialog(const std::string& group, const std::string& dialog)
{
    if (cDialogManager* dialogs = cDialogManager::Get()) {
        dialogs->StartDialog(group, dialog);
    }
}

std::string cLocationForm::CursorItem()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr ? panel->inventory.cursorName : std::string();
}

bool cLocationForm::PanelShowsTooltip()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr && panel->inventory.ownTooltip;
}

bool cLocationForm::IsMouseOverPanel()
{
    cGamePanel* panel = cGamePanel::Get();
    // The strip or a hint button used the mouse, or the ray is on the panel's strip itself.
    return panel != nullptr && (panel->inventory.panelUsed || panel->IsCursorOverPanelArea());
}

bool cLocationForm::IsMouseOverPanelArea()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr && panel->IsCursorOverPanelArea();
}

bool cLocationForm::OfferClickToIspyPanel(cGameObject* object)
{
    cGamePanel* panel = cGamePanel::Get();
    if (panel == nullptr) {
        return false;
    }
    // The order matters: the panel handles the click first, and TookClick then tells whether it
    // was used.
    panel->ispy.OnClick(object);
    return panel->ispy.TookClick();
}

void cLocationForm::SetTooltipText(const std::u16string& text)
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        ::SetTooltipText(text, panel->tooltip.text);
    }
}

void cLocationForm::ClearTooltipText()
{
    ::ClearTooltipText();
}

bool cLocationForm::WasHelpClosedThisFrame()
{
    const cHelpManager* help = cHelpManager::Get();
    return help != nullptr && help->helpClosed;
}

bool cLocationForm::IsInGameOptionsVisible()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr && panel->inGameOptions != nullptr && panel->inGameOptions->bag.visible;
}

void cLocationForm::HideGamePanel()
{
    cGamePanel* panel = cGamePanel::Get();
    // Unlike ShowGamePanel(false), this does not itself store that the panel is hidden.
    if (panel != nullptr && panel->bag.visible) {
        panel->Hide();
    }
}

void cLocationForm::GlowGamePanel()
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->animation->Play("glow");
        panel->motion->Play("glow");
    }
}

void cLocationForm::ClearInventoryPanel()
{
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->inventory.Clear();
    }
}

bool cLocationForm::IsCheatMode()
{
    return cProfileManager::Instance().cheatMode;
}

cGameProfile* cLocationForm::GameProfile()
{
    return GetCurrentGameProfile();
}
