#pragma once
// The base of every scenario command: a tree built from the scenario document, walked once per frame from the
// command at which the previous frame stopped, saved as its keywords and resume flag, and walked for hints.
// A sequence nests each action in the one before, so trees grow as deep as a scenario is long: every walk over
// a tree (read, run, save, restore, hints, reset and delete) keeps its own stack instead of recursing.

#include "game/panel/hint_candidate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cGameLogic;
class cHintWalk;
class cLocationForm;
class cStream;
class cXmlNode;

// What Update and a run step return.
enum eRunStatus
{
    RUN_WAIT = 0,  // not finished: the walk stops and the next frame resumes here
    RUN_DONE = 1,  // finished: the matching children run
    RUN_GO_ON = 2, // did nothing this frame: the next sibling is tried
    RUN_STOP = 3,  // the walk ends for this frame
};

class cCommand
{
public:
    explicit cCommand(cLocationForm* commandOwner);
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;

    // Called by the run step when the command is not in progress.
    virtual void Start() = 0;
    virtual int Update() = 0;
    // One "item" parameter; the base ignores it.
    virtual void LoadItem(const cXmlNode& item);
    // Before each matching child runs.
    virtual void BeforeChild() {}
    virtual std::string GetKeyword() const = 0;
    // Deletes the whole subtree.
    virtual ~cCommand();
    // The command's own attributes, read before its items and sub-commands.
    virtual void ReadElement(const cXmlNode& /*element*/) {}
    // Once the items and sub-commands of the command are read.
    virtual void FinishRead() {}
    // This command's step of the hint walk: offers its candidates and plans the walk of its children (the base
    // plans every child).
    virtual void PlanHints(cHintWalk& walk);

    // Reads `result`, the items and the sub-commands of the element, and theirs. Sub-commands deeper than
    // kMaxCommandDepth below this one are left out with a log line (false); everything else is kept.
    bool LoadXml(const cXmlNode& element);
    // The preorder walk of the tree from this command: keyword and resume flag of each.
    void SaveState(cStream& stream);
    // False at the first keyword that does not match the tree, or when the stream ends.
    bool LoadState(cStream& stream);
    void CollectHints(std::vector<sHintCandidate>& list, bool cursorMode);

    // One run step of this command and, when it finishes, of its children; the command at which it stopped is
    // written into the resume cell.
    int Run(cCommand*& resume);

    // Commands made while the tree is read share the logic of the command that read them.
    void SetLogic(cGameLogic* gameLogic) { logic = gameLogic; }
    cGameLogic* GetLogic() const { return logic; }

    bool inProgress = false;
    bool hintWalk = false;
    std::string result;
    std::string outcome;
    cLocationForm* owner;
    cGameLogic* logic = nullptr;
    std::vector<cCommand*> children;
};

// One hint walk over command trees. Each command visited plans its part (PlanHints); what it plans runs in the
// planned order before the walk goes on, so the walk needs no recursion however deep the trees are.
class cHintWalk
{
public:
    cHintWalk(std::vector<sHintCandidate>& list, bool cursorMode);
    void Run(cCommand& start);

    // Planned by the current step, in this order.
    void Visit(cCommand* command);
    void Then(std::function<void()> action);
    // The hint-walk flag of the command stays on while its children are visited: all of them, or those whose
    // result is the branch.
    void Children(cCommand& command);
    void Branch(cCommand& command, const std::string& branch);

    bool CursorMode() const { return m_cursorMode; }
    // Where candidates go: the walk's list, or the innermost own list.
    std::vector<sHintCandidate>& List() { return *m_lists.back(); }
    // Candidates found until EndOwnList go to a list of their own, which EndOwnList hands back.
    void BeginOwnList();
    std::vector<sHintCandidate> EndOwnList();

private:
    struct sStep
    {
        cCommand* command = nullptr;
        std::function<void()> action;
    };

    bool m_cursorMode;
    std::vector<sStep> m_pending; // the next step last
    std::vector<sStep> m_plan;    // what the current step planned, in order
    std::vector<std::vector<sHintCandidate>*> m_lists;
    std::vector<std::unique_ptr<std::vector<sHintCandidate>>> m_ownLists;
};

// The root of one state: runs its children at once.
class cStateDeclaration : public cCommand
{
public:
    using cCommand::cCommand;
    // Built from the state element; a failed read still gives the root with the children read so far.
    static cStateDeclaration* Create(const cXmlNode& element, cLocationForm* owner, cGameLogic* logic);

    void Start() override {}
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "state_declaration"; }
};

// One frame's walk from the resume command; returns where the next frame starts: the waiting command, or the
// current state root of the logic when the walk ended.
cCommand* RunCommandTree(cCommand* start);
// Clears the in-progress flag of the command and of every descendant.
void ResetCommandTree(cCommand* command);

// Longest keyword a saved command tree may hold; a longer one means the stream is damaged.
constexpr std::uint32_t kMaxSavedKeyword = 64;
// Deepest command below the one a tree is read from; deeper sub-commands are left out with a log line.
constexpr int kMaxCommandDepth = 4096;
