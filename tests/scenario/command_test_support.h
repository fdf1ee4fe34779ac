#pragma once
// A fixture for the scenario commands: a saved game of a current player, the game panel and dialog manager,
// a location window object with a logic, and a host that answers for the location window and the panels.

#include "engine/scene/game_object.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/logic_host.h"
#include "game/shell/game_profile.h"
#include "scenario_test_support.h"
#include "shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace commandtest {

// Answers from fields; the saved game is the current player's.
class cCommandHost : public cLogicHost
{
public:
    bool IsCurrentLocation() override { return true; }
    bool IsSubLocationOpen() override { return false; }
    std::vector<cGameLogic*> SubLocationLogics() override { return {}; }
    bool IsFading(cGameObject* /*object*/) override { return false; }
    void ClearFades() override {}
    std::u16string ItemDescription(cGameObject* /*object*/) override { return {}; }
    bool GotInputThisFrame() override { return true; }
    bool IsWorking() override { return true; }
    bool IsLocationChangePending() override { return false; }
    bool IsInputAllowed() override { return true; }
    bool IsLogicBlocked() override { return false; }
    void ResetProgress() override {}
    void RestoreChildStates() override {}
    void CollectHintCandidates(std::vector<sHintCandidate>& /*list*/, const std::string& /*hovered*/) override {}
    bool IsDialogActive() override { return dialogActive; }
    void StartDialog(const std::string& group, const std::string& name) override
    {
        dialogs.push_back(group + "/" + name);
    }
    std::string CursorItem() override { return cursorItem; }
    bool PanelShowsTooltip() override { return false; }
    bool IsMouseOverPanel() override { return false; }
    bool IsMouseOverPanelArea() override { return false; }
    bool OfferClickToIspyPanel(cGameObject* /*object*/) override { return false; }
    void SetTooltipText(const std::u16string& /*text*/) override {}
    void ClearTooltipText() override {}
    bool IsInGameOptionsVisible() override { return false; }
    bool WasHelpClosedThisFrame() override { return false; }
    void HideGamePanel() override {}
    void GlowGamePanel() override {}
    void ClearInventoryPanel() override {}
    bool IsCheatMode() override { return false; }
    cGameProfile* GameProfile() override { return GetCurrentGameProfile(); }

    bool dialogActive = false;
    std::string cursorItem;
    std::vector<std::string> dialogs;
};

class CommandFixture : public qd7shell::ProfileFolderTest
{
protected:
    CommandFixture()
    {
        delete cProfileManager::Existing();
        cProfileManager::Instance().Init(CreateGameProfile, nullptr, 16);
        cProfileManager::Instance().CreateProfile(u"A");
        cProfileManager::Instance().SelectProfile(u"A");
        scenariotest::RegisterScriptCommands();
        scenariotest::Trace().clear();
    }
    ~CommandFixture() override
    {
        logic.reset();
        delete cProfileManager::Existing();
    }
    cGameProfile& Profile() { return *GetCurrentGameProfile(); }

    // A child of the window, shown and enabled.
    cGameObject* AddObject(const std::string& name) { return new cGameObject(name, &window); }
    // Reads the whole scenario and makes the state "main" current.
    void LoadDocument(const std::string& scenario)
    {
        logic = std::make_unique<cGameLogic>(nullptr, &host, &window);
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
    // The first command of the state, cast to its class.
    template <class tCommand>
    tCommand& First()
    {
        auto* command = dynamic_cast<tCommand*>(logic->GetState("")->children.at(0));
        EXPECT_NE(command, nullptr);
        return *command;
    }

    cGamePanel panel{nullptr};
    cDialogManager dialogManager{nullptr};
    cCommandHost host;
    cGameObject window{"loc01", nullptr};
    std::unique_ptr<cGameLogic> logic;
};

} // namespace commandtest
