#pragma once
// Scene objects that show a text: a static label, a text that changes colour or font under the mouse, and
// a selectable entry of a list whose "selection" child shows which one is chosen.

#include "engine/scene/game_object.h"
#include "engine/scene/text_controller.h"

#include <cstdint>

class cTextObject : public cGameObject
{
public:
    cTextObject(const std::string& name, cGameObject* parent);
    void Accept(cObjectVisitor& visitor) override;
    const char* GetTypeName() const override { return "text"; }

    cTextController* text;
};

class cButtonTextObject : public cGameObject
{
public:
    cButtonTextObject(const std::string& name, cGameObject* parent);
    bool HandleInput() override;
    void OnEnableChanged() override { UpdateLook(); }
    const char* GetTypeName() const override { return "button_text"; }
    void UpdateLook();

    cTextController* text;
    bool hovered = false;
    bool pressed = false;
    int fontIdS = -1;
    int fontIdN = -1;
    std::uint32_t colorS = 0x2000FF00U;
    std::uint32_t colorN = 0xFFFFFFFFU;
};

class cMenuItemObject : public cGameObject
{
public:
    cMenuItemObject(const std::string& name, cGameObject* parent);
    void OnLoaded() override;
    bool HandleInput() override;
    const char* GetTypeName() const override { return "menu_item"; }
    void SetSelected(bool on);

    cTextController* text;
    cGameObject* selection = nullptr;
    bool hovered = false;
    bool pressed = false;
    bool selected = false;

private:
    void GetSelected(bool& out) { out = selected; }
    void SetSelectedProperty(bool on) { SetSelected(on); }
};
