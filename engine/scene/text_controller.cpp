/*
 * Lays out text into a vertex buffer when something about it changes, and draws that stored result
 * each frame. The setters for key, font, alignment and short mode lead to SetText, which rebuilds
 * the glyphs, widens the owner's local box for hit tests and may restart the reveal. Update then
 * counts vertices up until the whole text is revealed. The tooltip functions use the same buffer
 * preparation but keep their state in a separate struct.
 */
#include "engine/scene/text_controller.h"

#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/model.h"
#include "engine/graphics/model_resource.h"
#include "engine/scene/game_object.h"

#include <atomic>

namespace {

// Time between two reveal steps, in the unit of dt; a step adds two to the revealed count.
constexpr float kRevealStep = 0.05F;

sTextRect AreaRect(const cAxisAlignedBox& box)
{
    // Starts at 0, 0 because the box's own position is carried by areaMatrix; fractions of the
    // size are cut off.
    return sTextRect{0, 0, static_cast<int>(box.max.x - box.min.x), static_cast<int>(box.max.y - box.min.y)};
}

// Room for every vertex the layout can write, the ellipsis of the one-line mode included.
void PrepareLayout(std::vector<sGlyphVertex>& glyphs, sTextLayout& layout, std::size_t length, std::uint32_t alignment)
{
    // An empty text gives an empty buffer, which the callers and Draw take as nothing to lay out
    // or draw.
    glyphs.assign(length == 0 ? 0 : LayoutVertexCapacity(length), sGlyphVertex{});
    layout.vertexCount = 0;
    layout.alignment = alignment;
    // The layout points into the vector's storage, so anything that resizes the vector must
    // prepare the layout again.
    layout.vertices = glyphs.data();
    layout.capacity = static_cast<std::uint32_t>(glyphs.size());
}

// Set by the dialog manager, which a loading thread may build while the main thread draws.
std::atomic<TooltipBlockQuery> g_tooltipBlocked{nullptr};

} // namespace

cTextController::cTextController(cGameObject* object) : cObjectController(object)
{
    // The viewport is the area until SetModel finds a model with a box of its own.
    SetArea(cGraphics::Instance().GetViewportBox());
    using cBoolProperty = DelegateProperty<bool>;
    object->bag.BindBool("appear_text", &appearText);
    object->bag.BindBool("anim_text", &animText);
    object->bag.properties.BindValue(
        "anim_restart",
        new cBoolProperty({}, cBoolProperty::Setter(MakeMemberDelegate(this, &cTextController::RestartAppear))));
    object->bag.properties.BindValue(
        "short_text",
        new cBoolProperty({}, cBoolProperty::Setter(MakeMemberDelegate(this, &cTextController::SetShortText))));
}

void cTextController::BindForwarded(bool withText)
{
    cPropertyMap& properties = owner->bag.properties;
    properties.BindPropertyAccessors(
        "alignment", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cTextController::SetAlignment)));
    properties.BindPropertyAccessors(
        "text_id", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cTextController::SetTextKey)));
    using cIntProperty = DelegateProperty<int>;
    properties.BindValue(
        "font_id",
        new cIntProperty({}, cIntProperty::Setter(MakeMemberDelegate(this, &cTextController::SetFontProperty))));
    if (withText) {
        using cWideProperty = DelegateProperty<std::u16string>;
        properties.BindValue(
            "text",
            new cWideProperty({}, cWideProperty::Setter(MakeMemberDelegate(this, &cTextController::SetTextProperty))));
    }
}

void cTextController::SetArea(const cAxisAlignedBox& box)
{
    areaBox = box;
    areaMatrix.MakeTranslation(box.min);
}

void cTextController::SetText(const std::u16string& value)
{
    // SetFont, SetAlignment and SetShortText pass the member itself to force a new layout; there
    // is nothing to copy then.
    if (&value != &text) {
        text = value;
    }
    // Without a font the text is only stored; SetFont lays it out later.
    if (fontId < 0) {
        return;
    }
    PrepareLayout(glyphs, layout, text.size(), static_cast<std::uint32_t>(alignment));
    if (glyphs.empty()) {
        return;
    }
    cGraphicsText::Instance().Layout(fontId, AreaRect(areaBox), layout, text,
                                     shortText ? kLayoutEllipsis : kLayoutWrapped);
    // The hit box is the area joined with the text's size centred on the origin: an extent of 200
    // by 40 adds the points (-100, -20) and (100, 20).
    cAxisAlignedBox box = areaBox;
    const cVector3d half = layout.extent.IsEmpty() ? cVector3d() : layout.extent.GetSize() * 0.5F;
    box.AddPoint(cVector3d() - half);
    box.AddPoint(half);
    owner->transform.SetLocalBox(box);
    // With anim_text set, a changed text keeps the count already revealed; otherwise the count
    // starts again from zero.
    if (!animText) {
        revealed = 0;
        revealTimer = kRevealStep;
    }
    if (appearText) {
        Update(0.0F);
    }
}

void cTextController::SetTextKey(const std::string& key)
{
    SetText(cTextManager::Instance().GetText(key));
}

void cTextController::SetFont(int id)
{
    fontId = id;
    if (!text.empty()) {
        SetText(text);
    }
}

// The first letter sets the horizontal and the second the vertical alignment: "rt" gives right and
// top, "c" gives centre with no vertical flag. Other letters add no flag.
void cTextController::SetAlignment(const std::string& value)
{
    int horizontal = 0;
    if (!value.empty()) {
        horizontal = value[0] == 'c'   ? static_cast<int>(kAlignCenter)
                     : value[0] == 'r' ? static_cast<int>(kAlignRight)
                                       : 0;
    }
    int vertical = 0;
    if (value.size() >= 2) {
        vertical = value[1] == 'c' ? static_cast<int>(kAlignMiddle) : value[1] == 't' ? static_cast<int>(kAlignTop) : 0;
    }
    alignment = horizontal | vertical;
    SetText(text);
}

void cTextController::SetShortText(bool on)
{
    if (on != shortText) {
        shortText = on;
        SetText(text);
    }
}

void cTextController::RestartAppear(bool /*ignored*/)
{
    revealTimer = kRevealStep;
    revealed = 0;
    if (appearText) {
        Update(0.0F);
    }
}

bool cTextController::FontHasGlyph(char16_t character) const
{
    // Until a layout has supplied a font there is no glyph table to ask, so every character counts
    // as present.
    if (layout.font == nullptr) {
        return true;
    }
    const std::vector<sGlyph>& glyphTable = layout.font->GetGlyphs();
    // The size test guards the index; an entry whose right edge is 0 counts as a missing glyph.
    return character < glyphTable.size() && glyphTable[character].right > 0;
}

bool cTextController::IsPlaying()
{
    return animText && appearText && revealed < static_cast<int>(layout.vertexCount);
}

bool cTextController::Intersect(const sRay& ray, cVector3d& /*point*/)
{
    // The point is left unwritten; the caller learns only whether the ray hits.
    return HitTest(ray);
}

bool cTextController::HitTest(const sRay& ray)
{
    // The ray is used as it comes, so it must be given in the space of the owner's local box.
    return owner->transform.localBox.IntersectsSegment(sSegment{ray.origin, ray.direction});
}

void cTextController::Update(float dt)
{
    // Without anim_text only calls with a zero dt get past this test, so passing time does not
    // advance the reveal.
    if (!appearText || (!animText && dt != 0.0F)) {
        return;
    }
    const int count = static_cast<int>(layout.vertexCount);
    if (revealed >= count) {
        return;
    }
    // From 0.05, updates of 0.02 leave 0.03, 0.01 and then -0.01, so the third one reveals two
    // vertices and resets the timer. A long dt still gives one step.
    revealTimer -= dt;
    if (revealTimer < 0.0F) {
        revealTimer = kRevealStep;
        revealed += 2;
    }
    if (revealed >= count) {
        // The end of the reveal clears the bound flag, so another one needs appear_text set again
        // as well as anim_restart.
        appearText = false;
    }
}

void cTextController::Draw()
{
    if (glyphs.empty()) {
        return;
    }
    cGraphics::Instance().SetWorldMatrix(areaMatrix * owner->transform.worldMatrix);
    cGraphicsText& renderer = cGraphicsText::Instance();
    // The renderer's layout rectangle is shared state: it is replaced for this draw and put back
    // afterwards.
    const sTextRect saved = renderer.LayoutRect();
    renderer.LayoutRect() = AreaRect(areaBox);
    renderer.DrawLayout(layout, owner->transform.worldColor);
    renderer.LayoutRect() = saved;
}

void cTextController::SetModel(const std::string& modelName)
{
    auto* resource = cResourceManager::Instance().GetResource<cModelResource>(modelName);
    if (resource == nullptr || resource->GetModel() == nullptr) {
        return;
    }
    // Vertices already laid out stay as they are; the new area's size reaches them with the next
    // SetText.
    SetArea(resource->GetModel()->m_box);
}

void SetTooltipBlockQuery(TooltipBlockQuery query)
{
    g_tooltipBlocked = query;
}

void SetTooltipText(const std::u16string& value, sTooltipText& tooltip)
{
    // While the query blocks, the stored text is empty, so the same value passes this test on
    // later calls and is laid out once the block ends.
    if (value == tooltip.text && !value.empty()) {
        return;
    }
    // Read once, so that the null test and the call use the same pointer even if another thread
    // sets it in between.
    const TooltipBlockQuery blocked = g_tooltipBlocked.load();
    tooltip.text = (blocked != nullptr && blocked()) ? std::u16string() : value;
    PrepareLayout(tooltip.glyphs, tooltip.layout, tooltip.text.size(), 0);
    if (tooltip.glyphs.empty()) {
        return;
    }
    const cGraphics& graphics = cGraphics::Instance();
    const sTextRect rect{0, 0, graphics.LogicalWidth(), graphics.LogicalHeight()};
    cGraphicsText::Instance().Layout(tooltip.fontId, rect, tooltip.layout, tooltip.text, kLayoutWrapped);
}
