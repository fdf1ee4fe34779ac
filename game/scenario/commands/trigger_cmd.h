#pragma once
// The scenario's small puzzle tools, chosen by the kind its last item names: variable arithmetic and output,
// a keypad, multi-click and mouse-over triggers, a character-by-character event player, object properties,
// secondary windows, and the test of the item on the cursor. It never waits: a kind that does not fire
// returns "go on" and is polled again on the next walk.

#include "game/scenario/command.h"
#include "game/scenario/commands/named_items_commands.h"

#include <string>
#include <utility>
#include <vector>

class cGameObject;

class cSpecialCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void FinishRead() override;
    void Start() override { outcome.clear(); }
    int Update() override;
    std::string GetKeyword() const override { return "special"; }
    void PlanHints(cHintWalk& walk) override;

    // Read as one named item; each item element replaces the one before.
    cNamedItemsCmd::sNamedItem item;
    int status = RUN_GO_ON;
    cGameObject* watched = nullptr;
    float clickWindow = 0.0F;
    long double lastClickTime = 0.0L;
    int clickCount = 0;
    bool inside = false;
    int clicksNeeded = 0;

private:
    // What is prepared once the last item is known, while the location is built.
    void Prepare();
    void Keypad();
    void MultiClick();
    void MouseOver();
    void StringEvent();
    void AddToVariable(int delta);
    // The item held on the cursor, "" when none.
    std::string CursorItem() const;
};
