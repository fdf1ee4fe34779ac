#pragma once
// A changing list of scene objects laid out in a fixed row of slots: a new entry takes the next slot while it
// plays its appear clip, the others slide at 250 units a second to close a gap, a leaving entry plays its clip
// and goes back to the pool, and an entry can slide onto another and vanish there. The objects belong to the
// owner's scene; their positions at set-up are the slots.

#include "engine/foundation/core/delegate.h"
#include "engine/foundation/math/matrix.h"

#include <string>
#include <vector>

class cGameObject;
class cSlotList;

// What the index-changed callback gets. Setting use-start makes the object jump to the start matrix (as its
// whole local matrix) instead of sliding in this step.
struct sSlotMove
{
    int newIndex = 0;
    int oldIndex = 0;
    bool useStart = false;
    cMatrix start;
};

struct sSlotItem
{
    enum eState
    {
        kAppearing = 1,
        kPlaced = 2,
        kLeaving = 3,
        kRemoved = 4,
        kHoming = 5, // moving onto a target that is none: back to its own slot
        kMerging = 6,
    };

    int index = 0;
    cGameObject* target = nullptr;
    int state = kAppearing;
    std::string name;
    cGameObject* object = nullptr;
    cGameObject* follower = nullptr;
};

class cSlotList
{
public:
    static constexpr float kSlideSpeed = 250.0F;

    void SetUp(const std::vector<cGameObject*>& objects);
    // The last free object, shown in the next slot and playing the clip; null when none is free.
    cGameObject* Place(const std::string& name);
    void StartLeave(cGameObject* object, const std::string& name);
    void MoveToTarget(cGameObject* object, cGameObject* target);
    void SetFollower(cGameObject* object, cGameObject* follower);
    void Update(float dt);
    // Every object back to the pool, hidden; no callback runs.
    void HideAll();
    cGameObject* ItemUnderCursor();

    const std::vector<sSlotItem>& Records() const { return m_records; }
    const std::vector<cGameObject*>& Pool() const { return m_pool; }
    const std::vector<cMatrix>& Slots() const { return m_slots; }

    cDelegateRef<sSlotMove*> onIndexChanged;
    cDelegateRef<cSlotList*> onCountChanged;
    cDelegateRef<cSlotList*> onMovesDone;
    cDelegateRef<cGameObject*> onRemoved;

private:
    sSlotItem* FindRecord(const cGameObject* object);
    // One record's step at slot k; false when the record is dropped.
    bool Step(std::size_t i, int k, float step);

    std::vector<cGameObject*> m_pool;
    std::vector<cMatrix> m_slots;
    std::vector<sSlotItem> m_records;
    bool m_movesPending = false;
};
