#pragma once
// Files and folders. Paths are UTF-8; '\' and '/' both separate folders. Game data was written for a
// file system that ignores letter case, so every call resolves a name that does not exist as written to
// the entry whose name differs only in ASCII letter case (see ResolvePath).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::fs {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsFile(const std::string& path);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
// The running program's full path, and the folder that holds it.
std::string ExecutablePath();
std::string ExecutableFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
std::string UserDataFolder();
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool CreateDirectories(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces the target when it exists.
bool RenameFile(const std::string& from, const std::string& to);
// Names (not paths) of the entries of a folder, sorted bytewise, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& path);
// Turns '\' into '/'.
std::string NormalizeSeparators(const std::string& path);
// The path with '/' separators and each part that does not exist as written replaced by the first entry
// (in sorted order) of its folder whose name matches ignoring ASCII case. Parts that match nothing are kept
// as written, so the result also names a file that is about to be created.
std::string ResolvePath(const std::string& path);

struct sDirEntry
{
    std::string name;
    bool isDirectory = false;
};
// The entries of a folder whose names match a wildcard pattern ('*' any run, '?' one byte, ASCII case
// ignored; "*.*" matches every name), e.g. "data\\textures\\*.png" or "profiles/name_*.txt". A pattern
// without wildcards finds the one entry of that name. Sorted bytewise; never "." or "..".
std::vector<sDirEntry> FindEntries(const std::string& pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Rewrites a whole file safely: the bytes go to a temporary file beside it ("<target>.tmp<process id>"), which is
// synced and then renamed over the target, so a crash leaves either the old file or the new one.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size);
// Removes the temporary files of WriteFileAtomic in the folder that belong to processes no longer running (a
// save that was killed before its rename); those of a running process are kept. The names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);
// Moves a file to a name that nothing has yet; false, with nothing moved, when the target exists or the move fails.
bool MoveFileNoReplace(const std::string& from, const std::string& to);

// How File::Open treats a missing or existing file.
enum class eOpenMode
{
    CreateAlways, // create, or cut an existing file to zero length
    CreateNew,    // create; fail when the file exists
    OpenAlways,   // open, creating the file when missing
    OpenExisting, // open; fail when the file is missing
};

class File
{
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool Open(const std::string& path, eOpenMode mode, bool write);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The error text and number (errno) of the last failed call.
    const std::string& LastError() const { return m_lastError; }
    int LastErrorCode() const { return m_lastErrorCode; }

    // Bytes read or written; -1 on error.
    std::int64_t Read(void* buffer, std::int64_t size);
    std::int64_t Write(const void* buffer, std::int64_t size);
    // Positional forms that leave the file position alone (safe from several threads).
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t size) const;
    std::int64_t Seek(std::int64_t offset, int whence); // whence: 0 begin, 1 current, 2 end; -1 on error
    std::int64_t Size() const;
    bool Truncate(std::int64_t size);
    bool Sync();

private:
    void SetError(int code);

    int m_fd = -1;
    std::string m_lastError;
    int m_lastErrorCode = 0;
};

// Holds an exclusive lock on a file for the life of the object (one running instance).
class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    enum class eResult
    {
        Acquired,
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be created; nothing is locked
    };
    eResult Acquire(const std::string& path);
    void Release();

private:
    int m_fd = -1;
};

} // namespace platform::fs
