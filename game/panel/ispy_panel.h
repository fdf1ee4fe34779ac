#pragma once
// The hidden-object panel of the game panel. Its searches are kept with their saved records and the objects
// to find; their windows, find pages and effects are not built yet.

#include "game/panel/ispy_control.h"

#include <memory>
#include <string>
#include <vector>

#include <string>

class cGameObject;

class cIspyPanel
{
public:
    // Offered every location click with the object under the mouse (or null).
    void OnClick(cGameObject* /*object*/) { m_tookClick = false; }
    // The panel found an object of an open search with this frame's click.
    bool TookClick() const { return m_tookClick; }
    // Remembers the window and gives every search the window's objects it lists by name.
    void BindLocation(cGameObject* window);
    // Deletes the searches.
    void Reset();
    cGameObject* GetLocation() const { return m_location; }
    // The first active search whose objects are all found, "" when none (no searches are made yet).
    std::string GetCompletedControlName() const { return std::string(); }

    // The window of a search is made once per name.
    void EnsureDialog(const std::string& name);
    // Stores a new record, makes the search of that type the current one and opens it.
    void EnableControl(const std::string& type, const std::string& name);
    void SelectControl(const std::string& name);
    // Opens again every search whose record is not flagged open.
    void RestoreControls();
    // n times: every object sharing the display name of one drawn at random among the location's
    // hidden-object objects goes to the current search.
    void AddRandomItems(int count);
    // The searches of that name lose their records and close.
    void DisableControl(const std::string& name);
    // The first search whose record lists the object counts it as found.
    void PickUp(cGameObject* object);
    cIspyControl* CurrentControl() const { return m_current; }
    // A search shows a hint on one of its remaining objects; true when one did. The searches show no hints yet.
    bool HasHintTarget() { return false; }
    // The find lists are not drawn yet; the panel calls these each frame and for every location shown.
    void Update(float /*dt*/) {}
    void RestoreFromRecords() {}

    std::vector<std::string> dialogs;
    std::vector<std::unique_ptr<cIspyControl>> controls;

private:
    void Open(cIspyControl& control);

    cGameObject* m_location = nullptr;
    cIspyControl* m_current = nullptr;
    bool m_tookClick = false;
};
