/*
 * Places the tooltip text and a cursor model beside the mouse and moves attached scene objects
 * with it. AttachToCursor and DetachFromCursor keep the list that FollowCursor walks, while Draw
 * uses only cursorModel and text. FollowCursor uses each listed object without a check, so an
 * object must be detached before it is freed.
 */
#include "game/panel/panel_tooltip.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "engine/graphics/model_instance.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"

#include <algorithm>

cVector3d TooltipTextPosition(const cVector3d& mouse, float width)
{
    cVector3d at(mouse.x, mouse.y, 0.0F);
    // Mouse (500, 300) gives (500, 304), but (500, 740) gives (540, 690).
    if (at.y > 730.0F) {
        at.x += 40.0F;
        at.y -= 50.0F;
    } else {
        at.y += 4.0F;
    }
    // Tested after the shift above, so its 40 counts: mouse x 900 at y 740 with width 200 gives
    // 940, then 800.
    if (at.x + width > 1000.0F) {
        at.x = 1000.0F - width;
    }
    return at;
}

// Taking off the scaled box centre puts the model's centre, not its origin, at the offset from the
// mouse. Mouse (100, 200) with box centre (10, 20) gives translation (122, 144), and the centre
// lands on (130, 160).
cMatrix CursorModelMatrix(const cVector3d& mouse, const cVector3d& boxCentre)
{
    constexpr float kScale = 0.8F;
    cMatrix m;
    m.MakeScaleTranslation(
        cVector3d(mouse.x + 30.0F - kScale * boxCentre.x, mouse.y - 40.0F - kScale * boxCentre.y, 0.0F),
        cVector3d(kScale, kScale, kScale));
    return m;
}

cPanelTooltip::cPanelTooltip() = default;
cPanelTooltip::~cPanelTooltip() = default;

void cPanelTooltip::AttachToCursor(cGameObject* object)
{
    // A repeated attach keeps the first entry, so the stored matrix stays the one from before the
    // object followed the mouse.
    if (object != nullptr && !IsAttached(object)) {
        attached.push_back({object, object->transform.worldMatrix});
    }
}

void cPanelTooltip::DetachFromCursor(cGameObject* object)
{
    // Null means everything, the cursor model included; detaching a single object leaves that
    // model alone.
    if (object == nullptr) {
        cursorModel.reset();
        attached.clear();
        return;
    }
    std::erase_if(attached, [object](const sAttached& entry) { return entry.object == object; });
}

bool cPanelTooltip::IsAttached(const cGameObject* object) const
{
    return std::any_of(attached.begin(), attached.end(),
                       [object](const sAttached& entry) { return entry.object == object; });
}

void cPanelTooltip::FollowCursor()
{
    const cGraphics& graphics = cGraphics::Instance();
    const cVector3d mouse = MouseWorldPoint();
    const float x = std::clamp(mouse.x, 0.0F, static_cast<float>(graphics.LogicalWidth()));
    const float y = std::clamp(mouse.y, 0.0F, static_cast<float>(graphics.LogicalHeight()));
    for (const sAttached& entry : attached) {
        // Only x and y are replaced, so the object keeps its depth, rotation and scale.
        cMatrix m = entry.object->transform.worldMatrix;
        m._41 = x;
        m._42 = y;
        entry.object->transform.SetWorldMatrix(m);
    }
}

void cPanelTooltip::Draw()
{
    cGraphics& graphics = cGraphics::Instance();
    const cVector3d mouse = MouseWorldPoint();
    const sColor white{1.0F, 1.0F, 1.0F, 1.0F};
    if (cursorModel && cursorModel->GetModel() != nullptr) {
        graphics.SetWorldMatrix(CursorModelMatrix(mouse, cursorModel->GetModel()->m_box.GetCenter()));
        graphics.EnableZBuffer(false);
        cursorModel->Draw(white);
        graphics.EnableZBuffer(true);
    }
    if (!text.text.empty()) {
        const cAxisAlignedBox& extent = text.layout.extent;
        // An empty box has no usable corners, so it counts as zero width.
        const float width = extent.IsEmpty() ? 0.0F : extent.max.x - extent.min.x;
        cMatrix at;
        at.MakeTranslation(TooltipTextPosition(mouse, width));
        graphics.SetWorldMatrix(at);
        graphics.EnableZBuffer(false);
        cGraphicsText::Instance().DrawLayout(text.layout, white);
        graphics.EnableZBuffer(true);
    }
}
