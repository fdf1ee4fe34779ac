#pragma once
// The saved game of one player: where play continues, what the player carries, the recorded state of every
// visited location and the progress of every feature. Stored as the body of the player's ".profile" file.

#include "engine/foundation/io/stream.h"
#include "game/profile/profile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class cSceneStateObject;

struct sInventoryEntry
{
    std::string name;
    std::uint32_t count = 0;
    bool operator==(const sInventoryEntry&) const = default;
};

struct sObjectState
{
    // Row vectors; only the first three columns of each row are saved, the fourth is 0, 0, 0, 1.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool enabled = true;
    bool visible = true;
    bool operator==(const sObjectState&) const = default;
};

struct sAnimationState
{
    std::string name;
    // Seconds into a motion clip; a fraction 0..1 of a model animation's length.
    float position = 0.0f;
    bool playing = false;
    bool backward = false;
    bool operator==(const sAnimationState&) const = default;
};

struct sLocationState
{
    std::map<std::string, sObjectState> objects;
    std::map<std::string, sAnimationState> motions;
    std::map<std::string, sAnimationState> animations;
    std::string logicState;
    std::map<std::string, std::string> variables;
    bool panelShown = false;
    // The saved command tree of the current scenario state, kept as bytes.
    cMemoryStream logic;
};

struct sAimRecord
{
    std::uint32_t state = 0; // 0 known, 1 active, 2 completed
    std::string name;
    std::u16string text;
    bool operator==(const sAimRecord&) const = default;
};

struct sIspyRecord
{
    std::vector<std::string> items;
    std::vector<bool> found;
    std::string control;
    std::string type;
    bool reserved = false;
    bool open = false;
    bool operator==(const sIspyRecord&) const = default;
};

struct sReservedTriple
{
    std::string a, b, c;
    bool operator==(const sReservedTriple&) const = default;
};

// The fields of the saved game, in declaration order; their defaults are the reset state.
struct sGameProfileFields
{
    std::string location;
    std::vector<sInventoryEntry> inventory;
    std::map<std::string, sLocationState> locations;
    std::vector<sAimRecord> aims;
    std::map<std::string, bool> helpShown;
    std::vector<std::string> loopingSounds;
    std::vector<std::string> reserved1;
    std::vector<std::string> reserved2;
    std::vector<std::uint32_t> reserved3;
    std::vector<sReservedTriple> reserved4;
    std::vector<std::string> diaryPages;
    std::string currentDiaryPage; // not saved
    std::vector<std::string> cursorItems;
    bool roomButtonShown = true;
    float hintCharge = 1.0f;
    std::vector<sIspyRecord> ispyRecords;
    std::string music;
    bool newGame = false;
};

class cGameProfile : public cProfile, public sGameProfileFields
{
public:
    cGameProfile();
    ~cGameProfile() override;

    // Loads the file, then becomes the current game profile.
    void Activate() override;
    bool WriteBody(cStream& stream) override;
    // An empty stream changes nothing. A damaged body leaves the reset state and returns false.
    bool ReadBody(cStream& stream) override;

    void Reset();
    void SetLocation(const std::string& name);
    // "location.variable", or a variable of the current location; record and variable are made when missing.
    std::string& GetVariable(const std::string& key);
    // Removes the entry whose count would drop to 0 or below; a missing item is appended for a positive delta.
    void ChangeItemCount(const std::string& item, int delta);
    // Keys are "location.object.path"; false, with nothing stored, when there is no such record.
    bool SetObjectVisible(const std::string& key, bool visible);
    bool SetObjectEnabled(const std::string& key, bool enabled);
    bool GetObjectVisible(const std::string& key, bool& visible);
    bool GetObjectEnabled(const std::string& key, bool& enabled);
    bool SetAnimationPlaying(const std::string& where, const std::string& name, bool playing, bool restart);
    bool SetAnimationBackward(const std::string& where, const std::string& name, bool forward);

    // Records the subtree under the object's children, path by path.
    void SaveSceneState(const std::string& where, const std::string& prefix, cSceneStateObject& object);
    // Applies a recorded subtree; runs on the location starter's thread, so it works on a copy of the record
    // taken under the record lock. Always true.
    bool RestoreSceneState(const std::string& where, const std::string& prefix, cSceneStateObject& object,
                           bool applyMatrices);
    // Hands a copy of the location's logic stream, from its beginning, to the tree's LoadState(cStream&).
    template <class tCommandTree>
    bool ReadLogicState(tCommandTree& tree, const std::string& where)
    {
        std::unique_ptr<cMemoryStream> logic = CopyLogicStream(where);
        return logic != nullptr && tree.LoadState(*logic);
    }
    // A copy of the location's record, taken under the record lock; false when there is none.
    bool CopyLocationRecord(const std::string& where, sLocationState& record);

    // Writers that change the set of location records from the main thread take it, so that a restore on
    // the location starter's thread never reads the map while it changes.
    std::recursive_mutex& RecordLock() { return m_recordLock; }

private:
    std::unique_ptr<cMemoryStream> CopyLogicStream(const std::string& where);
    sObjectState* FindObjectState(const std::string& key);
    // Writes *set into, or reads the flag out to *get, of the key's object state; false when there is none.
    bool AccessObjectFlag(const std::string& key, bool sObjectState::*flag, const bool* set, bool* get);

    std::recursive_mutex m_recordLock;
};

// The profile that was activated last, or null.
cGameProfile* GetCurrentGameProfile();
// The profile factory handed to the profile manager.
std::unique_ptr<cProfile> CreateGameProfile();
// Body encoding of the saved game, shared by the profile and its fuzz target.
bool WriteGameProfileFields(cStream& stream, const sGameProfileFields& fields);
bool ReadGameProfileFields(cStream& stream, sGameProfileFields& fields);
