/*
 * Builds scenario commands into trees, runs them frame by frame, saves and restores their
 * position, and collects hints from them. RunCommandTree enters at the command where the last
 * frame stopped and returns the one for the next frame. When a command finishes, its outcome
 * selects the children whose result equals it; a waiting command stays in progress so that it is
 * not started twice. Saving and restoring walk the tree in the same order, so the tree must have
 * the same shape both times. Hint walks run the steps that each command plans.
 */
#include "game/scenario/command.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/commands/command_services.h"
#include "game/scenario/game_logic.h"

#include <algorithm>
#include <utility>

namespace {

// The commands of an element's subtree, itself included; items are parameters, not commands.
std::size_t CountCommands(const cXmlNode& element)
{
    std::size_t count = 0;
    std::vector<const cXmlNode*> pending{&element};
    while (!pending.empty()) {
        const cXmlNode* node = pending.back();
        pending.pop_back();
        if (node->GetName() == "item") {
            continue;
        }
        ++count;
        for (const cXmlNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            pending.push_back(child);
        }
    }
    return count;
}

void BeginRead(cCommand& command, const cXmlNode& element)
{
    // A missing attribute leaves the result empty, which matches a parent whose outcome was never
    // set.
    command.result = GetXmlAttribute(&element, "result", std::string());
    command.ReadElement(element);
}

// Start and Update of one command. RUN_DONE means that its children are to be walked now; a command that
// finishes without children ends the walk.
int RunOwnStep(cCommand& command, cCommand*& resume)
{
    if (!command.inProgress) {
        command.Start();
    }
    const int status = command.Update();
    if (status == RUN_WAIT) {
        command.inProgress = true;
        resume = &command;
        return RUN_WAIT;
    }
    command.inProgress = false;
    // RUN_GO_ON and RUN_STOP leave the resume cell as it was.
    if (status != RUN_DONE) {
        return status;
    }
    resume = &command;
    return command.children.empty() ? RUN_STOP : RUN_DONE;
}

} // namespace

cCommand::cCommand(cLocationForm* commandOwner) : owner(commandOwner) {}

cCommand::~cCommand()
{
    // Each command is emptied before it is deleted, so no destructor deletes more than itself.
    std::vector<cCommand*> doomed = std::move(children);
    children.clear();
    while (!doomed.empty()) {
        cCommand* command = doomed.back();
        doomed.pop_back();
        doomed.insert(doomed.end(), command->children.begin(), command->children.end());
        command->children.clear();
        delete command;
    }
}

void cCommand::LoadItem(const cXmlNode& /*item*/) {}

// Walks depth first from this command. With an outcome of "yes" and children whose results are
// "no", "yes" and "yes", the first is skipped and the second runs. The third is tried only if the
// second did nothing, or if it finished and nothing below it did anything.
int cCommand::Run(cCommand*& resume)
{
    int status = RunOwnStep(*this, resume);
    if (status != RUN_DONE) {
        return status;
    }
    struct sFrame
    {
        cCommand* command;
        std::size_t next;
    };
    // The commands whose children are being tried, each with the next child to try.
    std::vector<sFrame> path{{this, 0}};
    while (!path.empty()) {
        sFrame& frame = path.back();
        cCommand* parent = frame.command;
        while (frame.next < parent->children.size() && parent->children[frame.next]->result != parent->outcome) {
            ++frame.next;
        }
        if (frame.next == parent->children.size()) {
            // No child did anything: the parent did not fire, and its own parent tries its next child.
            path.pop_back();
            continue;
        }
        // The index moves on before the child runs, so coming back to this frame tries the next
        // sibling.
        cCommand* child = parent->children[frame.next++];
        parent->BeforeChild();
        status = RunOwnStep(*child, resume);
        if (status == RUN_WAIT) {
            return RUN_WAIT;
        }
        if (status == RUN_STOP) {
            return RUN_STOP;
        }
        if (status == RUN_DONE) {
            // The push may move the frames in memory, so the frame reference must not be used
            // after it.
            path.push_back({child, 0});
        }
    }
    return RUN_GO_ON;
}

bool cCommand::LoadXml(const cXmlNode& element)
{
    struct sFrame
    {
        cCommand* command;
        const cXmlNode* next;
        int depth;
    };
    BeginRead(*this, element);
    std::size_t leftOut = 0;
    std::vector<sFrame> open{{this, element.GetFirstChild(), 0}};
    while (!open.empty()) {
        sFrame& frame = open.back();
        const cXmlNode* child = frame.next;
        if (child == nullptr) {
            cCommand* read = frame.command;
            open.pop_back();
            // A command's frame closes only after those of its sub-commands, so their FinishRead
            // calls come before its own.
            read->FinishRead();
            continue;
        }
        // The frame is advanced here because the push at the end of the loop may invalidate the
        // reference.
        frame.next = child->GetNext();
        cCommand* parent = frame.command;
        const int depth = frame.depth + 1;
        if (child->GetName() == "item") {
            parent->LoadItem(*child);
            continue;
        }
        // Direct sub-commands have depth 1, so depth 4096 is still kept and 4097 is left out
        // together with everything below it.
        if (depth > kMaxCommandDepth) {
            leftOut += CountCommands(*child);
            continue;
        }
        cCommand* command = cCommandFactory::Instance().Create(child->GetName(), parent->owner);
        // An element the factory gives no command for is skipped with its whole subtree; it is not
        // counted as left out.
        if (command == nullptr) {
            continue;
        }
        // The logic is passed on before the element is read, so ReadElement and the deeper
        // commands can use it.
        command->SetLogic(parent->logic);
        parent->children.push_back(command);
        BeginRead(*command, *child);
        open.push_back({command, child->GetFirstChild(), depth});
    }
    if (leftOut != 0) {
        LOG_ERROR("Location '%s', state '%s': %zu commands nested deeper than %d levels are left out; the commands "
                  "above them are kept.\n",
                  CommandWindowName(*this).c_str(), GetXmlAttribute(&element, "name", std::string()).c_str(), leftOut,
                  kMaxCommandDepth);
        return false;
    }
    return true;
}

void cCommand::SaveState(cStream& stream)
{
    const cCommand* resumeCommand = logic != nullptr ? logic->GetResumeCommand() : nullptr;
    std::vector<cCommand*> pending{this};
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
        WriteString(stream, command->GetKeyword());
        stream.WriteU8(command == resumeCommand ? 1 : 0);
        // Children are pushed in reverse so that the first is popped first: for A and B, A and its
        // whole subtree are written before B. LoadState must push in the same order.
        pending.insert(pending.end(), command->children.rbegin(), command->children.rend());
    }
}

bool cCommand::LoadState(cStream& stream)
{
    std::vector<cCommand*> pending{this};
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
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
        // The saved records hold no child counts, so the existing tree alone decides which command
        // each record belongs to. After a mismatch the rest cannot be assigned.
        if (keyword != command->GetKeyword()) {
            return false;
        }
        if (flag != 0 && command->logic != nullptr) {
            command->logic->SetResumeCommand(command);
        }
        pending.insert(pending.end(), command->children.rbegin(), command->children.rend());
    }
    return true;
}

void cCommand::PlanHints(cHintWalk& walk)
{
    walk.Children(*this);
}

void cCommand::CollectHints(std::vector<sHintCandidate>& list, bool cursorMode)
{
    cHintWalk walk(list, cursorMode);
    walk.Run(*this);
}

cHintWalk::cHintWalk(std::vector<sHintCandidate>& list, bool cursorMode) : m_cursorMode(cursorMode), m_lists{&list} {}

// Each step fills the plan, which is then moved to the pending stack in reverse. If a step plans
// A, B and C, A is on top, and whatever A plans goes above B, so B waits until everything under A
// has run.
void cHintWalk::Run(cCommand& start)
{
    m_pending.push_back(sStep{&start, {}});
    while (!m_pending.empty()) {
        // The step is moved out of the stack first, since running it leads to new steps being
        // pushed there.
        sStep step = std::move(m_pending.back());
        m_pending.pop_back();
        m_plan.clear();
        if (step.command != nullptr) {
            step.command->PlanHints(*this);
        } else {
            step.action();
        }
        // The first planned step runs next.
        std::move(m_plan.rbegin(), m_plan.rend(), std::back_inserter(m_pending));
    }
    m_plan.clear();
}

void cHintWalk::Visit(cCommand* command)
{
    if (command != nullptr) {
        m_plan.push_back(sStep{command, {}});
    }
}

void cHintWalk::Then(std::function<void()> action)
{
    m_plan.push_back(sStep{nullptr, std::move(action)});
}

void cHintWalk::Children(cCommand& command)
{
    command.hintWalk = true;
    for (cCommand* child : command.children) {
        Visit(child);
    }
    // Planned after the children, this step clears the flag only when their whole subtrees have
    // been visited. It holds a reference, so the command must outlive the walk.
    Then([&command] { command.hintWalk = false; });
}

void cHintWalk::Branch(cCommand& command, const std::string& branch)
{
    command.hintWalk = true;
    for (cCommand* child : command.children) {
        if (child->result == branch) {
            Visit(child);
        }
    }
    Then([&command] { command.hintWalk = false; });
}

void cHintWalk::BeginOwnList()
{
    // Each list is allocated separately, so the pointers in m_lists stay valid when m_ownLists
    // grows.
    m_ownLists.push_back(std::make_unique<std::vector<sHintCandidate>>());
    m_lists.push_back(m_ownLists.back().get());
}

// Calls must pair with BeginOwnList and may nest; the innermost list is closed first. Without an
// open list there is nothing to take, and the walk's own list would be popped.
std::vector<sHintCandidate> cHintWalk::EndOwnList()
{
    std::vector<sHintCandidate> own = std::move(*m_ownLists.back());
    m_ownLists.pop_back();
    m_lists.pop_back();
    return own;
}

cStateDeclaration* cStateDeclaration::Create(const cXmlNode& element, cLocationForm* owner, cGameLogic* logic)
{
    auto* root = new cStateDeclaration(owner);
    // Sub-commands copy the logic from their parent while being read, so the root needs it before
    // LoadXml.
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
    // Finished commands write the resume cell too, so it is used only when the walk ended in a
    // wait.
    if (start->Run(resume) == RUN_WAIT) {
        return resume;
    }
    cGameLogic* logic = start->GetLogic();
    return logic != nullptr ? logic->GetState("") : nullptr;
}

void ResetCommandTree(cCommand* command)
{
    std::vector<cCommand*> pending;
    if (command != nullptr) {
        pending.push_back(command);
    }
    while (!pending.empty()) {
        cCommand* next = pending.back();
        pending.pop_back();
        // Once the flag is cleared, the next run step calls Start again. The outcome and the
        // logic's resume command are left unchanged.
        next->inProgress = false;
        pending.insert(pending.end(), next->children.begin(), next->children.end());
    }
}
