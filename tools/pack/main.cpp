// pack write <folder> <archive> [stored|default|smallest]   writes the folder as an archive (default: stored)
// pack list <archive>                                       lists the entries: type, name, stored size, method
//
// The folder is read as the game reads a resource group, so descriptions and kinds come out as the game
// would pack them. Exits non-zero when the archive cannot be read or written completely: for a listing, when
// any record is skipped as damaged or any entry cannot be read back.

#include "engine/foundation/io/archiver.h"
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/kinds/resource_kinds.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: pack write <folder> <archive> [stored|default|smallest]\n"
                         "       pack list <archive>\n");
    return 2;
}

int Write(const std::string& folder, const std::string& archive, const std::string& modeName)
{
    int mode = COMPRESSION_STORED;
    if (modeName == "default") {
        mode = COMPRESSION_DEFAULT;
    } else if (modeName == "smallest") {
        mode = COMPRESSION_SMALLEST;
    } else if (modeName != "stored") {
        return Usage();
    }
    cFileFinder finder(folder);
    if (finder.GetFolderCount() == 0) {
        std::fprintf(stderr, "pack: %s is not a folder\n", folder.c_str());
        return 1;
    }
    cResourceGroup group(folder);
    bool written = false;
    {
        cFileStream out(archive, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE);
        written = out.IsOpen() && group.WritePack(out, mode) && out.Sync();
    }
    if (!written) {
        std::fprintf(stderr, "pack: %s could not be written\n", archive.c_str());
        RemoveFile(archive);
        return 1;
    }
    std::printf("%zu resources written to %s\n", group.GetResources().size(), archive.c_str());
    return 0;
}

int List(const std::string& archive)
{
    auto file = std::make_unique<cFileStream>(archive);
    if (!file->IsOpen()) {
        std::fprintf(stderr, "pack: %s cannot be opened\n", archive.c_str());
        return 1;
    }
    cResourceGroup group(archive, std::move(file));
    bool intact = group.IsArchive() && group.IsComplete();
    for (cResource* resource : group.GetResources()) {
        const cResourceSource& source = resource->GetSource();
        std::printf("%-16s %-32s %10" PRId64 " %s\n", resource->GetType().c_str(), resource->GetName().c_str(),
                    source.GetSize(), source.GetMethod().empty() ? "stored" : source.GetMethod().c_str());
        // An empty block is a resource without data; anything else must read back (and decompress) whole.
        cMemoryStream data;
        if (source.GetSize() > 0 && !source.ReadAll(data)) {
            std::fprintf(stderr, "pack: %s: the entry %s cannot be read\n", archive.c_str(),
                         resource->GetName().c_str());
            intact = false;
        }
    }
    if (!intact) {
        std::fprintf(stderr, "pack: %s is damaged\n", archive.c_str());
    }
    return intact ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The kinds the game registers, so that every file and description makes the resource the game looks up.
    RegisterResourceKinds();
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0 && argc <= 5) {
        return Write(argv[2], argv[3], argc == 5 ? argv[4] : "stored");
    }
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) {
        return List(argv[2]);
    }
    return Usage();
}
