#pragma once
// The hint candidates that a walk over a location's commands offers, and the query that walk carries. Plain data
// shared by the scenario's commands, which offer them, and the panel's hint finder, which chooses among them.

#include <cstdint>
#include <string>

// One candidate for the next useful action, found by a hint walk.
struct sHintCandidate
{
    std::int32_t kind = 0;
    std::string object;
    std::string item;
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    // A byte of the command that offered the candidate; the hint finder clears it when it shows the hint.
    std::uint8_t* flag = nullptr;
};

// Kinds of hint candidates.
enum eHintKind
{
    HINT_TAKE = 1,
    HINT_POINT = 2,
    HINT_USE_ITEM = 3,
    HINT_SUB_TAKE = 4,
    HINT_SUB_POINT = 5,
    HINT_SUB_USE_ITEM = 6,
    HINT_SUB_OTHER = 7,
    HINT_SEARCH = 8,
    HINT_MINI_GAME = 9,
    HINT_LOW = 10,
    HINT_EXIT = 11,
    HINT_STATE = 12,
    HINT_FAKE = 13,
};

// The context of the hint walk under way. Commands that narrow it save it, change it for their branch and put
// it back.
struct sHintQuery
{
    std::string filter; // the hovered object in cursor mode, else ""
    std::string object;
    std::string item; // the item the enclosing click needs, "" when none
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

sHintQuery& HintQuery();
void ResetHintQuery();
// A candidate of that kind from the current query.
sHintCandidate MakeHintCandidate(std::int32_t kind);
