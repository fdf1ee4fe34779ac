#pragma once
// The hidden-object panel of the game panel. No search controls are made yet: the location is remembered and
// every click is left to the location.

#include <string>

class cGameObject;

class cIspyPanel
{
public:
    // Offered every location click with the object under the mouse (or null).
    void OnClick(cGameObject* /*object*/) { m_tookClick = false; }
    // The panel found an object of an open search with this frame's click.
    bool TookClick() const { return m_tookClick; }
    void BindLocation(cGameObject* window) { m_location = window; }
    void Reset() { m_location = nullptr; }
    cGameObject* GetLocation() const { return m_location; }
    // The first active search whose objects are all found, "" when none (no searches are made yet).
    std::string GetCompletedControlName() const { return std::string(); }

private:
    cGameObject* m_location = nullptr;
    bool m_tookClick = false;
};
