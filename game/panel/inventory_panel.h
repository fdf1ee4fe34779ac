#pragma once
// The inventory strip of the game panel. The saved game's inventory list is the truth; the strip's own items,
// their flights and the combining of items are not drawn yet.

#include "engine/foundation/math/matrix.h"

#include <string>
#include <utility>
#include <vector>

class cGamePanel;

class cInventoryPanel
{
public:
    explicit cInventoryPanel(cGamePanel* owner) : m_owner(owner) {}

    // Adds count of the item to the saved inventory; with fly a copy would fly in from the start point.
    void AddItem(const cMatrix& start, const std::string& item, int count, bool fly);
    // Takes count of the item away; the entry goes at 0.
    void DropItem(const std::string& item, int count);
    // The first value names the result, optionally followed by "#" and a count; every saved item named by a
    // value is used up, then the result is added.
    void Combine(const std::vector<std::pair<std::string, std::string>>& values);
    // Drops the item held on the cursor unless the keep flag is set.
    void ReleaseCursorItem();
    // Empties the strip and the cursor, under the object manager's lock (locations call it while they load).
    void Clear();
    // True while an item copy is still flying into the strip.
    bool IsFlying() const { return flying; }

    // The item held on the cursor, "" when none.
    std::string cursorName;
    // The strip shows a tooltip of its own in this frame.
    bool ownTooltip = false;
    // The strip used the mouse in this input frame.
    bool panelUsed = false;
    bool keepCursorItem = false;
    bool flying = false;

private:
    cGamePanel* m_owner;
};

// True when the saved inventory holds the item at least count times (count 0: held at all).
bool HasInventoryItem(const std::string& item, int count);
