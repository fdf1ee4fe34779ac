/*
 * Splits paths into their parts, lists folder entries and wraps the platform layer's directory and
 * file calls. cFileFinder sorts the results of one platform search into folder names and cFileInfo
 * objects, which parse the name as they are built. The directory functions act on the process's
 * current directory, and a shared stack of saved ones lets nested pushes unwind in reverse order.
 */
#include "engine/foundation/io/file_system.h"

#include "engine/foundation/config/config.h"
#include "engine/foundation/text/text.h"
#include "engine/platform/fs.h"

cFileInfo::cFileInfo(const std::string& path) : m_path(path)
{
    std::string name = path;
    std::string separator = "\\";
    // The folder is cut off before the dot is looked for, so a dot inside a folder name is not
    // taken for an extension. Data\Maps/Town.TXT gives folder Data\Maps, separator /, base name
    // Town and extension txt.
    auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos) {
        m_folder = name.substr(0, slash);
        separator = name.substr(slash, 1);
        name = name.substr(slash + 1);
    }
    auto dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        m_extension = ToLower(name.substr(dot + 1));
        name = name.substr(0, dot);
    }
    m_baseName = name;
    m_folderAndBaseName = m_folder + separator + m_baseName;
}

cFileFinder::cFileFinder(const std::string& pattern) : m_pattern(pattern)
{
    Rescan();
}

void cFileFinder::Rescan()
{
    // Scan only appends, so without clearing, a second scan would list the old entries again.
    m_folders.clear();
    m_files.clear();
    Scan();
}

void cFileFinder::Scan()
{
    for (const platform::fs::sDirEntry& entry : platform::fs::FindEntries(m_pattern)) {
        if (entry.isDirectory) {
            m_folders.push_back(entry.name);
        } else {
            m_files.emplace_back(entry.name);
        }
    }
}

void CreateDirectories(const std::string& path)
{
    if (!path.empty()) {
        platform::fs::CreateDirectories(path);
    }
}

void SetCurrentDir(const std::string& path)
{
    platform::fs::ChangeDirectory(path);
}

std::string GetCurrentDir()
{
    return platform::fs::CurrentDirectory();
}

namespace {

std::vector<std::string>& DirectoryStack()
{
    static std::vector<std::string> stack;
    return stack;
}

} // namespace

void PushCurrentDir(const std::string& path)
{
    // The entry is pushed whether or not the change below succeeds, so each push still has its
    // matching pop.
    DirectoryStack().push_back(GetCurrentDir());
    SetCurrentDir(path);
}

void PopCurrentDir()
{
    std::vector<std::string>& stack = DirectoryStack();
    if (stack.empty()) {
        return;
    }
    // back() refers to the string inside the stack, so it is used before pop_back destroys it.
    SetCurrentDir(stack.back());
    stack.pop_back();
}

void RemoveFile(const std::string& path)
{
    platform::fs::RemoveFile(path);
}

int RenameFile(const std::string& oldPath, const std::string& newPath)
{
    return platform::fs::RenameFile(oldPath, newPath) ? 0 : -1;
}

std::string GetAppDataDirectory()
{
    std::string folder = platform::fs::UserDataFolder();
    platform::fs::CreateDirectories(folder);
    return folder;
}

std::string GetExeDirectory()
{
    return platform::fs::ExecutableFolder();
}

std::string GetResourceDirectory()
{
    return GetExeDirectory();
}

std::string GetLogDirectory()
{
    return cConfig::Instance().GetValue("log_directory");
}
