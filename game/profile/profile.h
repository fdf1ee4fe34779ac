#pragma once
// The players: each is a profile stored in a file of its own in the engine folder; the list of players and
// the last one selected are kept in "profiles.data".

#include "engine/foundation/core/singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cStream;

class cProfile
{
public:
    cProfile() = default;
    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

    // Loads the profile's file.
    virtual void Activate();
    // Writes the body to the profile's file through a synced temporary file, so a failed or interrupted save
    // keeps the previous file. False (with a log line) when the new file could not be written.
    virtual bool Save();
    // False when a write failed.
    virtual bool WriteBody(cStream& stream);
    // Reads the profile's file when it exists; a missing file changes nothing.
    virtual void Load();
    // False when the body is damaged; the profile is then left as the reader says.
    virtual bool ReadBody(cStream& stream);
    virtual ~cProfile() = default;

    const std::u16string& GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    std::string GetFilePath() const;
    // True after a load found the file damaged: the file is kept for the player to recover until the next
    // explicit save, so switching players does not write over it.
    bool KeepsDamagedFile() const { return m_keepDamagedFile; }

private:
    std::u16string m_name;
    bool m_keepDamagedFile = false;
};

// The decimal values of the name's UTF-8 bytes, one after another: Ann gives "65110110".
std::string ProfileFileName(const std::u16string& name);
// Names holding a code unit below 32 are refused: "\t\t" and "c" would share the file name "99".
bool IsValidProfileName(const std::u16string& name);
// The engine folder, where the profiles live.
std::string ProfileFolder();

constexpr std::uint32_t kProfileListMagic = 0x4C465250; // "PRFL"

// An optional extra block of "profiles.data", told of every change to the list.
class cProfileSerializer
{
public:
    virtual ~cProfileSerializer() = default;
    virtual bool Write(cStream& stream) = 0;
    virtual bool Read(cStream& stream) = 0;
    virtual void OnCreate(cProfile& profile) = 0;
    virtual void OnRename(cProfile& profile, const std::u16string& oldName) = 0;
    virtual void OnRemove(cProfile& profile) = 0;
};

// The content of "profiles.data": magic, version, the serializer's block, the names, the selected name.
struct sProfileList
{
    std::uint32_t version = 0;
    std::vector<std::u16string> names;
    std::u16string current;
};
enum class eProfileListRead
{
    Read,
    NotAList,     // wrong magic, empty or missing
    OtherVersion, // list.version holds the file's version
    Damaged,      // cut short or a count past the end: list holds the names read before it
};
eProfileListRead ReadProfileList(cStream& stream, cProfileSerializer* serializer, std::uint32_t version,
                                 sProfileList& list);
bool WriteProfileList(cStream& stream, cProfileSerializer* serializer, const sProfileList& list);

class cProfileManager : public Singletone<cProfileManager>
{
public:
    using tFactory = std::function<std::unique_ptr<cProfile>()>;
    using tCreatedHandler = std::function<void(const std::u16string&)>;
    cProfileManager() = default;
    ~cProfileManager() override;

    // Stores the three, then loads the list (selecting the last player).
    void Init(tFactory factory, cProfileSerializer* serializer, std::uint32_t version);
    // A file left under the name is deleted (a new player never inherits an old file), unless the list failed to
    // load in this run: the file is then taken back as that player's game.
    bool CreateProfile(const std::u16string& name);
    bool SelectProfile(const std::u16string& name);
    // Saves the player being left (unless its file was found damaged), then activates the profile.
    void SelectProfileObject(cProfile* profile);
    bool RenameProfile(const std::u16string& oldName, const std::u16string& newName);
    bool RemoveProfile(const std::u16string& name);
    // True when the list is not empty.
    bool GetNames(std::vector<std::u16string>& names) const;
    cProfile* FindProfile(const std::u16string& name) const;
    bool SaveList();
    void LoadList();
    void SetCreatedHandler(tCreatedHandler handler) { m_onCreated = std::move(handler); }

    // Debug keys and faster hints for the rest of the run; set by the console, never saved.
    bool cheatMode = false;

private:
    void Clear();
    // The list and the ".profile" files of another version go into a folder of their own.
    void MoveOtherVersion(std::uint32_t version);

    tFactory m_factory;
    std::map<std::u16string, std::unique_ptr<cProfile>> m_profiles;
    cProfileSerializer* m_serializer = nullptr;
    std::uint32_t m_version = 0;
    tCreatedHandler m_onCreated;
    // The list failed to load in this run: the ".profile" files it named are the players' own games, so none
    // is deleted or replaced for a name typed again.
    bool m_listUnsound = false;
};

// The selected player, or null.
cProfile* GetCurrentProfile();
std::u16string GetCurrentProfileName();
