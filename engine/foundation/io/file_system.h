#pragma once
// Folders, paths and the current directory. Paths use '\' or '/' and any letter case; the platform layer
// resolves them.

#include <string>
#include <vector>

// The parts of one file path. Either separator ends the folder part.
class cFileInfo
{
public:
    cFileInfo() = default;
    explicit cFileInfo(const std::string& path);

    // The path, unchanged.
    const std::string& GetPath() const { return m_path; }
    // Text after the last '.' of the name part, lower-cased; empty when the name has no dot.
    const std::string& GetExtension() const { return m_extension; }
    // Text before the last separator; empty when there is none.
    const std::string& GetFolder() const { return m_folder; }
    // The name part without its extension.
    const std::string& GetBaseName() const { return m_baseName; }
    // Folder, separator and base name. The separator is the one the path used, '\' when it had none (the
    // result then begins with '\').
    const std::string& GetFolderAndBaseName() const { return m_folderAndBaseName; }

private:
    std::string m_path;
    std::string m_extension;
    std::string m_folder;
    std::string m_baseName;
    std::string m_folderAndBaseName;
};

// One search of a folder: the matching entries of the pattern's folder, e.g. "profiles\\name_*.txt" or a
// plain path to ask whether it exists. Names only: the files' cFileInfo have an empty folder part. Entries
// come in bytewise sorted order. A snapshot, until rescanned.
class cFileFinder
{
public:
    explicit cFileFinder(const std::string& pattern);
    // Empties both lists and scans again.
    void Rescan();

    const std::string& GetPattern() const { return m_pattern; }
    const std::vector<std::string>& GetFolders() const { return m_folders; }
    const std::vector<cFileInfo>& GetFiles() const { return m_files; }
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    int GetFileCount() const { return static_cast<int>(m_files.size()); }

private:
    void Scan();

    std::string m_pattern;
    std::vector<std::string> m_folders;
    std::vector<cFileInfo> m_files;
};

// Creates the folder and every missing parent; failures are silent (search again to check).
void CreateDirectories(const std::string& path);

// The current directory; changing it is silent on failure.
void SetCurrentDir(const std::string& path);
std::string GetCurrentDir();
// Saves the current directory on a process-wide stack and changes to the path; PopCurrentDir changes back.
// A pop without a push changes nothing.
void PushCurrentDir(const std::string& path);
void PopCurrentDir();

// Deletes a file; failures (a missing file included) are ignored.
void RemoveFile(const std::string& path);
// Moves a file, replacing the target; 0 on success, -1 on failure.
int RenameFile(const std::string& oldPath, const std::string& newPath);

// The user's application-data folder, created when missing.
std::string GetAppDataDirectory();
// The folder of the running program; resources sit beside it.
std::string GetExeDirectory();
std::string GetResourceDirectory();
// The configuration value log_directory.
std::string GetLogDirectory();
