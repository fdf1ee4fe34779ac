/*
 * Keeps the players in a map by name, each with a saved game file of its own, and one of them as
 * the current player. Init reads the list and makes a profile for each usable name, but a saved
 * game is loaded when its player is selected. Creating, selecting, renaming and removing a player
 * each write the list again. Two flags guard files that failed to load: one in the profile for its
 * own saved game, one in the manager for the list. While they are set, files that would otherwise
 * be replaced or deleted are kept.
 */
#include "game/profile/profile.h"

#include "engine/foundation/config/config.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/fs.h"

#include <algorithm>

namespace {

// Does not own the profile: it points into the manager's map, so it must be cleared before that
// entry is destroyed, as Clear and RemoveProfile do.
cProfile* g_currentProfile = nullptr;

// Writes the whole content through a synced temporary file renamed over the target, so the target is either
// the old file or the new one.
bool SafeRewrite(const std::string& path, cMemoryStream& content)
{
    if (!platform::fs::WriteFileAtomic(path, content.GetData(), static_cast<std::size_t>(content.GetSize()))) {
        LOG_ERROR("Cannot write '%s'; the previous file is kept\n", path.c_str());
        return false;
    }
    return true;
}

std::string ListPath()
{
    return ProfileFolder() + "/profiles.data";
}

// The base name, then base.2, base.3 and on: the first that nothing has.
std::string FreeName(const std::string& base)
{
    // The name is free only at the moment of the check, so callers move files with a call that
    // does not replace.
    std::string name = base;
    for (int copy = 2; platform::fs::Exists(name); ++copy) {
        name = base + "." + std::to_string(copy);
    }
    return name;
}

// Moves a saved game that failed to load to "<file>.damaged" (".damaged.2" and on when that is taken), so that
// what the player may still recover is never written over.
bool MoveAside(const std::string& path, std::string& movedTo)
{
    constexpr int kAttempts = 16;
    // Another program may take the name between the check and the move. The move then fails
    // without replacing anything, and the next round picks a new name.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        movedTo = FreeName(path + ".damaged");
        if (platform::fs::MoveFileNoReplace(path, movedTo)) {
            return true;
        }
        // The name is still free, so the move failed for another reason and trying again would not
        // help.
        if (!platform::fs::Exists(movedTo)) {
            return false;
        }
    }
    return false;
}

} // namespace

std::string ProfileFolder()
{
    return cConfig::Instance().GetValue("engine_directory");
}

std::string ProfileFileName(const std::u16string& name)
{
    std::string file;
    // The unsigned type keeps bytes above 127 positive: "é" is the bytes 195 and 169 and gives
    // "195169".
    for (unsigned char byte : ToUtf8(name)) {
        file += std::to_string(static_cast<unsigned>(byte));
    }
    return file;
}

// With bytes of 32 and up the digits can be split in one way only: a group starting with 1 or 2
// has three digits, one starting with 3 to 9 has two. Different byte sequences therefore never
// share a file name.
bool IsValidProfileName(const std::u16string& name)
{
    return std::none_of(name.begin(), name.end(), [](char16_t unit) { return unit < 32; });
}

// Worked out from the name on each call, so SetName changes the path at once; take the old path
// first when renaming.
std::string cProfile::GetFilePath() const
{
    return ProfileFolder() + "/" + ProfileFileName(m_name) + ".profile";
}

void cProfile::Activate()
{
    Load();
}

bool cProfile::Save()
{
    // The body is built in memory first, so a failure in WriteBody leaves the disk untouched.
    cMemoryStream body;
    if (!WriteBody(body)) {
        LOG_ERROR("Cannot build the saved game of '%s'; the previous file is kept\n", ToUtf8(m_name).c_str());
        return false;
    }
    const std::string path = GetFilePath();
    // The file at this path is the one that failed to load. It has to be moved away before the new
    // one is written, and if that fails the save is given up.
    if (m_keepDamagedFile && platform::fs::Exists(path)) {
        std::string kept;
        if (!MoveAside(path, kept)) {
            LOG_ERROR("Cannot move the damaged saved game '%s' aside; it is not written over\n", path.c_str());
            return false;
        }
        LOG_INFO("The damaged saved game '%s' is kept as '%s'\n", path.c_str(), kept.c_str());
        // The damaged file is no longer at this path, so from here on switching players may save
        // again, even if the write below fails.
        m_keepDamagedFile = false;
    }
    if (!SafeRewrite(path, body)) {
        return false;
    }
    // Covers a marked file that had vanished before the save, when there was nothing to move
    // aside.
    m_keepDamagedFile = false;
    return true;
}

// The base profile has no content: it writes an empty body and succeeds. Derived profiles put
// their data here and read it in the same order in ReadBody.
bool cProfile::WriteBody(cStream& /*stream*/)
{
    return true;
}

void cProfile::Load()
{
    const std::string path = GetFilePath();
    if (!platform::fs::IsFile(path)) {
        return;
    }
    cFileStream file(path, FILE_MODE_OPEN_EXISTING, FILE_ACCESS_READ);
    cMemoryStream body;
    if (!file.IsOpen() || !body.LoadFrom(file)) {
        LOG_ERROR("Cannot read the profile file '%s'\n", path.c_str());
        // A file that cannot be read counts as damaged too, since its content may still be good.
        m_keepDamagedFile = true;
        return;
    }
    // Set both ways, so a good load clears the mark left by an earlier bad one.
    m_keepDamagedFile = !ReadBody(body);
    if (m_keepDamagedFile) {
        LOG_ERROR("The profile file '%s' is damaged; it is kept until the next save\n", path.c_str());
    }
}

bool cProfile::ReadBody(cStream& /*stream*/)
{
    return true;
}

cProfileManager::~cProfileManager()
{
    Clear();
}

void cProfileManager::Clear()
{
    // Cleared before the map, whose entries it points into. The current player is not saved here.
    g_currentProfile = nullptr;
    m_profiles.clear();
}

// The three must be stored before LoadList, which uses all of them.
void cProfileManager::Init(tFactory factory, cProfileSerializer* serializer, std::uint32_t version)
{
    m_factory = std::move(factory);
    m_serializer = serializer;
    m_version = version;
    LoadList();
}

cProfile* cProfileManager::FindProfile(const std::u16string& name) const
{
    auto found = m_profiles.find(name);
    return found == m_profiles.end() ? nullptr : found->second.get();
}

bool cProfileManager::CreateProfile(const std::u16string& name)
{
    if (!m_factory || !IsValidProfileName(name) || FindProfile(name) != nullptr) {
        return false;
    }
    std::unique_ptr<cProfile> profile = m_factory();
    if (!profile) {
        return false;
    }
    profile->SetName(name);
    // Moving the unique_ptr into the map does not move the profile itself, so this reference stays
    // good.
    cProfile& created = *profile;
    m_profiles.emplace(name, std::move(profile));
    const std::string path = created.GetFilePath();
    if (m_listUnsound && platform::fs::IsFile(path)) {
        // The list that named this player was lost: the file is the player's own game. One that fails to load
        // is moved aside at its first save.
        created.Load();
        if (!created.KeepsDamagedFile()) {
            LOG_INFO("The saved game of '%s' was found in '%s' and is taken back into the list of players\n",
                     ToUtf8(name).c_str(), path.c_str());
        }
    } else {
        // A new player never inherits a stale file of the same name.
        RemoveFile(path);
    }
    // Told after the file is settled, so the serializer sees a profile that already holds any game
    // taken back.
    if (m_serializer != nullptr) {
        m_serializer->OnCreate(created);
    }
    // The list is saved before the handler runs, so the new player is already recorded. The save
    // after it picks up whatever the handler changed, such as the selected player.
    if (m_onCreated) {
        SaveList();
        m_onCreated(name);
    }
    SaveList();
    return true;
}

bool cProfileManager::SelectProfile(const std::u16string& name)
{
    cProfile* profile = FindProfile(name);
    if (profile == nullptr) {
        return false;
    }
    SelectProfileObject(profile);
    // The list also stores who is selected, so it is written on a selection as well.
    SaveList();
    return true;
}

void cProfileManager::SelectProfileObject(cProfile* profile)
{
    // Selecting the current player again must not reload the file over progress that is not saved
    // yet.
    if (profile == g_currentProfile) {
        return;
    }
    // Saving a marked profile would move its damaged file aside, and that is left to an explicit
    // save.
    if (g_currentProfile != nullptr && !g_currentProfile->KeepsDamagedFile()) {
        g_currentProfile->Save();
    }
    // Switched before Activate, so code that runs during the load already gets the new player from
    // GetCurrentProfile. Null leaves nobody selected.
    g_currentProfile = profile;
    if (profile != nullptr) {
        profile->Activate();
    }
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName)
{
    auto found = m_profiles.find(oldName);
    // Renaming to the same name is refused too, because the lookup finds the player itself.
    if (found == m_profiles.end() || !IsValidProfileName(newName) || FindProfile(newName) != nullptr) {
        return false;
    }
    cProfile& profile = *found->second;
    const std::string oldPath = profile.GetFilePath();
    const std::string newPath = ProfileFolder() + "/" + ProfileFileName(newName) + ".profile";
    if (m_listUnsound && platform::fs::IsFile(newPath)) {
        // The file may be the game of a player the lost list named.
        LOG_ERROR("A saved game '%s' exists while the list of players was damaged; it is not replaced, so '%s' is "
                  "not renamed\n",
                  newPath.c_str(), ToUtf8(oldName).c_str());
        return false;
    }
    if (platform::fs::IsFile(oldPath)) {
        // The file moves before the map changes, so a failure here leaves the player wholly under
        // the old name.
        if (RenameFile(oldPath, newPath) != 0) {
            LOG_ERROR("Cannot move the profile file '%s' to '%s'\n", oldPath.c_str(), newPath.c_str());
            return false;
        }
    } else {
        // Nothing saved yet: a stale file under the new name must not become this player's.
        RemoveFile(newPath);
    }
    // A map key cannot be changed in place, so the entry is erased and added again. Ownership is
    // taken out first, or the erase would destroy the profile. The object keeps its address, so
    // the reference above and the current player pointer stay good.
    std::unique_ptr<cProfile> owned = std::move(found->second);
    m_profiles.erase(found);
    owned->SetName(newName);
    m_profiles.emplace(newName, std::move(owned));
    if (m_serializer != nullptr) {
        m_serializer->OnRename(profile, oldName);
    }
    SaveList();
    return true;
}

bool cProfileManager::RemoveProfile(const std::u16string& name)
{
    auto found = m_profiles.find(name);
    if (found == m_profiles.end()) {
        return false;
    }
    // Told while the profile still exists, as the serializer receives a reference to it.
    if (m_serializer != nullptr) {
        m_serializer->OnRemove(*found->second);
    }
    // Copied now because the erase below destroys the profile that the path is worked out from.
    const std::string path = found->second->GetFilePath();
    if (g_currentProfile == found->second.get()) {
        g_currentProfile = nullptr;
    }
    m_profiles.erase(found);
    RemoveFile(path);
    SaveList();
    return true;
}

// Replaces the content of names; the order is that of the map, sorted by code unit.
bool cProfileManager::GetNames(std::vector<std::u16string>& names) const
{
    names.clear();
    for (const auto& entry : m_profiles) {
        names.push_back(entry.first);
    }
    return !names.empty();
}

// The list is built fully in memory, and the file is touched only when that succeeded. With nobody
// selected the current name is empty.
bool cProfileManager::SaveList()
{
    sProfileList list{m_version, {}, GetCurrentProfileName()};
    GetNames(list.names);
    cMemoryStream bytes;
    return WriteProfileList(bytes, m_serializer, list) && SafeRewrite(ListPath(), bytes);
}

void cProfileManager::LoadList()
{
    m_listUnsound = false;
    // An interrupted save can leave its temporary file behind; these are cleared before anything
    // is read.
    for (const std::string& name : platform::fs::RemoveStaleTemporaryFiles(ProfileFolder())) {
        LOG_INFO("Removed '%s' in '%s', left by a save that did not finish\n", name.c_str(), ProfileFolder().c_str());
    }
    const std::string path = ListPath();
    if (!platform::fs::IsFile(path)) {
        // The first start: nobody has played yet.
        LOG_INFO("No list of players in '%s' yet\n", ProfileFolder().c_str());
        return;
    }
    cFileStream file(path, FILE_MODE_OPEN_EXISTING, FILE_ACCESS_READ);
    cMemoryStream bytes;
    sProfileList list;
    const eProfileListRead result = file.IsOpen() && bytes.LoadFrom(file)
                                        ? ReadProfileList(bytes, m_serializer, m_version, list)
                                        : eProfileListRead::NotAList;
    // Returns before Clear, so players already in memory stay.
    if (result == eProfileListRead::NotAList) {
        m_listUnsound = true;
        LOG_ERROR("'%s' is not a list of players; it is left alone, and a saved game under a name typed again is "
                  "taken back\n",
                  path.c_str());
        return;
    }
    Clear();
    // Nothing is taken from a list of another version: its files are moved away and the map stays
    // empty.
    if (result == eProfileListRead::OtherVersion) {
        MoveOtherVersion(list.version);
        return;
    }
    if (result == eProfileListRead::Damaged) {
        m_listUnsound = true;
        LOG_ERROR("'%s' is damaged; %zu players are read and none is selected; a saved game under a name typed "
                  "again is taken back\n",
                  path.c_str(), list.names.size());
    }
    for (const std::u16string& name : list.names) {
        // Catches a refused name, a duplicate and a missing factory. The list counts as unsound
        // afterwards, since a skipped name may still have a saved game that must not be deleted.
        if (!IsValidProfileName(name) || FindProfile(name) != nullptr || !m_factory) {
            LOG_ERROR("'%s' holds an unusable player name; it is skipped\n", path.c_str());
            m_listUnsound = true;
            continue;
        }
        std::unique_ptr<cProfile> profile = m_factory();
        if (profile) {
            profile->SetName(name);
            m_profiles.emplace(name, std::move(profile));
        }
    }
    // Uses SelectProfileObject rather than SelectProfile, so that loading does not write the list
    // back.
    if (!list.current.empty()) {
        // A name the list does not hold (a damaged file) selects nobody.
        SelectProfileObject(FindProfile(list.current));
    }
}

void cProfileManager::MoveOtherVersion(std::uint32_t version)
{
    // Version 3 goes to "profiles_version_3", or to "profiles_version_3.2" when that exists, so an
    // earlier set is not mixed with this one.
    const std::string folder = FreeName(ProfileFolder() + "/profiles_version_" + std::to_string(version));
    if (!platform::fs::CreateDirectories(folder)) {
        LOG_ERROR("The players' files are of version %u, not %u, and the folder '%s' cannot be made: they are left "
                  "where they are\n",
                  version, m_version, folder.c_str());
        m_listUnsound = true;
        return;
    }
    // The list itself goes first, then every saved game found beside it.
    std::vector<std::string> files{"profiles.data"};
    cFileFinder finder(ProfileFolder() + "/*.profile");
    for (const cFileInfo& entry : finder.GetFiles()) {
        files.push_back(entry.GetPath());
    }
    std::size_t moved = 0;
    for (const std::string& file : files) {
        // Each file is moved on its own: one that fails stays where it is and the rest still go.
        if (platform::fs::MoveFileNoReplace(ProfileFolder() + "/" + file, folder + "/" + file)) {
            ++moved;
        } else {
            LOG_ERROR("Cannot move '%s' to '%s'; it stays\n", file.c_str(), folder.c_str());
            // A new player of that name must not delete it.
            m_listUnsound = true;
        }
    }
    LOG_INFO("The players' files are of version %u, not %u: %zu files are moved to '%s'\n", version, m_version, moved,
             folder.c_str());
}

eProfileListRead ReadProfileList(cStream& stream, cProfileSerializer* serializer, std::uint32_t version,
                                 sProfileList& list)
{
    std::uint32_t magic = 0;
    // A stream too short to hold the magic is treated like one with a wrong magic.
    if (!stream.ReadU32(magic) || magic != kProfileListMagic) {
        return eProfileListRead::NotAList;
    }
    if (!stream.ReadU32(list.version)) {
        return eProfileListRead::Damaged;
    }
    // Checked before anything else is read, because the serializer's block and the names may be
    // laid out differently in another version.
    if (list.version != version) {
        return eProfileListRead::OtherVersion;
    }
    std::uint32_t count = 0;
    // No length is stored for the serializer's block here, so Read must consume exactly what Write
    // produced, or the count is taken from the wrong place.
    if ((serializer != nullptr && !serializer->Read(stream)) || !stream.ReadCount(count, 4)) {
        return eProfileListRead::Damaged;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        if (!ReadWString(stream, name)) {
            return eProfileListRead::Damaged;
        }
        // Added one at a time, so when a later name is cut short the caller still has those before
        // it.
        list.names.push_back(std::move(name));
    }
    return ReadWString(stream, list.current) ? eProfileListRead::Read : eProfileListRead::Damaged;
}

// The order must match ReadProfileList. After the first failure the chain of "ok" skips every
// further write and the result is false.
bool WriteProfileList(cStream& stream, cProfileSerializer* serializer, const sProfileList& list)
{
    bool ok = stream.WriteU32(kProfileListMagic) && stream.WriteU32(list.version);
    if (serializer != nullptr) {
        ok = ok && serializer->Write(stream);
    }
    ok = ok && stream.WriteU32(static_cast<std::uint32_t>(list.names.size()));
    for (const std::u16string& name : list.names) {
        ok = ok && WriteWString(stream, name);
    }
    return ok && WriteWString(stream, list.current);
}

cProfile* GetCurrentProfile()
{
    return g_currentProfile;
}

// Returns a copy, so it outlives the profile. The empty text for nobody selected is also what the
// list stores, and LoadList then selects nobody.
std::u16string GetCurrentProfileName()
{
    return g_currentProfile != nullptr ? g_currentProfile->GetName() : std::u16string();
}
