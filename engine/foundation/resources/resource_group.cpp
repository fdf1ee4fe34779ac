/*
 * Fills a group with resources found in a folder tree or a packed archive, and writes a group back
 * out as an archive. Loading ends in Add, which takes ownership and registers the resource.
 * Archive entries read through windows onto m_archive, so that stream has to outlive the group's
 * resources. ReadArchive and WritePack share one layout: magic, header method, size and bytes of
 * the packed header, record count, fixed-size records, then the data blocks. The packed header
 * holds the method, type and name lists, which records refer to by index, so a change on one side
 * must be mirrored on the other.
 */
#include "engine/foundation/resources/resource_group.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/archiver.h"
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/resources/pack_entry_stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text.h"

#include <limits>

namespace {

// One directory entry: five 32-bit fields, 20 bytes on disk, which kRecordSize has to match.
struct sPackRecord
{
    // Counted from the start of the archive, not from the end of the directory.
    std::uint32_t offset = 0;
    // The size of the block as stored, so after compression.
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t name = 0;
    std::uint32_t method = 0;
};

bool ReadRecord(cStream& stream, sPackRecord& record)
{
    // The field order is part of the format and must stay the same as in WriteRecord. The chain
    // stops at the first failed read, leaving the later fields at their former values.
    return stream.ReadU32(record.offset) && stream.ReadU32(record.size) && stream.ReadU32(record.type) &&
           stream.ReadU32(record.name) && stream.ReadU32(record.method);
}

bool WriteRecord(cStream& stream, const sPackRecord& record)
{
    return stream.WriteU32(record.offset) && stream.WriteU32(record.size) && stream.WriteU32(record.type) &&
           stream.WriteU32(record.name) && stream.WriteU32(record.method);
}

// Index of the text, appended when missing.
std::uint32_t IndexOf(std::vector<std::string>& list, const std::string& text)
{
    int index = FindString(list, text);
    if (index < 0) {
        list.push_back(text);
        // The new text sits at the end: appending to a list of two gives index 2.
        index = static_cast<int>(list.size()) - 1;
    }
    return static_cast<std::uint32_t>(index);
}

} // namespace

cResourceGroup::cResourceGroup(const std::string& name) : m_name(name)
{
    Load();
}

cResourceGroup::cResourceGroup(const std::string& name, std::unique_ptr<cStream> archive)
    : m_name(name), m_archive(std::move(archive))
{
    // ReadArchive returns false only before it has added a resource, so no entry window refers to
    // the stream dropped here.
    if (m_archive && !ReadArchive()) {
        m_archive.reset();
        m_complete = false;
    }
}

cResourceGroup::~cResourceGroup()
{
    // Unregistering comes before the delete because it is a virtual call and looks the resource up
    // by its name. The body runs before the members are destroyed, so m_archive is still open
    // while its entries go away.
    for (cResource* resource : m_resources) {
        resource->Unregister();
        delete resource;
    }
}

void cResourceGroup::Add(cResource* resource)
{
    m_resources.push_back(resource);
    // Registration replaces an entry of the same name, so among equal names the one added last is
    // found; the group still owns both.
    resource->Register();
}

void cResourceGroup::Load()
{
    if (m_name.empty()) {
        return;
    }
    cFileFinder finder(m_name);
    // A file match is tried first, so a folder is scanned only when no file answers to the name.
    if (finder.GetFileCount() > 0) {
        auto file = std::make_unique<cFileStream>(m_name);
        if (file->IsOpen()) {
            m_archive = std::move(file);
            if (!ReadArchive()) {
                m_archive.reset();
                m_complete = false;
            }
        }
    } else if (finder.GetFolderCount() > 0) {
        // Scanned by absolute paths: other threads may already run, so the current directory stays put.
        ScanFolder(std::string(), m_name.front() == '/' ? m_name : GetCurrentDir() + "/" + m_name, 0);
    }
}

void cResourceGroup::ScanFolder(const std::string& folder, const std::string& path, int depth)
{
    // Version-control folders travel with checked-out data but are never part of it.
    if (folder == ".svn") {
        return;
    }
    // A bound on the recursion: a link from a folder back to one above it would otherwise nest without end.
    if (depth > kMaxFolderDepth) {
        LOG_ERROR("resource group %s: %s is nested more than %d folders deep and skipped", m_name.c_str(), path.c_str(),
                  kMaxFolderDepth);
        return;
    }
    cFileFinder finder(path + "/*.*");
    // Sub-folders first, so a file directly in a folder wins over one of the same name below it.
    for (const std::string& child : finder.GetFolders()) {
        ScanFolder(child, path + "/" + child, depth + 1);
    }
    for (const cFileInfo& file : finder.GetFiles()) {
        AddFile(path, file);
    }
}

void cResourceGroup::AddFile(const std::string& folderPath, const cFileInfo& file)
{
    cResourceManager& manager = cResourceManager::Instance();
    const std::string path = folderPath + "/" + file.GetPath();
    // Registry look-ups compare names exactly, so resources named after files are keyed in lower
    // case. Names from a description element keep their own spelling.
    const std::string name = ToLower(file.GetBaseName());
    if (file.GetExtension() != "resource") {
        Add(manager.CreateResourceByExtension(file.GetExtension(), name, cResourceSource(path)));
        return;
    }
    std::vector<cResource*> described;
    manager.LoadDescription(path, described);
    // A description that cannot be read, or has no usable element, still yields one resource over
    // the description file itself. Its empty type keyword selects the data resource unless a
    // creator is registered for it.
    if (described.empty()) {
        described.push_back(manager.CreateResource(std::string(), name, cResourceSource(path)));
    }
    for (cResource* resource : described) {
        Add(resource);
    }
}

bool cResourceGroup::ReadArchive()
{
    cStream& archive = *m_archive;
    // The stream constructor may be handed a stream at any position, while record offsets count
    // from the start.
    archive.Seek(0, cStream::kSeekBegin);
    std::uint32_t magic = 0;
    if (!archive.ReadU32(magic) || magic != kMagic) {
        LOG_ERROR("resource group %s is not an archive", m_name.c_str());
        return false;
    }
    std::string headerMethod;
    std::uint32_t headerSize = 0;
    cMemoryStream packedHeader;
    // The buffer is sized before it is filled, and the order of the tests is the order of the
    // fields in the file.
    if (!ReadString(archive, headerMethod) || !archive.ReadCount(headerSize, 1) || !packedHeader.SetSize(headerSize) ||
        !archive.ReadBytes(packedHeader.GetData(), headerSize)) {
        LOG_ERROR("archive %s: the header is cut short", m_name.c_str());
        return false;
    }
    cMemoryStream header;
    if (!cArchiver::Instance().Uncompress(packedHeader, header, headerMethod)) {
        LOG_ERROR("archive %s: the header cannot be decompressed", m_name.c_str());
        return false;
    }
    header.Seek(0, cStream::kSeekBegin);
    std::vector<std::string> methods;
    std::vector<std::string> types;
    std::vector<std::string> names;
    if (!ReadStringVector(header, methods) || !ReadStringVector(header, types) || !ReadStringVector(header, names)) {
        LOG_ERROR("archive %s: the header lists are damaged", m_name.c_str());
        return false;
    }
    std::uint32_t count = 0;
    // The count and records follow the packed header uncompressed, which lets WritePack fill them
    // in later without changing any block's offset.
    if (!archive.ReadCount(count, kRecordSize)) {
        LOG_ERROR("archive %s: the directory is cut short", m_name.c_str());
        return false;
    }
    const std::uint64_t archiveSize = static_cast<std::uint64_t>(archive.GetSize());
    cResourceManager& manager = cResourceManager::Instance();
    for (std::uint32_t i = 0; i < count; ++i) {
        sPackRecord record;
        if (!ReadRecord(archive, record)) {
            LOG_ERROR("archive %s: the directory is cut short", m_name.c_str());
            // Returning true keeps m_archive open for the resources already added from earlier
            // records; m_complete alone tells that some are absent.
            m_complete = false;
            return true;
        }
        // The sum is widened to 64 bits because it could wrap in 32: offset 0xFFFFFFF0 plus size
        // 0x20 would give 0x10 and pass the test. The indexes are checked here since the vectors
        // below are accessed without bounds checks.
        if (static_cast<std::uint64_t>(record.offset) + record.size > archiveSize || record.type >= types.size() ||
            record.name >= names.size() || record.method >= methods.size()) {
            LOG_ERROR("archive %s: record %u is damaged and skipped", m_name.c_str(), i);
            m_complete = false;
            continue;
        }
        cResourceSource source(new cPackEntryStream(archive, record.offset, record.size), methods[record.method]);
        Add(manager.CreateResource(types[record.type], names[record.name], source));
    }
    return true;
}

// Works in two passes: a directory of zeroed records reserves the space, the blocks are appended
// while their records are filled in memory, and the directory is then overwritten in place. The
// output therefore has to support seeking.
bool cResourceGroup::WritePack(cStream& output, int mode)
{
    cArchiver& archiver = cArchiver::Instance();
    std::vector<std::string> methods;
    // All method names go into the header up front, because the method of each block is known only
    // after the header has been written.
    archiver.GetMethodNames(methods);
    std::vector<std::string> types;
    std::vector<std::string> names;
    for (cResource* resource : m_resources) {
        IndexOf(names, resource->GetName());
        IndexOf(types, resource->GetType());
    }
    // The limit is 4294967295 / 20 = 214748364 records, which keeps the directory size and the
    // count within 32 bits.
    if (m_resources.size() > std::numeric_limits<std::uint32_t>::max() / kRecordSize) {
        LOG_ERROR("pack %s: too many resources", m_name.c_str());
        return false;
    }
    const auto count = static_cast<std::uint32_t>(m_resources.size());

    cMemoryStream header;
    std::string headerMethod;
    cMemoryStream packedHeader;
    bool written =
        output.SetSize(0) && output.Seek(0, cStream::kSeekBegin) >= 0 && output.WriteU32(kMagic) &&
        WriteStringVector(header, methods) && WriteStringVector(header, types) && WriteStringVector(header, names) &&
        archiver.Compress(header, packedHeader, COMPRESSION_DEFAULT, headerMethod) &&
        WriteString(output, headerMethod) && output.WriteU32(static_cast<std::uint32_t>(packedHeader.GetSize())) &&
        output.WriteBytes(packedHeader.GetData(), static_cast<std::size_t>(packedHeader.GetSize()));
    // Remembered as the place of the count, to which the last step returns.
    const std::int64_t directory = output.Tell();
    // Zeroed records fix where the data begins: three resources take 4 + 3 * 20 = 64 bytes from
    // here, so the first block's offset is already final.
    std::vector<sPackRecord> records(count);
    written = written && output.WriteU32(count);
    for (std::uint32_t i = 0; written && i < count; ++i) {
        written = WriteRecord(output, records[i]);
    }
    if (!written) {
        LOG_ERROR("pack %s: the archive cannot be written", m_name.c_str());
        return false;
    }

    for (std::uint32_t i = 0; i < count; ++i) {
        cResource* resource = m_resources[i];
        cMemoryStream data;
        if (!resource->WriteData(data)) {
            LOG_ERROR("pack %s: the data of %s cannot be read", m_name.c_str(), resource->GetName().c_str());
            return false;
        }
        cMemoryStream block;
        std::string method;
        // An empty block stays stored: a compressed form of nothing would not read back as an entry.
        const bool compress = resource->IsCompressible() && data.GetSize() > 0;
        archiver.Compress(data, block, compress ? mode : COMPRESSION_STORED, method);
        const std::int64_t offset = output.Tell();
        // The end of the block is tested, not just its start, so both casts below keep their
        // values. A negative position means that Tell failed.
        if (offset < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(block.GetSize()) >
                              std::numeric_limits<std::uint32_t>::max()) {
            LOG_ERROR("pack %s: the archive would pass 4 GiB at %s", m_name.c_str(), resource->GetName().c_str());
            return false;
        }
        records[i].offset = static_cast<std::uint32_t>(offset);
        records[i].size = static_cast<std::uint32_t>(block.GetSize());
        records[i].type = IndexOf(types, resource->GetType());
        records[i].name = IndexOf(names, resource->GetName());
        // The lists are already in the file, so these three look-ups must find existing entries;
        // an index appended now would point past the stored list.
        records[i].method = IndexOf(methods, method);
        if (!output.WriteBytes(block.GetData(), static_cast<std::size_t>(block.GetSize()))) {
            LOG_ERROR("pack %s: the archive cannot be written", m_name.c_str());
            return false;
        }
    }

    // Writes the same count and the same number of records over the placeholders, so the blocks
    // behind them stay untouched.
    written = output.Seek(directory, cStream::kSeekBegin) == directory && output.WriteU32(count);
    for (std::uint32_t i = 0; written && i < count; ++i) {
        written = WriteRecord(output, records[i]);
    }
    if (!written) {
        LOG_ERROR("pack %s: the archive cannot be written", m_name.c_str());
        return false;
    }
    return true;
}
