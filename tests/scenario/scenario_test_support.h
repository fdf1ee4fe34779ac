#pragma once
// Scripted commands for walking command trees, registered under test keywords so that trees come from
// scenario text: "t_done" finishes, "t_skip" does not fire, "t_stop" stops, "t_wait" waits for ever and
// "t_wait_once" waits one frame. Each reads its own "id" and "outcome" and writes its id into the trace when
// it is updated.

#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/scenario/command.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/game_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenariotest {

inline std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

class cScriptCmd : public cCommand
{
public:
    cScriptCmd(cLocationForm* commandOwner, std::string keyword, std::vector<int> statuses)
        : cCommand(commandOwner), m_keyword(std::move(keyword)), m_statuses(std::move(statuses))
    {}
    void Start() override { ++starts; }
    int Update() override
    {
        Trace().push_back(id);
        const std::size_t at = updates < m_statuses.size() ? updates : m_statuses.size() - 1;
        ++updates;
        outcome = finishOutcome;
        return m_statuses[at];
    }
    std::string GetKeyword() const override { return m_keyword; }
    // Offers a candidate of its hint kind, with the query's object named after this command, then walks on.
    void PlanHints(cHintWalk& walk) override
    {
        if (hintKind != 0) {
            const sHintQuery saved = HintQuery();
            HintQuery().object = id;
            walk.List().push_back(MakeHintCandidate(hintKind));
            walk.Children(*this);
            walk.Then([saved] { HintQuery() = saved; });
            return;
        }
        walk.Children(*this);
    }
    void ReadElement(const cXmlNode& element) override
    {
        if (const cXmlNode* attribute = element.FindAttribute("id")) {
            id = attribute->GetValue();
        }
        if (const cXmlNode* attribute = element.FindAttribute("outcome")) {
            finishOutcome = attribute->GetValue();
        }
        if (const cXmlNode* attribute = element.FindAttribute("hint")) {
            hintKind = std::stoi(attribute->GetValue());
        }
    }

    std::string id;
    std::string finishOutcome;
    int hintKind = 0;
    int starts = 0;
    std::size_t updates = 0;

private:
    std::string m_keyword;
    std::vector<int> m_statuses;
};

inline void RegisterScriptCommands()
{
    auto add = [](const char* keyword, std::vector<int> statuses) {
        cCommandFactory::Instance().registry.Register(
            keyword, [keyword, statuses](const std::string&, cLocationForm* owner) -> cCommand* {
                return new cScriptCmd(owner, keyword, statuses);
            });
    };
    add("t_done", {RUN_DONE});
    add("t_skip", {RUN_GO_ON});
    add("t_stop", {RUN_STOP});
    add("t_wait", {RUN_WAIT});
    add("t_wait_once", {RUN_WAIT, RUN_DONE});
}

// Parses scenario text; the document must outlive nothing, the trees copy what they need.
inline void LoadScenario(cGameLogic& logic, const std::string& text)
{
    cXmlDocument document;
    ASSERT_TRUE(document.LoadFromBytes(text.data(), text.size())) << document.GetError();
    logic.LoadStatesFrom(document.GetRoot());
}

// The command with that id under the root, depth first; null when none.
inline cScriptCmd* FindScript(cCommand* root, const std::string& id)
{
    std::vector<cCommand*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
        if (auto* script = dynamic_cast<cScriptCmd*>(command); script != nullptr && script->id == id) {
            return script;
        }
        pending.insert(pending.end(), command->children.rbegin(), command->children.rend());
    }
    return nullptr;
}

} // namespace scenariotest
