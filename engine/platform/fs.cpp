#include "engine/platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform::fs {

std::string NormalizeSeparators(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool Exists(const std::string& path)
{
    struct stat st
    {};
    return ::stat(NormalizeSeparators(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st
    {};
    return ::stat(NormalizeSeparators(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st
    {};
    return ::stat(NormalizeSeparators(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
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
    return ::chdir(NormalizeSeparators(path).c_str()) == 0;
}

std::string ExecutablePath()
{
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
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
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

bool CreateDirectories(const std::string& path)
{
    std::string normal = NormalizeSeparators(path);
    if (normal.empty()) {
        return false;
    }
    for (size_t pos = 1; pos <= normal.size(); ++pos) {
        if (pos == normal.size() || normal[pos] == '/') {
            std::string part = normal.substr(0, pos);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return IsDirectory(normal);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(NormalizeSeparators(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(NormalizeSeparators(from).c_str(), NormalizeSeparators(to).c_str()) == 0;
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(NormalizeSeparators(path.empty() ? std::string(".") : path).c_str());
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
    std::sort(names.begin(), names.end());
    return names;
}

File::~File()
{
    Close();
}

File::File(File&& other) noexcept : m_fd(other.m_fd), m_lastError(std::move(other.m_lastError))
{
    other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_lastError = std::move(other.m_lastError);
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
    if (!write && (flags & O_CREAT) != 0) {
        flags = (flags & ~O_RDONLY) | O_RDWR;
    }
    m_fd = ::open(NormalizeSeparators(path).c_str(), flags, 0644);
    if (m_fd < 0) {
        m_lastError = std::strerror(errno);
        return false;
    }
    struct stat st
    {};
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        m_lastError = "is a directory";
        Close();
        return false;
    }
    return true;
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
    while (total < size) {
        ssize_t n = ::read(m_fd, out + total, static_cast<size_t>(size - total));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_lastError = std::strerror(errno);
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
            m_lastError = std::strerror(errno);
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
    int how = whence == 1 ? SEEK_CUR : (whence == 2 ? SEEK_END : SEEK_SET);
    off_t result = ::lseek(m_fd, offset, how);
    if (result < 0) {
        m_lastError = std::strerror(errno);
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
    m_fd = ::open(NormalizeSeparators(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        return eResult::Unavailable;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return eResult::HeldElsewhere;
    }
    return eResult::Acquired;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform::fs
