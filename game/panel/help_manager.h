#pragma once
// The help window: shows a help page once per player and key. Its pages are not drawn yet, so a request only
// records the key as seen and no page stays open.

#include <string>

class cGameObject;

class cHelpManager
{
public:
    // The one help manager.
    static cHelpManager& Get();

    // With key "" or a key this player has not seen: the page of that key for the object (target optional).
    void ShowHelp(const std::string& arrow, const std::string& key, cGameObject* object, cGameObject* target);

    // A help page is open.
    bool helpShown = false;
};
