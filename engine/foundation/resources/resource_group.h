#pragma once
// A named group of resources: a folder tree or one packed archive ("RDFZ") in the current directory. Adding
// the group creates and registers one unloaded resource per asset; a group can be written as an archive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cFileInfo;
class cResource;
class cStream;

class cResourceGroup
{
public:
    static constexpr std::uint32_t kMagic = 0x5A464452; // "RDFZ"
    static constexpr std::size_t kRecordSize = 20;
    // Folders nested deeper below the group's root are skipped with an error line.
    static constexpr int kMaxFolderDepth = 64;

    // Loads the group of that name (a path relative to the current directory, or absolute): a folder is scanned, a file
    // is read as an archive. Anything else, or a damaged archive, gives an empty group (the damage is logged).
    explicit cResourceGroup(const std::string& name);
    // An archive group over any stream (taken); the name is only for log lines.
    cResourceGroup(const std::string& name, std::unique_ptr<cStream> archive);
    ~cResourceGroup();
    cResourceGroup(const cResourceGroup&) = delete;
    cResourceGroup& operator=(const cResourceGroup&) = delete;

    // Appends the resource (the group owns it) and registers it.
    void Add(cResource* resource);
    // Writes the group as an archive (mode: 0 default method, 1 smallest, 2 stored). False, with an error
    // line, when a write fails or an offset would not fit the format's 32 bits; the output is then unusable.
    bool WritePack(cStream& output, int mode);

    const std::vector<cResource*>& GetResources() const { return m_resources; }
    const std::string& GetName() const { return m_name; }
    // True for a group read from an archive that was accepted.
    bool IsArchive() const { return m_archive != nullptr; }
    // False when an archive's directory was cut short or a record was skipped as damaged.
    bool IsComplete() const { return m_complete; }

private:
    void Load();
    void ScanFolder(const std::string& folder, const std::string& path, int depth);
    void AddFile(const std::string& folderPath, const cFileInfo& file);
    bool ReadArchive();

    std::string m_name;
    std::vector<cResource*> m_resources;
    std::unique_ptr<cStream> m_archive;
    bool m_complete = true;
};
