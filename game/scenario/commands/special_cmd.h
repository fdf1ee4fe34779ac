#pragma once
// The scenario's small puzzle tools, chosen by the kind its last item names: variable arithmetic and output,
// a keypad, multi-click and mouse-over triggers, a character-by-character event player, object properties,
// secondary windows, and the test of the item on the cursor. It never waits: a kind that does not fire
// returns "go on" and is polled again on the next walk.

#include "game/scenario/command.h"

#include <string>
#include <utility>
#include <vector>

class cGameObject;

// The item of a special or command: its "name" and the values of its other attributes, by position.
struct sKindItem
{
    std::string kind;
    std::vector<std::pair<std::string, std::string>> values;

    // The value at that position; "" when the item has fewer, never out of range.
    const std::string& Value(std::size_t index) const;
    // Replaces kind and values with those of the element.
    void Read(const cXmlNode& item);
};

class cSpecialCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    bool LoadXml(const cXmlNode& element) override;
    void Start() override { outcome.clear(); }
    int Update() override;
    std::string GetKeyword() const override { return "special"; }
    void CollectHints(std::vector<sHintCandidate>& list, bool cursorMode) override;

    sKindItem item;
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
