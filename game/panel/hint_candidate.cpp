/*
 * Keeps one shared query whose object, item and position are copied into each new candidate; the
 * candidate's flag starts null.
 */
#include "game/panel/hint_candidate.h"

sHintQuery& HintQuery()
{
    static sHintQuery query;
    return query;
}

void ResetHintQuery()
{
    HintQuery() = sHintQuery();
}

sHintCandidate MakeHintCandidate(std::int32_t kind)
{
    const sHintQuery& query = HintQuery();
    sHintCandidate candidate;
    candidate.kind = kind;
    candidate.object = query.object;
    candidate.item = query.item;
    candidate.x = query.x;
    candidate.y = query.y;
    candidate.z = query.z;
    return candidate;
}
