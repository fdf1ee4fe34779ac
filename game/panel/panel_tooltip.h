#pragma once
// The game panel's tooltip: its text near the mouse, the model of the item held on the cursor, and the objects
// carried on the cursor, which follow the mouse.

#include "engine/foundation/math/matrix.h"
#include "engine/scene/text_controller.h"

#include <memory>
#include <string>
#include <vector>

class cGameObject;
class cModelInstance;

// Where a tooltip text of that width starts for the mouse at that point.
cVector3d TooltipTextPosition(const cVector3d& mouse, float width);
// The world matrix of the cursor model: scaled 0.8 with its box's centre at (mouse x + 30, mouse y - 40).
cMatrix CursorModelMatrix(const cVector3d& mouse, const cVector3d& boxCentre);

class cPanelTooltip
{
public:
    struct sAttached
    {
        cGameObject* object;
        cMatrix matrix; // its world matrix when it was attached
    };

    cPanelTooltip();
    ~cPanelTooltip();
    cPanelTooltip(const cPanelTooltip&) = delete;
    cPanelTooltip& operator=(const cPanelTooltip&) = delete;

    // Remembers the object's matrix and adds it once.
    void AttachToCursor(cGameObject* object);
    // Null drops the cursor model and every attached object.
    void DetachFromCursor(cGameObject* object);
    void ClearCursor() { DetachFromCursor(nullptr); }
    bool IsAttached(const cGameObject* object) const;
    // Moves the attached objects to the mouse, kept on the screen.
    void FollowCursor();
    void Draw();

    sTooltipText text;
    std::vector<sAttached> attached;
    std::unique_ptr<cModelInstance> cursorModel;
};
