// Reading every entry of a 50 MB archive of mixed data through the resource sources, against plain zlib
// uncompress of the same blocks. Compare the two bytes_per_second figures.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_manager.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Packs generated files into an archive on disk, then times two ways of unpacking the same
// entries. Both benchmarks take their data from one sArchive, built on the first call of Archive()
// and so outside the timed loops. BM_ReadEveryEntry goes through the resource group, while
// BM_RawZlibUncompress works on copies of the stored blocks held in memory. Both count plainBytes
// per iteration, which makes their byte rates comparable.
constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 1 << 20;

// Text-like, noisy and sparse files in turn, so the blocks compress to very different ratios.
std::string MakeFile(int index)
{
    // Seeding with the index gives the same bytes on each run, so the figures of two runs are for
    // the same data.
    std::mt19937 random(static_cast<unsigned>(index));
    std::string bytes;
    bytes.reserve(kFileSize);
    static const char* const kWords[] = {"lamp ", "harbour ", "rope ", "keeper ", "quay ", "light ", "boat "};
    while (bytes.size() < kFileSize) {
        switch (index % 3) {
        case 0:
            bytes += kWords[random() % 7];
            break;
        case 1:
            bytes += static_cast<char>(random());
            break;
        default:
            bytes.append(random() % 64, '\0');
            bytes += static_cast<char>(random());
            break;
        }
    }
    // The last append can overshoot, as a sparse step adds up to 63 zeros and one byte. Cutting to
    // kFileSize keeps the plainBytes sum right.
    bytes.resize(kFileSize);
    return bytes;
}

struct sArchive
{
    std::filesystem::path folder;
    std::unique_ptr<cResourceGroup> group;
    std::vector<std::vector<std::uint8_t>> blocks; // the stored Zlib blocks, prefix included
    std::size_t plainBytes = 0;

    sArchive()
    {
        folder = std::filesystem::temp_directory_path() / "qd7-archive-bench";
        std::filesystem::create_directories(folder / "files");
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(folder / "files" / ("file" + std::to_string(i) + ".bin"), std::ios::binary) << MakeFile(i);
        }
        {
            // The inner scope destroys the output stream before the archive is opened for reading
            // below.
            cResourceGroup files((folder / "files").string());
            cFileStream out((folder / "archive").string(), FILE_MODE_CREATE_ALWAYS,
                            FILE_ACCESS_READ | FILE_ACCESS_WRITE);
            files.WritePack(out, 0);
        }
        group = std::make_unique<cResourceGroup>((folder / "archive").string());
        for (cResource* resource : group->GetResources()) {
            cMemoryStream block(*resource->GetSource().GetStream());
            blocks.push_back(block.Detach());
            plainBytes += kFileSize;
        }
    }
    ~sArchive()
    {
        // The group goes first, since it was opened on a file in the folder removed next. The
        // error_code overload reports a failure without throwing out of the destructor.
        group.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

sArchive& Archive()
{
    static sArchive archive;
    return archive;
}

void BM_ReadEveryEntry(benchmark::State& state)
{
    sArchive& archive = Archive();
    for (auto _ : state) {
        for (cResource* resource : archive.group->GetResources()) {
            cMemoryStream data;
            resource->GetSource().ReadAll(data);
            benchmark::DoNotOptimize(data.GetData());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.plainBytes));
}
BENCHMARK(BM_ReadEveryEntry)->Unit(benchmark::kMillisecond);

void BM_RawZlibUncompress(benchmark::State& state)
{
    sArchive& archive = Archive();
    for (auto _ : state) {
        for (const auto& block : archive.blocks) {
            std::uint32_t size = 0;
            // The first 4 bytes of a block hold the unpacked size, which uncompress needs as the
            // buffer's capacity; the zlib data starts at offset 4.
            std::memcpy(&size, block.data(), 4);
            std::vector<std::uint8_t> plain(size);
            uLongf plainSize = size;
            uncompress(plain.data(), &plainSize, block.data() + 4, static_cast<uLong>(block.size() - 4));
            benchmark::DoNotOptimize(plain.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.plainBytes));
}
BENCHMARK(BM_RawZlibUncompress)->Unit(benchmark::kMillisecond);

} // namespace
