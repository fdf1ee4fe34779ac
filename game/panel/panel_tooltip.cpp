#include "game/panel/panel_tooltip.h"

#include "engine/scene/game_object.h"

#include <algorithm>

void cPanelTooltip::AttachToCursor(cGameObject* object)
{
    if (object != nullptr && !IsAttached(object)) {
        attached.push_back({object, object->transform.worldMatrix});
    }
}

void cPanelTooltip::DetachFromCursor(cGameObject* object)
{
    std::erase_if(attached, [object](const sAttached& entry) { return entry.object == object; });
}

bool cPanelTooltip::IsAttached(const cGameObject* object) const
{
    return std::any_of(attached.begin(), attached.end(),
                       [object](const sAttached& entry) { return entry.object == object; });
}
