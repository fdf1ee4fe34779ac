#pragma once
// The base of every scenario command: a tree built from the scenario document, walked once per frame from the
// command at which the previous frame stopped, saved as its keywords and resume flag, and walked for hints.

#include "game/panel/hint_candidate.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameLogic;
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
    virtual ~cCommand();
    virtual void SaveState(cStream& stream);
    virtual bool LoadXml(const cXmlNode& element);
    virtual bool LoadState(cStream& stream);
    virtual void CollectHints(std::vector<sHintCandidate>& list, bool cursorMode);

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
// Deepest command tree that is read or walked; deeper scenarios are cut with a log line.
constexpr int kMaxCommandDepth = 64;
