#pragma once
// A fixture for the scenario commands: a location "loc01" built from a scene written for the test, whose
// state "main" the test writes and walks by hand, with the game panel, the dialog manager and a current player.

#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "location_fixture.h"
#include "scenario_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace commandtest {

class CommandFixture : public location_test::LocationTest
{
protected:
    CommandFixture()
    {
        scenariotest::RegisterScriptCommands();
        scenariotest::Trace().clear();
    }

    // The location's scene is the objects' XML; further scenes (sub-locations) may follow.
    void Build(const std::string& objects, const std::string& otherScenes = "")
    {
        AddScenes("<resource name=\"loc01\" type=\"scene_resource\">" + objects + "</resource>" + otherScenes);
        AddScenario("loc01", "<scenario/>");
        location = OpenLocation("loc01");
        logic = location->logic.get();
    }
    // Reads the whole scenario into the location and makes the state "main" current.
    void LoadDocument(const std::string& scenario)
    {
        if (location == nullptr) {
            Build("");
        }
        ASSERT_NE(logic, nullptr);
        scenariotest::LoadScenario(*logic, scenario);
        logic->SelectState("main");
        ASSERT_NE(logic->GetState(""), nullptr);
    }
    // Reads a scenario of the one state "main".
    void Load(const std::string& mainState)
    {
        LoadDocument("<scenario><state name=\"main\">" + mainState + "</state></scenario>");
    }
    // One frame's walk from the current state root; the trace tells which scripted commands ran.
    void Walk()
    {
        scenariotest::Trace().clear();
        RunCommandTree(logic->GetState(""));
    }
    // Steps the walk from the resume command, as the logic does each frame.
    void Step()
    {
        scenariotest::Trace().clear();
        resume = RunCommandTree(resume != nullptr ? resume : logic->GetState(""));
    }
    // The first command of the state, cast to its class.
    template <class tCommand>
    tCommand& First()
    {
        auto* command = dynamic_cast<tCommand*>(logic->GetState("")->children.at(0));
        EXPECT_NE(command, nullptr);
        return *command;
    }
    cGameObject* Object(const std::string& path) { return location->FindObject(path); }

    cLocationForm* location = nullptr;
    cGameLogic* logic = nullptr;
    cCommand* resume = nullptr;
};

} // namespace commandtest
