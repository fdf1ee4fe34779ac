#pragma once
// Closing a sub-location by a click beside its background, or by any click when the background says so.

class cGameObject;
class cLocationForm;

class cBackgroundClose
{
public:
    // Finds the direct child whose property "background" is "true".
    explicit cBackgroundClose(cLocationForm* owner);

    // With "just_close", a new left click closes the sub-location; true when it took the click.
    bool CheckJustClose();
    // A new click outside the background closes the working sub-location.
    void CheckClickOutside();

    cGameObject* background = nullptr;
    bool justClose = false;
    bool armed = false;

private:
    cLocationForm* m_owner;
};
