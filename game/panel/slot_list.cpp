/*
 * Hands out scene objects from a pool and moves them along a row of slots. Place adds a record,
 * StartLeave and MoveToTarget change a record's state, and Update carries the changes out by
 * calling Step on the records in order. A record's slot is the number of kept records before it,
 * so dropping one makes the later ones slide up. Objects of dropped records return to the end of
 * the pool, where Place takes from first.
 */
#include "game/panel/slot_list.h"

#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_motion.h"

#include <algorithm>
#include <cmath>

namespace {

void SetLocal(cGameObject* object, const cMatrix& m)
{
    object->transform.SetLocalMatrix(m);
    object->motion->SetBasePose(false);
}

// Place and StartLeave start a clip on both players, so it has ended only when neither plays it.
bool ClipPlaying(cGameObject* object, const std::string& name)
{
    return object->motion->IsPlaying(name) || object->animation->IsPlaying(name);
}

} // namespace

// The objects stay owned by the caller. Slots follow the order given while the pool is used from
// its end: with A, B and C, the first Place shows C where A stood.
void cSlotList::SetUp(const std::vector<cGameObject*>& objects)
{
    m_pool = objects;
    m_slots.clear();
    for (cGameObject* object : objects) {
        m_slots.push_back(object->transform.localMatrix);
    }
    m_records.clear();
}

cGameObject* cSlotList::Place(const std::string& name)
{
    if (m_pool.empty()) {
        return nullptr;
    }
    cGameObject* object = m_pool.back();
    m_pool.pop_back();
    // The live count, not the last record's index + 1: a record sliding onto a target keeps its old index, so
    // after a removal that number can reach past the last slot.
    const int index = static_cast<int>(m_records.size());
    object->SetVisible(true);
    SetLocal(object, m_slots[static_cast<std::size_t>(index)]);
    m_records.push_back({index, nullptr, sSlotItem::kAppearing, name, object, nullptr});
    object->motion->Play(name);
    object->animation->Play(name);
    return object;
}

// The pointer goes into m_records, so it is valid only until a record is added or erased.
sSlotItem* cSlotList::FindRecord(const cGameObject* object)
{
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [object](const sSlotItem& record) { return record.object == object; });
    return found != m_records.end() ? &*found : nullptr;
}

// Only marks the record; Step hides the object after the clip has ended. Until then the record
// still counts as a slot, so those behind it stay put. An object without a record is ignored.
void cSlotList::StartLeave(cGameObject* object, const std::string& name)
{
    sSlotItem* record = FindRecord(object);
    if (record == nullptr) {
        return;
    }
    record->state = sSlotItem::kLeaving;
    record->name = name;
    object->motion->Play(name);
    object->animation->Play(name);
}

void cSlotList::MoveToTarget(cGameObject* object, cGameObject* target)
{
    if (sSlotItem* record = FindRecord(object)) {
        record->target = target;
        record->state = target != nullptr ? sSlotItem::kMerging : sSlotItem::kHoming;
        m_movesPending = true;
    }
}

void cSlotList::SetFollower(cGameObject* object, cGameObject* follower)
{
    if (sSlotItem* record = FindRecord(object)) {
        record->follower = follower;
    }
}

// Works in a fixed order: report a new index, move the object, copy it to the follower, then act
// on the state. A record marked removed by the merge test is therefore dropped in this same step,
// while one whose leave clip has just ended is dropped in the next.
bool cSlotList::Step(std::size_t i, int k, float step)
{
    // Callbacks may add records, so the record is looked up again after each.
    const bool moving = m_records[i].state == sSlotItem::kHoming || m_records[i].state == sSlotItem::kMerging;
    sSlotMove move;
    if (m_records[i].index != k && !moving) {
        move.newIndex = k;
        move.oldIndex = m_records[i].index;
        // Called before the record's index changes. The handler can fill in the start matrix,
        // which the move below then uses.
        if (onIndexChanged) {
            onIndexChanged->Invoke(&move);
        }
        m_records[i].index = k;
    }
    sSlotItem& record = m_records[i];
    cGameObject* object = record.object;
    cMatrix m = object->transform.localMatrix;
    if (move.useStart) {
        m = move.start;
    } else {
        // The target's place is read anew in each step, so a target that itself slides is
        // followed. Only x and y are changed below; depth, rotation and scale stay.
        const cVector3d goal = moving && record.target != nullptr
                                   ? record.target->transform.localMatrix.GetTranslation()
                                   : m_slots[static_cast<std::size_t>(k)].GetTranslation();
        const float dx = goal.x - m._41;
        const float dy = goal.y - m._42;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The distance is taken before this step's move, so an object that reaches its target now
        // is marked in the next step.
        if (record.state == sSlotItem::kMerging && d < 0.00001F) {
            record.state = sSlotItem::kRemoved;
        }
        if (d > 0.0F) {
            // At 0.02 seconds a step is 5 units: with d = 20 the object covers a quarter of the
            // way, and with d = 3 the minimum makes it land exactly. The test above keeps d = 0
            // out of the division.
            const float advance = std::min(step, d) / d;
            m._41 += dx * advance;
            m._42 += dy * advance;
        }
    }
    SetLocal(object, m);
    if (record.follower != nullptr) {
        record.follower->transform.SetLocalColor(object->transform.worldColor);
        record.follower->transform.SetWorldMatrix(object->transform.worldMatrix);
        record.follower->motion->SetBasePose(false);
    }
    switch (record.state) {
    case sSlotItem::kAppearing:
        if (!ClipPlaying(object, record.name)) {
            record.state = sSlotItem::kPlaced;
        }
        break;
    case sSlotItem::kLeaving:
        if (!ClipPlaying(object, record.name)) {
            object->SetVisible(false);
            record.state = sSlotItem::kRemoved;
        }
        break;
    case sSlotItem::kRemoved:
        object->SetVisible(false);
        record.object = nullptr; // dropped after the walk
        // Back in the pool before onRemoved runs, so the handler finds it among the free objects.
        m_pool.push_back(object);
        if (onRemoved) {
            onRemoved->Invoke(object);
        }
        return false;
    default:
        break;
    }
    return true;
}

void cSlotList::Update(float dt)
{
    const float step = kSlideSpeed * dt;
    const std::size_t before = m_records.size();
    int k = 0;
    // Records that callbacks add during the walk lie past the old count and get their first step
    // in the next Update.
    for (std::size_t i = 0; i < before && i < m_records.size(); ++i) {
        if (Step(i, k, step)) {
            ++k;
        }
    }
    std::erase_if(m_records, [](const sSlotItem& record) { return record.object == nullptr; });
    if (m_records.size() != before && onCountChanged) {
        onCountChanged->Invoke(this);
    }
    const bool anyMoving = std::any_of(m_records.begin(), m_records.end(), [](const sSlotItem& record) {
        return record.state == sSlotItem::kHoming || record.state == sSlotItem::kMerging;
    });
    // Cleared before the call, so a handler that starts new moves sets the flag again and gets
    // another report.
    if (m_movesPending && !anyMoving) {
        m_movesPending = false;
        if (onMovesDone) {
            onMovesDone->Invoke(this);
        }
    }
}

void cSlotList::HideAll()
{
    m_movesPending = false;
    for (sSlotItem& record : m_records) {
        record.object->SetVisible(false);
        m_pool.push_back(record.object);
    }
    m_records.clear();
}

// Tests the followers, not the listed objects, so a record without one cannot be hit. Where
// several overlap, the earliest record wins.
cGameObject* cSlotList::ItemUnderCursor()
{
    for (sSlotItem& record : m_records) {
        cGameObject* follower = record.follower;
        if (follower != nullptr && follower->bag.effectiveVisible &&
            follower->ControllerHitTest(follower->GetPickRay())) {
            return follower;
        }
    }
    return nullptr;
}
