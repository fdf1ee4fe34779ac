#include "game/scenario/command.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/game_logic.h"

namespace {

// How deep the tree being read is; the scenario reader is only used on the thread that builds the location.
thread_local int t_loadDepth = 0;

struct sDepthGuard
{
    sDepthGuard() { ++t_loadDepth; }
    ~sDepthGuard() { --t_loadDepth; }
    sDepthGuard(const sDepthGuard&) = delete;
    sDepthGuard& operator=(const sDepthGuard&) = delete;
};

} // namespace

cCommand::cCommand(cLocationForm* commandOwner) : owner(commandOwner) {}

cCommand::~cCommand()
{
    for (cCommand* child : children) {
        delete child;
    }
}

void cCommand::LoadItem(const cXmlNode& /*item*/) {}

int cCommand::Run(cCommand*& resume)
{
    if (!inProgress) {
        Start();
    }
    const int status = Update();
    if (status == RUN_WAIT) {
        inProgress = true;
        resume = this;
        return RUN_WAIT;
    }
    inProgress = false;
    if (status != RUN_DONE) {
        return status;
    }
    resume = this;
    if (children.empty()) {
        return RUN_STOP;
    }
    for (cCommand* child : children) {
        if (child->result != outcome) {
            continue;
        }
        BeforeChild();
        const int childStatus = child->Run(resume);
        if (childStatus == RUN_WAIT) {
            return RUN_WAIT;
        }
        if (childStatus == RUN_DONE || childStatus == RUN_STOP) {
            return RUN_STOP;
        }
    }
    return RUN_GO_ON;
}

bool cCommand::LoadXml(const cXmlNode& element)
{
    sDepthGuard depth;
    result = GetXmlAttribute(&element, "result", std::string());
    for (const cXmlNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == "item") {
            LoadItem(*child);
            continue;
        }
        if (t_loadDepth >= kMaxCommandDepth) {
            LOG_ERROR("Error: command '%s' nested deeper than %d levels; the rest is left out.\n",
                      child->GetName().c_str(), kMaxCommandDepth);
            return false;
        }
        cCommand* command = cCommandFactory::Instance().Create(child->GetName(), owner);
        if (command == nullptr) {
            continue;
        }
        command->SetLogic(logic);
        if (!command->LoadXml(*child)) {
            LOG_INFO("Error: command '%s' unknown.\n", child->GetName().c_str());
            delete command;
            return false;
        }
        children.push_back(command);
    }
    return true;
}

void cCommand::SaveState(cStream& stream)
{
    WriteString(stream, GetKeyword());
    const bool isResume = logic != nullptr && logic->GetResumeCommand() == this;
    stream.WriteU8(isResume ? 1 : 0);
    for (cCommand* child : children) {
        child->SaveState(stream);
    }
}

bool cCommand::LoadState(cStream& stream)
{
    // The length is checked against what is left and a keyword's longest length before anything is read,
    // so a damaged saved game cannot ask for a huge buffer.
    std::uint32_t length = 0;
    if (!stream.ReadU32(length) || length > kMaxSavedKeyword ||
        length > static_cast<std::uint64_t>(stream.Remaining())) {
        return false;
    }
    std::string keyword(length, '\0');
    std::uint8_t flag = 0;
    if (!stream.ReadBytes(keyword.data(), length) || !stream.ReadU8(flag)) {
        return false;
    }
    if (keyword != GetKeyword()) {
        return false;
    }
    for (cCommand* child : children) {
        if (!child->LoadState(stream)) {
            return false;
        }
    }
    if (flag != 0 && logic != nullptr) {
        logic->SetResumeCommand(this);
    }
    return true;
}

void cCommand::CollectHints(std::vector<sHintCandidate>& list, bool cursorMode)
{
    hintWalk = true;
    for (cCommand* child : children) {
        child->CollectHints(list, cursorMode);
    }
    hintWalk = false;
}

cStateDeclaration* cStateDeclaration::Create(const cXmlNode& element, cLocationForm* owner, cGameLogic* logic)
{
    auto* root = new cStateDeclaration(owner);
    root->SetLogic(logic);
    root->LoadXml(element);
    return root;
}

cCommand* RunCommandTree(cCommand* start)
{
    if (start == nullptr) {
        return nullptr;
    }
    cCommand* resume = nullptr;
    if (start->Run(resume) == RUN_WAIT) {
        return resume;
    }
    cGameLogic* logic = start->GetLogic();
    return logic != nullptr ? logic->GetState("") : nullptr;
}

void ResetCommandTree(cCommand* command)
{
    if (command == nullptr) {
        return;
    }
    command->inProgress = false;
    for (cCommand* child : command->children) {
        ResetCommandTree(child);
    }
}
