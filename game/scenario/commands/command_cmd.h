#pragma once
// The scenario's way to the game interface, chosen by the action its last item names: the game panel, the
// inventory cursor, combining items, events in other locations, help pages, comics and movies, the hint
// system and the way back to the main menu. It waits only for a comics or movie window and an open help page.

#include "game/scenario/command.h"
#include "game/scenario/commands/named_items_commands.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;

class cCommandCmd : public cCommand
{
public:
    using cCommand::cCommand;
    // Each item replaces the action; "hint", "stop_hint", "comics" and "movie" also prepare what they need.
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override;
    std::string GetKeyword() const override { return "command"; }
    void PlanHints(cHintWalk& walk) override;

    // "gpanel:a\b" below the game panel, "inventory:item" in the strip, "loc:path" or a bare path in the
    // window; any other prefix gives none.
    cGameObject* ResolveObject(const std::string& reference) const;

    cNamedItemsCmd::sNamedItem item;
    // The showing flag of the comics or movie window Start showed; null otherwise.
    const bool* shownWindow = nullptr;
    std::uint8_t offersHint = 0;
    std::uint8_t stopHint = 0;
    std::int32_t hintKind = HINT_POINT;

private:
    void RaiseEvent();
    void HidePanel();
    void ShowSharedWindow(bool movie);
    void PauseAmbient(bool paused);
};
