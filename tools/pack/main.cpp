// pack write <folder> <archive> [stored|default|smallest]   writes the folder as an archive (default: stored)
// pack list <archive>                                       lists the entries: type, name, stored size, method
//
// The folder is read as the game reads a resource group, so descriptions and kinds come out as the game
// would pack them. Exits non-zero when the archive cannot be read or written completely.

#include "engine/foundation/io/archiver.h"
#include "engine/foundation/io/file_system.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/graphics/font_resource.h"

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
    for (cResource* resource : group.GetResources()) {
        const cResourceSource& source = resource->GetSource();
        std::printf("%-16s %-32s %10" PRId64 " %s\n", resource->GetType().c_str(), resource->GetName().c_str(),
                    source.GetSize(), source.GetMethod().empty() ? "stored" : source.GetMethod().c_str());
    }
    return group.IsArchive() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Kinds that the engine registers at start-up, so that descriptions make the right resources.
    cTextManager::Instance();
    RegisterFontResource();
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0 && argc <= 5) {
        return Write(argv[2], argv[3], argc == 5 ? argv[4] : "stored");
    }
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) {
        return List(argv[2]);
    }
    return Usage();
}
