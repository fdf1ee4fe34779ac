#pragma once
// The text of every text-bearing scene object: a UTF-16 text laid out once per change in a bitmap font inside
// an area (the viewport, or a model's box), drawn in the owner's world colour, optionally revealed over time.

#include "engine/graphics/graphics_text.h"
#include "engine/scene/object_controller.h"

#include <string>
#include <vector>

class cGameObject;

class cTextController : public cObjectController
{
public:
    explicit cTextController(cGameObject* object);

    bool IsPlaying() override;
    bool Intersect(const sRay& ray, cVector3d& point) override;
    bool HitTest(const sRay& ray) override;
    const sTextLayout* GetTextLayout() override { return &layout; }
    const cMatrix& GetMatrix() override { return areaMatrix; }
    const cAxisAlignedBox& GetBounds() override { return areaBox; }
    void Draw() override;
    void Update(float dt) override;
    // A name no model has keeps the previous area.
    void SetModel(const std::string& model) override;

    // Every setter ends here: stores the text and lays it out when there is a font.
    void SetText(const std::u16string& text);
    void SetTextKey(const std::string& key);
    void SetFont(int id);
    void SetAlignment(const std::string& alignment);
    void SetShortText(bool on);
    void RestartAppear(bool ignored);
    bool FontHasGlyph(char16_t character) const;
    // The four properties each text-bearing type forwards, set only; "text" only when asked.
    void BindForwarded(bool withText);

    cAxisAlignedBox areaBox;
    cMatrix areaMatrix;
    int fontId = -1;
    std::u16string text;
    std::vector<sGlyphVertex> glyphs;
    sTextLayout layout;
    int alignment = 0;
    bool appearText = false;
    bool animText = false;
    int revealed = 0;
    float revealTimer = 0.0F;
    bool shortText = false;

private:
    void SetArea(const cAxisAlignedBox& box);
    void SetTextProperty(const std::u16string& value) { SetText(value); }
    void SetFontProperty(int id) { SetFont(id); }
};

// The game panel's tooltip text; drawing it is the panel's.
struct sTooltipText
{
    std::u16string text;
    sTextLayout layout;
    std::vector<sGlyphVertex> glyphs;
    int fontId = 6;
};

// While it answers true (a dialog is playing), every tooltip text is emptied. The game sets it; none means
// no dialog.
using TooltipBlockQuery = bool (*)();
void SetTooltipBlockQuery(TooltipBlockQuery query);
// Lays the tooltip text out on the logical screen.
void SetTooltipText(const std::u16string& text, sTooltipText& tooltip);
