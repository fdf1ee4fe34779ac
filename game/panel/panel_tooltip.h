#pragma once
// The game panel's tooltip: its text, and the objects carried on the cursor, which follow the mouse.

#include "engine/foundation/math/matrix.h"
#include "engine/scene/text_controller.h"

#include <string>
#include <vector>

class cGameObject;

class cPanelTooltip
{
public:
    struct sAttached
    {
        cGameObject* object;
        cMatrix matrix; // its world matrix when it was attached
    };

    // Remembers the object's matrix and adds it once.
    void AttachToCursor(cGameObject* object);
    void DetachFromCursor(cGameObject* object);
    // Drops the held item picture and every attached object.
    void ClearCursor() { attached.clear(); }
    bool IsAttached(const cGameObject* object) const;

    sTooltipText text;
    std::vector<sAttached> attached;
};
