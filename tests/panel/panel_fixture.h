#pragma once
// A game panel built from a small "gamepanel" scene: a strip "panel1" along the bottom of the screen with its cut
// frame showing four slots of eight inventory items, the entry position, the diary button, scroll and hint
// buttons, item models named like their items, the game's root camera, a selected player, and a mouse the test
// moves and clicks.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/platform/input.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/inventory_item.h"
#include "game/shell/game_main.h"
#include "graphics/model_fixture.h"
#include "profile/profile_test_support.h"
#include "scene/scene_fixture.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace panel_test {

// Slot k of the strip lies at x = kFirstSlotX + k * kSlotStep, y = kStripY; four of them are inside the frame.
constexpr float kFirstSlotX = 250.0F;
constexpr float kSlotStep = 100.0F;
constexpr float kStripY = 70.0F;
// The hint button stands above the strip, so a hover on it is not a hover on the strip.
constexpr float kHintX = 100.0F;
constexpr float kHintY = 180.0F;

inline std::string Local(float x, float y, float z = 0.0F)
{
    return "1 0 0 0 1 0 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

// The hint objects: the two effects, three exit indicators and the arrow, hidden, each with its clip; the text
// find-list panel's hint button high on the screen.
constexpr float kHintClipSeconds = 0.5F;
constexpr float kSmileSeconds = 0.5F;
constexpr float kTextHintX = 100.0F;
constexpr float kTextHintY = 600.0F;

inline std::string HintAnimation()
{
    return R"(<object name="hint_animation" motion="still" visible="false">)" + front_test::Clip("hint", 1.0F) +
           front_test::Clip("glow", 0.5F) + "</object>";
}

inline std::string HintObjects()
{
    std::string objects;
    for (const char* name : {"hint_fx", "hint_fx_2", "hint_exit1", "hint_exit2", "hint_exit3"}) {
        objects += std::string(R"(<geometry name=")") + name + R"(" model="hint" motion="still" visible="false">)" +
                   front_test::Clip("hint", kHintClipSeconds) + "</geometry>";
    }
    objects += R"(<geometry name="hint_arrow" model="hint" motion="still" visible="false">)" +
               front_test::Clip("arrow", kHintClipSeconds) + "</geometry>";
    return objects;
}

// The text find-list panel's hint button.
inline std::string TextHintButton()
{
    return R"(<button name="hint_button" model="hint" local=")" + Local(kTextHintX, kTextHintY) + R"(">)" +
           HintAnimation() + "</button>";
}

// The aims journal: a list 200 x 250 at (600, 300) with eight rows 50 high in its field, the first five inside
// it, and its two scroll buttons to its right.
constexpr float kAimsX = 600.0F;
constexpr float kAimsY = 300.0F;
constexpr float kRowHeight = 50.0F;
constexpr int kAimRows = 8;
constexpr float kScrollSeconds = 0.2F;
constexpr float kRowClipSeconds = 0.3F;

inline std::string AimsList()
{
    std::string rows;
    for (int i = 1; i <= kAimRows; ++i) {
        rows += R"(<geometry name="aim)" + std::to_string(i) +
                R"(" model="row" motion="still" visible="false" local=")" +
                Local(0.0F, kRowHeight * static_cast<float>(5 - i)) + R"(">)" +
                front_test::Clip("new_aim", kRowClipSeconds) + front_test::Clip("aim", 0.1F) +
                front_test::Clip("aim_complete", kRowClipSeconds) + "</geometry>";
    }
    return R"(<geometry name="aims_lists" model="aims" local=")" + Local(kAimsX, kAimsY) +
           R"("><object name="field" motion="still">)" + front_test::Clip("up_aim", kScrollSeconds) +
           front_test::Clip("down_aim", kScrollSeconds) + rows +
           R"(</object><button name="aims_up" model="hint" local=")" + Local(250.0F, 200.0F) +
           R"("/><button name="aims_down" model="hint" local=")" + Local(250.0F, 50.0F) + R"("/></geometry>)";
}

inline std::string PanelScene()
{
    std::string items;
    for (int k = 0; k < 8; ++k) {
        items += "<inventory name=\"inventory_" + std::to_string(k) + "\" local=\"" +
                 Local(kFirstSlotX + kSlotStep * static_cast<float>(k), kStripY) +
                 "\"><object name=\"count\"/></inventory>";
    }
    return R"(<resource name="gamepanel" type="scene_resource">
  <geometry name="panel1" model="strip">
    <object name="button_aims"/><object name="button_find1"/><object name="button_find2"/>
    )" + AimsList() +
           R"(<object name="find_list1"><object name="field" local=")" + Local(300, kStripY) + R"("/></object>
    <object name="find_list2"><object name="field" local=")" +
           Local(300, kStripY) + R"("/></object>
    <object name="diary" local=")" +
           Local(950, kStripY) + R"("/>
    <object name="scroll_up"/><object name="scroll_down"/><object name="menu_button"/>
    <button name="hint_button" model="hint" local=")" +
           Local(kHintX, kHintY) + R"(">)" + HintAnimation() + R"(</button>
    <geometry name="cut_frame" model="frame">
      <object name="slots_parent">)" +
           items + R"(<object name="invisible" local=")" + Local(700, kStripY) + R"("/>
      </object>
    </geometry>
  </geometry>
  <object name="clothes"><object name="hat" l01_quay="true"/><object name="scarf"/></object>
  <object name="room_button"/>
  <object name="tab_fx" motion="still">)" +
           front_test::Clip("ispy_enable1", 0.5F) + front_test::Clip("ispy_disable1", 0.5F) +
           front_test::Clip("ispy_enable2", 0.5F) + front_test::Clip("ispy_disable2", 0.5F) +
           front_test::Clip("hint", 1.0F) + front_test::Clip("smile", kSmileSeconds) + R"(</object>)" + HintObjects() +
           R"(
  <object name="ispy_sfx1" motion="still">)" +
           front_test::Clip("ispy", 0.5F) + R"(</object>
  <object name="ispy_sfx2" motion="still">)" +
           front_test::Clip("ispy", 0.5F) + R"(</object>
  <object name="ispy_text_parent" visible="0" motion="still">)" +
           front_test::Clip("ispy_close", 0.5F) + R"(
    <object name="ispy_panel"><object name="ispy_text_1"/><object name="ispy_text_2"/><object name="ispy_text_3"/>
      <object name="ispy_back"/>)" +
           TextHintButton() + R"(</object>
  </object>
</resource>)";
}

// The panel's scene and the models it and the items use, registered while the holder lives.
class cPanelContent
{
public:
    cPanelContent()
    {
        RegisterResourceKinds();
        cObjectManager::Instance().factory.Register("inventory", &CreateInventoryItem);
        files.AddFile("still", "motion", front_test::StillMotion());
        files.AddFile("white", "png", graphics_test::SolidPng(0xFFFFFFFF));
        files.Add("strip", model_writer::FlatPicture(0, 0, 1024, 140, "white.png"));
        files.Add("frame", model_writer::FlatPicture(200, 20, 400, 100, "white.png"));
        files.Add("hint", model_writer::FlatPicture(-30, -30, 60, 60, "white.png"));
        files.Add("aims", model_writer::FlatPicture(0, 0, 200, 250, "white.png"));
        files.Add("row", model_writer::FlatPicture(0, 0, 200, kRowHeight, "white.png"));
        for (const char* item : {"rope", "hook", "grapple", "key", "coin", "lamp", "(7)statue"}) {
            files.Add(item, model_writer::FlatPicture(-30, -30, 60, 60, "white.png"));
        }
        AddScenes(PanelScene());
    }
    cPanelContent(const cPanelContent&) = delete;
    cPanelContent& operator=(const cPanelContent&) = delete;

    void AddScenes(const std::string& resources)
    {
        m_descriptions.push_back(std::make_unique<front_test::cDescription>(resources));
    }

    graphics_test::cModelFiles files;

private:
    std::vector<std::unique_ptr<front_test::cDescription>> m_descriptions;
};

// The game's root camera over the logical screen, and a viewport of that size as a window has it.
inline void UseRootCamera()
{
    cGraphics::Instance().SetLogicalScreen(0, 0, 1024, 768);
    g_viewport = platform::gpu::sViewport{0, 0, 1024, 768, 0.0F, 1.0F};
    SetupRootCamera();
}

class PanelTest : public qd7profile::ProfileFolderTest
{
protected:
    PanelTest()
    {
        scene_test::ClearScene();
        qd7profile::UseFreshPlayer();
        platform::input::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
        UseRootCamera();
    }
    ~PanelTest() override
    {
        scene_test::ClearScene();
        delete cProfileManager::Existing();
    }

    // The panel built, attached under the camera and shown, working.
    cGamePanel* ShowPanel()
    {
        auto* panel = new cGamePanel(nullptr);
        // The first location loads the panel's models.
        panel->LoadPending();
        Frame(0.0F);
        panel->Show();
        panel->SetState(cWindow::kWorking);
        return panel;
    }
    // The mouse at a point of the world (y up from the bottom of the screen).
    void MoveMouse(float x, float y)
    {
        m_mouseX = x;
        m_mouseY = y;
    }
    static void SetButton(int button, bool down)
    {
        auto& mouse = const_cast<sInputState&>(cInputManager::Instance().Mouse());
        mouse.previous[button] = mouse.current[button];
        mouse.current[button] = down ? 1 : 0;
    }
    // The input manager reads the moved mouse; the buttons are the test's.
    void ReadInput(float dt)
    {
        platform::input::InjectMouseMotion(static_cast<int>(m_mouseX), static_cast<int>(768.0F - m_mouseY), 0, 0);
        cInputManager::Instance().Update(dt);
    }
    void Frame(float dt, bool leftDown = false)
    {
        ReadInput(dt);
        SetButton(MOUSE_LEFT, leftDown);
        SetButton(MOUSE_RIGHT, false);
        manager.DispatchInput();
        manager.Update(dt);
    }
    // The right button goes down in an input pass of its own.
    void RightClick()
    {
        ReadInput(0.0F);
        SetButton(MOUSE_LEFT, false);
        SetButton(MOUSE_RIGHT, true);
        manager.DispatchInput();
        SetButton(MOUSE_RIGHT, false);
    }
    void Click(float x, float y)
    {
        MoveMouse(x, y);
        Frame(0.0F);
        Frame(0.0F, true);
        Frame(0.0F);
    }
    // Frames of dt until the total has passed.
    void Run(float seconds, float dt = 0.05F)
    {
        for (float t = 0.0F; t < seconds - 1e-4F; t += dt) {
            Frame(dt);
        }
    }
    cGameProfile& Profile() { return *GetCurrentGameProfile(); }
    int Saved(const std::string& item)
    {
        for (const sInventoryEntry& entry : Profile().inventory) {
            if (entry.name == item) {
                return static_cast<int>(entry.count);
            }
        }
        return 0;
    }
    static float SlotX(int k) { return kFirstSlotX + kSlotStep * static_cast<float>(k); }

    cObjectManager& manager = cObjectManager::Instance();
    cPanelContent content;

private:
    float m_mouseX = 0.0F;
    float m_mouseY = 768.0F;
};

} // namespace panel_test
