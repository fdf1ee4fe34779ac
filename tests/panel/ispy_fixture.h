#pragma once
// The hidden-object panel on the test panel: a location "loc01" under the camera built from a scene the test
// writes, the slot scene "ispy_base", texts the test loads, and logic services that treat "loc01" as the current
// main location (a fade hides the object at once and is recorded).

#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "game/panel/logic_services.h"
#include "panel_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ispy_test {

using panel_test::Local;

class cFakeLogic : public cLogicServices
{
public:
    cGameObject* CurrentLocation() override { return location; }
    cGameObject* FindLocationForm(cGameObject* object) override
    {
        for (cGameObject* at = object; at != nullptr; at = at->Parent()) {
            if (at == location) {
                return location;
            }
        }
        return nullptr;
    }
    void CollectHints(cGameObject*, std::vector<sHintCandidate>&, bool) override {}
    bool IsLocationInputAllowed(cGameObject*) override { return true; }
    void ClearClickedObject(cGameObject*) override { ++clearedClicks; }
    void RaiseEvent(cGameObject*, const std::string& name) override { events.push_back(name); }
    void StartFade(cGameObject*, cGameObject* object, bool show, float) override
    {
        object->SetVisible(show);
        fades.push_back(object->name);
    }
    bool IsLocationBuilt() override { return true; }
    void ApplyRequestedCursor() override {}
    void ReturnToMainMenu(bool) override {}

    cGameObject* location = nullptr;
    int clearedClicks = 0;
    std::vector<std::string> events;
    std::vector<std::string> fades;
};

// A square find of the test models (60 x 60 around its origin) at a point, with extra attributes.
inline std::string Find(const std::string& name, float x, float y, float z = 0.0F, const std::string& extra = "")
{
    return "<geometry name=\"" + name + "\" model=\"coin\" ispy=\"true\" local=\"" + Local(x, y, z) + "\" " + extra +
           "/>";
}

class IspyTest : public panel_test::PanelTest
{
protected:
    IspyTest() : m_previous(&LogicServices())
    {
        std::string slots;
        for (int k = 1; k <= 4; ++k) {
            slots += "<object name=\"slot" + std::to_string(k) + "\" local=\"" +
                     Local(100.0F * static_cast<float>(k), 0.0F) + "\"><object name=\"number\"/></object>";
        }
        content.AddScenes(front_test::Scene("ispy_base", slots));
        SetLogicServices(&logic);
    }
    ~IspyTest() override { SetLogicServices(m_previous); }

    // The panel shown and bound to "loc01", built from the objects' XML; extra scenes (search windows) first.
    void Start(const std::string& objects, const std::string& windows = "")
    {
        if (!windows.empty()) {
            content.AddScenes(windows);
        }
        content.AddScenes(front_test::Scene("loc01", objects));
        panel = ShowPanel();
        location = new cGameObject("loc01", manager.camera);
        cResourcePtr<cSceneResource> scene("loc01");
        location->BuildFromDescription(scene->GetRoot());
        logic.location = location;
        Frame(0.0F);
        Ispy().BindLocation(location);
    }
    // Texts of chapter "default" (section, phrase, text) and of chapter "ispy", loaded into the text manager.
    void LoadTexts(const std::string& groups)
    {
        m_texts.push_back(std::make_unique<scene_test::cTempResource>(
            "xml", "ispy_texts" + std::to_string(m_texts.size()),
            Bytes("<?xml version=\"1.0\"?><l><group><group name=\"texts\">" + groups + "</group></group></l>")));
        cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>(m_texts.back()->Get()->GetName()));
    }
    // Enables a search, its window built first as the scenario's reading does, and binds it.
    cIspyControl* Enable(const std::string& type, const std::string& name)
    {
        Ispy().EnsureDialog(name);
        Frame(0.0F);
        Ispy().EnableControl(type, name);
        Ispy().BindLocation(location);
        Frame(0.0F);
        return Ispy().CurrentControl();
    }
    // The left button goes down over a point; the panel is offered the topmost object (or none) in that frame.
    bool ClickFind(float x, float y, cGameObject* topmost = nullptr)
    {
        MoveMouse(x, y);
        Frame(0.0F);
        ReadInput(0.0F);
        SetButton(MOUSE_LEFT, true);
        manager.DispatchInput();
        Ispy().OnClick(topmost);
        const bool took = Ispy().TookClick();
        Frame(0.0F);
        return took;
    }
    sIspyRecord& Record(std::size_t index = 0) { return Profile().ispyRecords.at(index); }
    cGameObject* Object(const std::string& path) { return location->hierarchy->FindByPath(path); }
    cIspyPanel& Ispy() { return panel->ispy; }
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    cFakeLogic logic;
    cGamePanel* panel = nullptr;
    cGameObject* location = nullptr;

private:
    cLogicServices* m_previous;
    std::vector<std::unique_ptr<scene_test::cTempResource>> m_texts;
};

} // namespace ispy_test
