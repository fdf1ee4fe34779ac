/*
 * Wraps Linux file calls for callers whose paths may use backslashes or the wrong letter case.
 * Most functions send their path through ResolvePath, which finds the existing spelling part by
 * part, and then make the system call on the result. Whole files are replaced through a temporary
 * file and a rename, and temporaries left by ended processes can be swept up later. File owns one
 * descriptor and InstanceLock holds one locked file; both give it up in their destructors.
 */
#include "engine/platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::fs {

std::string NormalizeSeparators(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

namespace {

bool StatPath(const std::string& path, struct stat& st)
{
    // Follows symbolic links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &st) == 0;
}

// Names of a folder as the system gives them, without "." and "..", sorted bytewise.
std::vector<std::string> ListRaw(const std::string& folder)
{
    std::vector<std::string> names;
    // An empty name means the current folder. A folder that cannot be opened gives the same empty
    // list as one without entries.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(std::move(name));
        }
    }
    ::closedir(dir);
    // The order readdir gives is unspecified; sorting makes the choice between names that differ
    // only in case repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

char LowerAscii(char c)
{
    // Changes ASCII letters only, whatever the locale, so accented letters in UTF-8 must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder keeps the name relative; adding a slash would turn it into a path from the
    // root.
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SyncFolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives the current folder.
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::string ResolvePath(const std::string& path)
{
    std::string normal = NormalizeSeparators(path);
    struct stat st
    {};
    // A path that exists as spelled wins, and no folder has to be listed for it.
    if (normal.empty() || StatPath(normal, st)) {
        return normal;
    }
    std::string resolved = normal[0] == '/' ? "/" : "";
    bool lost = false; // once a part matches nothing, the parts below it cannot exist either
    size_t start = 0;
    // Builds the result one part at a time. With "data/maps" on disk, "Data/Maps" first fails as
    // "Data", is matched to "data", and then "data/Maps" is matched to "data/maps". The last part
    // sets start beyond the size, which ends the loop.
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos) {
            end = normal.size();
        }
        std::string part = normal.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        std::string candidate = JoinPath(resolved, part);
        // After the first part without a match, the rest is appended as given. A path for a new
        // file thus gets the real spelling of its existing folders and keeps its own name.
        if (!lost && part != "." && part != ".." && !StatPath(candidate, st)) {
            lost = true;
            for (const std::string& name : ListRaw(resolved)) {
                if (EqualsIgnoreCase(name, part)) {
                    candidate = JoinPath(resolved, name);
                    lost = false;
                    break;
                }
            }
        }
        resolved = std::move(candidate);
    }
    // Splitting drops a slash at the end, so it is put back.
    if (normal.back() == '/' && !resolved.empty() && resolved.back() != '/') {
        resolved += '/';
    }
    return resolved;
}

bool Exists(const std::string& path)
{
    struct stat st
    {};
    return StatPath(ResolvePath(path), st);
}

bool IsDirectory(const std::string& path)
{
    struct stat st
    {};
    return StatPath(ResolvePath(path), st) && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st
    {};
    return StatPath(ResolvePath(path), st) && S_ISREG(st.st_mode);
}

std::string CurrentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer was too small and is worth a larger one; other errors give an
        // empty string.
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

bool ChangeDirectory(const std::string& path)
{
    return ::chdir(ResolvePath(path).c_str()) == 0;
}

std::string ExecutablePath()
{
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        // readlink cuts a long path without an error and adds no terminator. A completely filled
        // buffer may therefore hold a shortened path, so the call is repeated with twice the
        // space.
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutableFolder()
{
    std::string path = ExecutablePath();
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string UserDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored and the folder below HOME is used.
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

bool CreateDirectories(const std::string& path)
{
    std::string normal = ResolvePath(path);
    if (normal.empty()) {
        return false;
    }
    // Starts at 1 so that the slash of an absolute path is not taken for an empty part. "a/b/c"
    // makes "a", "a/b" and "a/b/c" in turn.
    for (size_t pos = 1; pos <= normal.size(); ++pos) {
        if (pos == normal.size() || normal[pos] == '/') {
            std::string part = normal.substr(0, pos);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // mkdir reports EEXIST for a plain file of that name too, so the final check makes sure a
    // folder is there.
    return IsDirectory(normal);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    return ListRaw(ResolvePath(path));
}

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // Matches names without a dot as well, which the general loop would refuse.
    if (pattern == "*.*") {
        return true;
    }
    // Greedy match with one backtrack point: the last '*' seen.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Lets the star stand for nothing at first and remembers where to return to.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // After a mismatch the last star takes one more character. For "*ab" and "aab", the
            // "b" fails at the second "a"; the star then takes the first "a" and the rest matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end can stand for nothing; any other leftover means no match.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<sDirEntry> FindEntries(const std::string& pattern)
{
    std::vector<sDirEntry> entries;
    std::string normal = NormalizeSeparators(pattern);
    auto slash = normal.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : normal.substr(0, slash == 0 ? 1 : slash);
    std::string namePattern = slash == std::string::npos ? normal : normal.substr(slash + 1);
    if (namePattern.empty()) {
        return entries;
    }
    std::string resolvedFolder = ResolvePath(folder);
    bool wildcard = namePattern.find_first_of("*?") != std::string::npos;
    for (const std::string& name : ListRaw(resolvedFolder)) {
        if (wildcard ? !WildcardMatch(namePattern, name) : !EqualsIgnoreCase(namePattern, name)) {
            continue;
        }
        struct stat st
        {};
        // An entry that cannot be examined, such as a dangling link, is still listed, as a
        // non-directory.
        bool isDirectory = StatPath(JoinPath(resolvedFolder, name), st) && S_ISDIR(st.st_mode);
        entries.push_back(sDirEntry{name, isDirectory});
        if (!wildcard) {
            break; // one entry per name, even when several differ only in case
        }
    }
    return entries;
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size)
{
    std::string target = ResolvePath(path);
    // The temporary file lies beside the target because a rename works only within one file
    // system. The process id in its name tells RemoveStaleTemporaryFiles who made it.
    std::string temporary = target + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = ::write(fd, in + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power failure could leave the
    // new name on incomplete content.
    ok = ok && ::fsync(fd) == 0;
    // Close comes first in the expression so that the descriptor is closed even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable. Its result is not passed on, since the new file is already
    // in place.
    SyncFolderOf(target);
    return true;
}

namespace {

// The process id of a name "<anything>.tmp<digits>", or 0.
pid_t TemporaryFileOwner(const std::string& name)
{
    const std::size_t mark = name.rfind(".tmp");
    // At least one digit must follow the mark, and at most nine keep the number within a 32-bit
    // pid_t. "save.dat.tmp123" gives 123.
    if (mark == std::string::npos || mark + 4 == name.size() || name.size() - mark - 4 > 9) {
        return 0;
    }
    pid_t pid = 0;
    for (std::size_t i = mark + 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return 0;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// A process we may not signal still runs.
bool ProcessRunning(pid_t pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists. Just ESRCH means that
    // it is gone.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder)
{
    const std::string resolved = ResolvePath(folder);
    std::vector<std::string> removed;
    for (const std::string& name : ListRaw(resolved)) {
        const pid_t owner = TemporaryFileOwner(name);
        const std::string path = resolved + "/" + name;
        // Files of this process are kept, as it is running. When another process has since been
        // given the same id, the file stays too.
        if (owner > 0 && !ProcessRunning(owner) && IsFile(path) && ::unlink(path.c_str()) == 0) {
            removed.push_back(name);
        }
    }
    return removed;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to)
{
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    // A hard link fails when the target exists, so an earlier file of that name is never replaced.
    if (::link(source.c_str(), target.c_str()) == 0) {
        // Both names now refer to the same file, and removing the old one completes the move. If
        // that fails, the new name is withdrawn and the source stays as it was.
        if (::unlink(source.c_str()) == 0) {
            return true;
        }
        ::unlink(target.c_str());
        return false;
    }
    if (errno == EEXIST || Exists(target)) {
        return false;
    }
    // A file system without hard links: nothing has the name, so a rename replaces nothing.
    return ::rename(source.c_str(), target.c_str()) == 0;
}

File::~File()
{
    Close();
}

File::File(File&& other) noexcept
    : m_fd(other.m_fd), m_lastError(std::move(other.m_lastError)), m_lastErrorCode(other.m_lastErrorCode)
{
    // Ownership has moved; without this the destructor of the other object would close the
    // descriptor now used here.
    other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept
{
    // Assigning an object to itself would otherwise close its own descriptor.
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_lastError = std::move(other.m_lastError);
        m_lastErrorCode = other.m_lastErrorCode;
        other.m_fd = -1;
    }
    return *this;
}

bool File::Open(const std::string& path, eOpenMode mode, bool write)
{
    Close();
    int flags = (write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    switch (mode) {
    case eOpenMode::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case eOpenMode::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case eOpenMode::OpenAlways:
        flags |= O_CREAT;
        break;
    case eOpenMode::OpenExisting:
        break;
    }
    // Creating a file here goes with write access, so the modes that may create one open it for
    // reading and writing even when write is false.
    if (!write && (flags & O_CREAT) != 0) {
        flags = (flags & ~O_RDONLY) | O_RDWR;
    }
    m_fd = ::open(ResolvePath(path).c_str(), flags, 0644);
    if (m_fd < 0) {
        SetError(errno);
        return false;
    }
    struct stat st
    {};
    // Linux lets a folder be opened for reading, so it is refused here with the matching error
    // code.
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        SetError(EISDIR);
        Close();
        return false;
    }
    return true;
}

void File::SetError(int code)
{
    // Successful calls do not clear the stored error, so it has a meaning only after a failure.
    m_lastErrorCode = code;
    m_lastError = std::strerror(code);
}

void File::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::int64_t File::Read(void* buffer, std::int64_t size)
{
    if (m_fd < 0 || size < 0) {
        return -1;
    }
    std::int64_t total = 0;
    auto* out = static_cast<char*>(buffer);
    // Repeats until the size is reached, so a shorter result means the end of the file or an error
    // after some data.
    while (total < size) {
        ssize_t n = ::read(m_fd, out + total, static_cast<size_t>(size - total));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetError(errno);
            // Data already read is reported instead of -1, with the error recorded.
            return total > 0 ? total : -1;
        }
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

std::int64_t File::Write(const void* buffer, std::int64_t size)
{
    if (m_fd < 0 || size < 0) {
        return -1;
    }
    std::int64_t total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < size) {
        ssize_t n = ::write(m_fd, in + total, static_cast<size_t>(size - total));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetError(errno);
            // As in Read, a positive count below the size means that an error stopped the write.
            return total > 0 ? total : -1;
        }
        total += n;
    }
    return total;
}

std::int64_t File::ReadAt(std::int64_t offset, void* buffer, std::int64_t size) const
{
    if (m_fd < 0 || size < 0 || offset < 0) {
        return -1;
    }
    std::int64_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < size) {
        // pread takes its own offset and leaves the file position alone, so this does not disturb
        // Read, Write or Seek. Being const, the method records no error.
        ssize_t n = ::pread(m_fd, out + total, static_cast<size_t>(size - total), offset + total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return total > 0 ? total : -1;
        }
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

std::int64_t File::Seek(std::int64_t offset, int whence)
{
    if (m_fd < 0) {
        return -1;
    }
    // 1 counts from the current position and 2 from the end; any other value counts from the
    // start.
    int how = whence == 1 ? SEEK_CUR : (whence == 2 ? SEEK_END : SEEK_SET);
    off_t result = ::lseek(m_fd, offset, how);
    if (result < 0) {
        SetError(errno);
        return -1;
    }
    return result;
}

std::int64_t File::Size() const
{
    struct stat st
    {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

bool File::Truncate(std::int64_t size)
{
    if (m_fd < 0 || ::ftruncate(m_fd, size) != 0) {
        return false;
    }
    return true;
}

bool File::Sync()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::eResult InstanceLock::Acquire(const std::string& path)
{
    Release();
    m_fd = ::open(ResolvePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        return eResult::Unavailable;
    }
    // LOCK_NB makes the call return at once instead of waiting for the holder. The lock belongs to
    // the open file, so the system drops it when the process ends, and a lock file left by a crash
    // does not block the next start.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return eResult::HeldElsewhere;
    }
    return eResult::Acquired;
}

void InstanceLock::Release()
{
    // The lock file itself stays on disk; only the lock and the descriptor go.
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform::fs
