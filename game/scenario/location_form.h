#pragma once
// The window of one location or sub-location: built from the scene of its name, it owns the location's logic and
// companions, routes input and update to them, carries out a move to another location, coordinates the game
// panel and dialog windows when it shows or hides, saves the player's progress, and gives the commands their
// ways into the scene.

#include "engine/scene/window.h"
#include "game/scenario/character_object.h"
#include "game/scenario/logic_host.h"

#include <memory>
#include <string>
#include <vector>

class cAmbientSound;
class cBackgroundClose;
class cFadeList;
class cGameLogic;
class cHintFinder;
class cLocationNode;
class cLocationProgress;
class cLocationShared;
class cRenderTargetObject;

class cLocationForm : public cWindow, public cLogicHost
{
public:
    // A main location (no parent location) is built detached, usually on the location starter's thread.
    cLocationForm(const std::string& name, cLocationForm* parentLocation);
    ~cLocationForm() override;

    void OnInputPre() override { inputReached = false; }
    // Blocks the children only when the window stopped working during the call.
    bool HandleInput() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;
    void Update(float dt) override;
    bool IsAppearDone(float dt) override;
    bool IsDisappearDone(float dt) override;
    void SetState(int value) override;
    void Show() override;
    void Hide() override;

    // A path without "." names a direct child of the start (this window when null); with dots the head picks
    // the next base: "self", "root" (the current location), "parent" (skipping "rt"), or a child's name.
    cGameObject* FindObject(const std::string& path, cGameObject* start = nullptr);
    // A dotted path adds its one object; a plain name every addressable object of that name.
    void FindObjects(const std::string& path, std::vector<cGameObject*>& out);
    // The children of the object at the path ("" for the window) become addressable and are sorted by the logic.
    void AddParentItem(const std::string& path);
    std::u16string ItemDescription(const std::string& objectName);
    void AddToCursor(const std::string& path);
    void RemoveFromCursor(const std::string& path);
    void ShowGamePanel(bool show);
    // Into the inventory strip, flying from the clicked object when there is one.
    void AddInventoryItem(const std::string& item, int count);
    void OnCloseButton(cGameObject* button);
    bool IsMainLocation() const { return parentLocation == nullptr; }
    bool HasOpenSubLocation() const;

    // cLogicHost.
    bool IsCurrentLocation() override;
    bool IsSubLocationOpen() override { return HasOpenSubLocation(); }
    std::vector<cGameLogic*> SubLocationLogics() override;
    bool IsFading(cGameObject* object) override;
    void ClearFades() override;
    std::u16string ItemDescription(cGameObject* object) override;
    bool GotInputThisFrame() override { return inputReached; }
    bool IsWorking() override { return state == kWorking; }
    bool IsLocationChangePending() override;
    bool IsInputAllowed() override;
    bool IsLogicBlocked() override;
    void ResetProgress() override;
    void RestoreChildStates() override;
    void CollectHintCandidates(std::vector<sHintCandidate>& list, const std::string& hovered) override;
    bool IsDialogActive() override;
    void StartDialog(const std::string& group, const std::string& name) override;
    std::string CursorItem() override;
    bool PanelShowsTooltip() override;
    bool IsMouseOverPanel() override;
    bool IsMouseOverPanelArea() override;
    bool OfferClickToIspyPanel(cGameObject* object) override;
    void SetTooltipText(const std::u16string& text) override;
    void ClearTooltipText() override;
    bool IsInGameOptionsVisible() override;
    bool WasHelpClosedThisFrame() override;
    void HideGamePanel() override;
    void GlowGamePanel() override;
    void ClearInventoryPanel() override;
    bool IsCheatMode() override;
    cGameProfile* GameProfile() override;

    cLocationForm* parentLocation;
    cGameObject* closeButton = nullptr;
    // Sub-locations: drawn through this object under the parent location.
    cRenderTargetObject* renderTarget = nullptr;
    std::unique_ptr<cFadeList> fades;
    std::unique_ptr<cAmbientSound> ambient;
    std::unique_ptr<cLocationShared> shared;
    std::unique_ptr<cGameLogic> logic;
    std::unique_ptr<cLocationNode> node;
    std::unique_ptr<cBackgroundClose> closer;
    std::unique_ptr<cHintFinder> hintFinder;
    std::unique_ptr<cLocationProgress> progress;
    std::vector<cGameObject*> addressable;
    sCharacterSetTable characterSets{this, {}};
    bool started = false;
    bool skipStep = false;
    bool closeChain = false;
    float fadeTime = 0.0F;
    cGameObject* coveringWindow = nullptr;
    bool inputReached = false;

private:
    // The saved progress is restored, or the logic started, on the main thread when the window first shows.
    void BeginPlay();
    void ChangeLocation();
    // F6 and F7 in cheat mode; true when one was pressed.
    bool DebugKeys();
    void CloseEnclosing();
    // Moves the window back under its parent location after it was drawn through its render target.
    void LeaveRenderTarget();
    void EnterRenderTarget(float alpha);

    bool m_playPending = false;
};

// The state of play across locations. The location starter writes it on its thread, so the current location,
// the pending name and the saved game's location are written under the object manager's lock.
struct sLocationGlobals
{
    cLocationForm* current = nullptr;
    cLocationForm* previous = nullptr;
    cLocationForm* lastBuilt = nullptr;
    // Where the next move goes; "" when none is pending.
    std::string pendingName;
    bool skipDisappear = false;
    // The next move shows the diary as its loading screen.
    bool diaryNext = false;
};
sLocationGlobals& LocationGlobals();
cLocationForm* GetCurrentLocation();
// Sets the pending location under the object manager's lock.
void SetPendingLocation(const std::string& name);

void AddLocalizedAim(const std::string& name);
// Stops the sounds, hides the current location and shows the main menu.
void ReturnToMainMenu(bool keepDisappear);
// The whole saved game starts over and the inventory strip is emptied.
void ResetProgress();
bool IsLocationInputAllowed(cLocationForm* window);
bool IsLocationLogicBlocked(cLocationForm* window);
// The current location's record notes whether the game panel shows.
void StorePanelShown(bool shown);
// Moves the window to the end of its parent's children, places it at world depth z and shows it.
void ShowInFront(cWindow* window, float z);
// The "effect" window that main locations are drawn through, or null.
cWindow* FindEffectWindow();
