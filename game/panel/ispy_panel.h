#pragma once
// The hidden-object panel of the game panel: it makes the searches by type keyword, keeps them with the current
// one, lends them the panel's two find pages and the window of each search, tests the player's clicks against the
// objects still to find, plays the found effect and tells the scenario which search is complete.

#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/game_object.h"
#include "engine/sound/sound_resource.h"
#include "game/panel/ispy_control.h"
#include "game/profile/creator_registry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cGameObject;
class cGamePanel;

class cIspyPanel
{
public:
    static constexpr float kFoundEffectDepth = -1700.0F;

    explicit cIspyPanel(cGamePanel* owner) : m_owner(owner) {}
    ~cIspyPanel();
    cIspyPanel(const cIspyPanel&) = delete;
    cIspyPanel& operator=(const cIspyPanel&) = delete;

    // Finds the effects and the pages in the panel's built scene, gives each page its slots, binds the back button.
    void Build();

    // Offered every location input frame with the topmost object under the mouse (or null).
    void OnClick(cGameObject* topmost);
    // The panel used this frame's input: an object was found, or a slot hovered.
    bool TookClick() const { return foundFlag; }
    void BindLocation(cGameObject* location);
    // Drops the searches and their windows for a new main location; safe on the location starter's thread.
    void Reset();
    void RestoreFromRecords();
    cGameObject* GetLocation() const { return m_location; }
    // The name of the first complete search, else "".
    const std::string& GetCompletedControlName() const;
    // The first search that shows a hint; the hint finder spends the charge when one did.
    bool HasHintTarget();

    // The window of a search, built once per name; safe on the location starter's thread.
    void EnsureDialog(const std::string& name);
    void EnableControl(const std::string& type, const std::string& name);
    void DisableControl(const std::string& name);
    void SelectControl(const std::string& name);
    void RestoreControls();
    void AddRandomItems(int count);
    void PickUp(cGameObject* object);
    void Update(float dt);
    void OnBack(cGameObject* sender);

    // Hangs a search's window under its page, or under nothing (out of the scene) when it has none.
    void HangWindow(cGameObject* window, cGameObject* page);
    cGameObject* AcquirePage(int& page);
    void ReleasePage(cGameObject* page);
    void PlayFoundEffect(float x, float y);

    // The location's hidden-object objects ("ispy" is "true"), depth first, each before its children.
    std::vector<cGameObject*> CollectCandidates(cGameObject* location) const;
    // By name, the location's objects marked "ispy" or else "manual"; a later one replaces an earlier one.
    tIspyBindMap CollectBindMap(cGameObject* location) const;

    cIspyControl* CurrentControl() const { return m_current; }
    cGamePanel* Owner() const { return m_owner; }
    // The control's window, or null.
    cGameObject* FindWindow(const std::string& name) const;
    const std::map<std::string, cGameObject*>& Windows() const { return m_windows; }
    const std::vector<cGameObject*>& Effects() const { return m_effects; }
    cGameObject* Page(int page) const;
    bool PageInUse(int page) const;
    const std::vector<cMatrix>& SlotLayout() const { return m_slotLayout; }

    std::vector<std::unique_ptr<cIspyControl>> controls;
    cResourcePtr<cSoundResource> foundSound;
    // Cleared at the start of every click offer, set when the panel used the frame's input.
    bool foundFlag = false;
    // Tab buttons come and go with their effect only while the scenario enables or disables a search.
    bool animatedTabs = false;

private:
    struct sPage
    {
        cGameObject* object = nullptr;
        bool inUse = false;
    };

    cIspyControl* Create(const std::string& type, const std::string& name);
    void DeleteControls();
    void FreePages();
    // The location form holding the bound location, when a main location runs and the bound one is known.
    cGameObject* BoundForm() const;
    // The deferred attach took the window out of the scene: nothing else owns it now.
    void OnWindowOrphaned(cGameObject* window);

    cGamePanel* m_owner;
    cCreatorRegistry<cIspyControl, const std::string&, cIspyPanel*> m_creators;
    sPage m_pages[2];
    std::vector<cMatrix> m_slotLayout;
    std::vector<cGameObject*> m_effects;
    cIspyControl* m_current = nullptr;
    cGameObject* m_location = nullptr;
    std::map<std::string, cGameObject*> m_windows;
    cObjectDelegateRef m_backHandler;
    cObjectDelegateRef m_orphanHandler;
    // Windows that hang nowhere, which the panel deletes itself.
    std::set<cGameObject*> m_orphans;
};
