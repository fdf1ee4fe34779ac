/*
 * Keeps the state of one saved game and carries scene state between live objects and a record for
 * each location. Saving files an object's flags, matrix and clips under a dotted path of names,
 * and restoring looks the same paths up, so both must start from the same prefix. Other calls
 * change the recorded variables, flags and clips without touching the scene, and their effect on
 * it comes with the next restore. m_recordLock is taken for lookups in the location records.
 */
#include "game/profile/game_profile.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "game/profile/scene_state_object.h"

#include <algorithm>
#include <cmath>

namespace {

// Not owned. Activate sets it and the destructor of the active profile clears it.
cGameProfile* g_currentGameProfile = nullptr;

// Scene trees come from scene descriptions; a deeper one than this is cut off with a log line.
constexpr int kMaxSceneDepth = 256;

// "location.rest" split at the first dot; false without one.
bool SplitKey(const std::string& key, std::string& location, std::string& rest)
{
    // "hall.table.cup" gives the location "hall" and the rest "table.cup"; later dots belong to
    // the path.
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) {
        return false;
    }
    location = key.substr(0, dot);
    rest = key.substr(dot + 1);
    return true;
}

// An empty prefix adds no leading dot. The path is the key of the record, so siblings need
// different names to be kept apart.
std::string ChildPath(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + "." + name;
}

// Records the children of the object, not the object itself. Entries are overwritten path by path,
// so what was saved for an object that is no longer in the scene stays in the record.
void SaveChildren(sLocationState& record, const std::string& prefix, cSceneStateObject& object, int depth)
{
    if (depth >= kMaxSceneDepth) {
        LOG_ERROR("The scene under '%s' is deeper than %i levels; the rest is not saved\n", prefix.c_str(),
                  kMaxSceneDepth);
        return;
    }
    object.ForEachChild([&](cSceneStateObject& child) {
        const std::string path = ChildPath(prefix, child.GetName());
        sObjectState& state = record.objects[path];
        state.enabled = child.IsEnabled();
        state.visible = child.IsVisible();
        child.GetLocalMatrix(state.matrix);
        // These four are the last column. Forcing it to 0, 0, 0, 1 stores a plain affine matrix;
        // the translation at 12 to 14 is untouched.
        state.matrix[3] = state.matrix[7] = state.matrix[11] = 0.0f;
        state.matrix[15] = 1.0f;

        // The name stays empty without a player, which keeps the time and length calls below from
        // being reached.
        const std::string animation = child.HasAnimationPlayer() ? child.GetCurrentAnimation() : std::string();
        if (!animation.empty()) {
            sAnimationState& saved = record.animations[path];
            saved.name = animation;
            saved.playing = child.IsAnyAnimationPlaying();
            // A length of zero has no fraction: the animation is at its start.
            const float length = child.GetAnimationLength();
            // 1.5 seconds into an animation of 6 is saved as 0.25. The restore multiplies by the
            // length it finds then.
            saved.position = length > 0.0f ? child.GetAnimationTime() / length : 0.0f;
        } else {
            // An earlier save may have left an entry here, and the restore would start that old
            // animation again.
            record.animations.erase(path);
        }

        const std::string clip = child.GetCurrentClip();
        if (!clip.empty()) {
            sAnimationState& saved = record.motions[path];
            saved.name = clip;
            saved.playing = child.IsClipPlaying();
            // Kept in seconds, not as a fraction.
            saved.position = child.GetMotionTime();
            saved.backward = !child.IsClipForward();
        } else {
            record.motions.erase(path);
        }
        SaveChildren(record, path, child, depth + 1);
    });
}

// Parents are handled before their children. The apply flag governs matrices only: below an object
// saved as hidden it turns false and the matrices there are left alone, while flags and clips are
// still restored. A child with no recorded state passes the flag on unchanged.
void RestoreChildren(const sLocationState& record, const std::string& prefix, cSceneStateObject& object, bool apply,
                     int depth)
{
    if (depth >= kMaxSceneDepth) {
        LOG_ERROR("The scene under '%s' is deeper than %i levels; the rest is not restored\n", prefix.c_str(),
                  kMaxSceneDepth);
        return;
    }
    object.ForEachChild([&](cSceneStateObject& child) {
        const std::string path = ChildPath(prefix, child.GetName());
        bool handDown = apply;
        auto state = record.objects.find(path);
        if (state != record.objects.end()) {
            child.SetEnabled(state->second.enabled);
            // Read before the change, to tell an object that turns visible now from one that
            // already was.
            const bool wasVisible = child.IsVisible();
            child.SetVisible(state->second.visible);
            // The ancestors already have their restored flags here. The mark is set only for an
            // object that turns visible while something above it is still hidden.
            if (!wasVisible && state->second.visible && !child.IsEffectivelyVisible()) {
                child.SkipDrawUntilUpdate();
            }
            handDown = apply && state->second.visible;
            if (handDown) {
                child.SetLocalMatrix(state->second.matrix);
            }
        }
        auto animation = record.animations.find(path);
        if (animation != record.animations.end() && child.HasAnimationPlayer()) {
            const sAnimationState& saved = animation->second;
            child.PlayAnimation(saved.name);
            // If the saved animation did not become the current one, stopping it or setting its
            // time would hit another.
            if (child.GetCurrentAnimation() == saved.name) {
                if (!saved.playing) {
                    child.StopAnimation();
                }
                const float length = child.GetAnimationLength();
                // Set after Play and Stop, so the saved place is the last word. A damaged position
                // that is not finite is passed over.
                if (std::isfinite(saved.position) && length > 0.0f) {
                    child.SetAnimationTime(saved.position * length);
                }
            }
        }
        auto motion = record.motions.find(path);
        if (motion != record.motions.end()) {
            const sAnimationState& saved = motion->second;
            child.PlayClip(saved.name);
            child.SetMotionForward(!saved.backward);
            if (!saved.playing) {
                child.StopMotion();
            }
            if (child.GetCurrentClip() == saved.name && std::isfinite(saved.position)) {
                child.SetMotionTime(saved.position);
            }
        }
        RestoreChildren(record, path, child, handDown, depth + 1);
    });
}

} // namespace

cGameProfile::cGameProfile()
{
    Reset();
}

cGameProfile::~cGameProfile()
{
    // Another profile may have been activated since; that one stays current.
    if (g_currentGameProfile == this) {
        g_currentGameProfile = nullptr;
    }
}

void cGameProfile::Activate()
{
    cProfile::Activate();
    g_currentGameProfile = this;
}

bool cGameProfile::WriteBody(cStream& stream)
{
    // Held for the whole write, so a scene save on another thread cannot change the records
    // halfway through.
    std::lock_guard lock(m_recordLock);
    return WriteGameProfileFields(stream, *this);
}

bool cGameProfile::ReadBody(cStream& stream)
{
    // An empty stream is no error: the fields stay as they are.
    if (stream.GetSize() == 0) {
        return true;
    }
    // Read into a local first and without the lock, so the live fields are replaced in one go and
    // only after a full read.
    sGameProfileFields read;
    const bool ok = ReadGameProfileFields(stream, read);
    std::lock_guard lock(m_recordLock);
    if (!ok) {
        // Half a saved game is worse than none: start from the beginning.
        LOG_ERROR("The saved game of '%s' is damaged; it starts from the beginning\n", ToUtf8(GetName()).c_str());
        // Reset takes m_recordLock again while it is held here, so the lock has to be one that its
        // own thread can take twice.
        Reset();
        return false;
    }
    // The diary page does not come from the stream: the present one is carried over before the
    // assignment replaces all fields.
    read.currentDiaryPage = std::move(currentDiaryPage);
    static_cast<sGameProfileFields&>(*this) = std::move(read);
    return true;
}

void cGameProfile::Reset()
{
    std::lock_guard lock(m_recordLock);
    // Assigns only the saved fields' part of the object; what belongs to cProfile, such as the
    // name, is kept.
    static_cast<sGameProfileFields&>(*this) = sGameProfileFields();
}

void cGameProfile::SetLocation(const std::string& name)
{
    if (name.empty()) {
        LOG_INFO("Empty location\n");
        return;
    }
    location = name;
}

// A key without a dot means the current location: with location "hall", "door" is the same as
// "hall.door". A location or variable that does not exist yet is created empty.
std::string& cGameProfile::GetVariable(const std::string& key)
{
    std::string where;
    std::string variable;
    if (!SplitKey(key, where, variable)) {
        where = location;
        variable = key;
    }
    std::lock_guard lock(m_recordLock);
    return locations[where].variables[variable];
}

void cGameProfile::ChangeItemCount(const std::string& item, int delta)
{
    auto entry = std::find_if(inventory.begin(), inventory.end(),
                              [&](const sInventoryEntry& candidate) { return candidate.name == item; });
    if (entry == inventory.end()) {
        // Taking away an item that is not there does nothing.
        if (delta > 0) {
            inventory.push_back({item, static_cast<std::uint32_t>(delta)});
        }
        return;
    }
    // Worked out in 64 signed bits, so 3 with a delta of -5 gives -2 and removes the entry instead
    // of wrapping to a huge count. The upper end stops at UINT32_MAX.
    const std::int64_t count = static_cast<std::int64_t>(entry->count) + delta;
    if (count <= 0) {
        inventory.erase(entry);
    } else {
        entry->count = static_cast<std::uint32_t>(std::min<std::int64_t>(count, UINT32_MAX));
    }
}

// The caller must hold m_recordLock while it uses the pointer. Unlike GetVariable, this needs the
// location in the key and creates nothing.
sObjectState* cGameProfile::FindObjectState(const std::string& key)
{
    std::string where;
    std::string path;
    if (!SplitKey(key, where, path)) {
        return nullptr;
    }
    auto record = locations.find(where);
    if (record == locations.end()) {
        return nullptr;
    }
    auto state = record->second.objects.find(path);
    return state == record->second.objects.end() ? nullptr : &state->second;
}

// Shared by the four calls below: the member pointer picks the flag, and a null set or get skips
// that half. For an object with no recorded state it returns false and leaves the output as it
// was.
bool cGameProfile::AccessObjectFlag(const std::string& key, bool sObjectState::*flag, const bool* set, bool* get)
{
    std::lock_guard lock(m_recordLock);
    sObjectState* state = FindObjectState(key);
    if (state == nullptr) {
        return false;
    }
    if (set != nullptr) {
        state->*flag = *set;
    }
    if (get != nullptr) {
        *get = state->*flag;
    }
    return true;
}

bool cGameProfile::SetObjectVisible(const std::string& key, bool visible)
{
    return AccessObjectFlag(key, &sObjectState::visible, &visible, nullptr);
}

bool cGameProfile::SetObjectEnabled(const std::string& key, bool enabled)
{
    return AccessObjectFlag(key, &sObjectState::enabled, &enabled, nullptr);
}

bool cGameProfile::GetObjectVisible(const std::string& key, bool& visible)
{
    return AccessObjectFlag(key, &sObjectState::visible, nullptr, &visible);
}

bool cGameProfile::GetObjectEnabled(const std::string& key, bool& enabled)
{
    return AccessObjectFlag(key, &sObjectState::enabled, nullptr, &enabled);
}

// Goes by clip name, so it reaches all objects of the location whose recorded clip has that name.
// True means that the location has a record, even if no clip matched.
bool cGameProfile::SetAnimationPlaying(const std::string& where, const std::string& name, bool playing, bool restart)
{
    std::lock_guard lock(m_recordLock);
    auto record = locations.find(where);
    if (record == locations.end()) {
        return false;
    }
    for (auto* states : {&record->second.motions, &record->second.animations}) {
        for (auto& [path, state] : *states) {
            if (state.name == name) {
                state.playing = playing;
                if (restart) {
                    // Zero is the start for both kinds, a motion's seconds and an animation's
                    // fraction.
                    state.position = 0.0f;
                }
            }
        }
    }
    return true;
}

// The argument is the direction wanted, so true stores backward as false. Animations are left out
// because the restore reads the direction only for motions.
bool cGameProfile::SetAnimationBackward(const std::string& where, const std::string& name, bool forward)
{
    std::lock_guard lock(m_recordLock);
    auto record = locations.find(where);
    if (record == locations.end()) {
        return false;
    }
    for (auto& [path, state] : record->second.motions) {
        if (state.name == name) {
            state.backward = !forward;
        }
    }
    return true;
}

// Creates the location's record on its first save. The lock is held for the whole walk over the
// scene.
void cGameProfile::SaveSceneState(const std::string& where, const std::string& prefix, cSceneStateObject& object)
{
    std::lock_guard lock(m_recordLock);
    SaveChildren(locations[where], prefix, object, 0);
}

bool cGameProfile::RestoreSceneState(const std::string& where, const std::string& prefix, cSceneStateObject& object,
                                     bool applyMatrices)
{
    // Works on a copy, so the lock is not held while scene objects start clips and change state.
    sLocationState record;
    if (CopyLocationRecord(where, record)) {
        RestoreChildren(record, prefix, object, applyMatrices, 0);
    }
    // A location never saved leaves the scene as it is and counts as success too.
    return true;
}

bool cGameProfile::CopyLocationRecord(const std::string& where, sLocationState& record)
{
    std::lock_guard lock(m_recordLock);
    auto found = locations.find(where);
    if (found == locations.end()) {
        return false;
    }
    record = found->second;
    return true;
}

// Returns a copy that the caller owns and can read without the lock, or null when the location has
// no record.
std::unique_ptr<cMemoryStream> cGameProfile::CopyLogicStream(const std::string& where)
{
    std::lock_guard lock(m_recordLock);
    auto found = locations.find(where);
    if (found == locations.end()) {
        return nullptr;
    }
    auto logic = std::make_unique<cMemoryStream>(found->second.logic);
    // Rewound so that reading starts at the beginning, wherever the stored stream stood.
    logic->Seek(0, cStream::kSeekBegin);
    return logic;
}

// Null until a profile is activated, and again once the active one is destroyed.
cGameProfile* GetCurrentGameProfile()
{
    return g_currentGameProfile;
}

std::unique_ptr<cProfile> CreateGameProfile()
{
    return std::make_unique<cGameProfile>();
}
