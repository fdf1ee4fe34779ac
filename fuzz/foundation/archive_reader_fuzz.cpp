// Reads arbitrary bytes as a packed archive group, then the data of every entry it accepted. Nothing may
// crash or read outside the input, and no entry may claim more bytes than the input has.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_group.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cTextManager::Instance();
    auto archive = std::make_unique<cMemoryStream>(std::vector<std::uint8_t>(data, data + size));
    cResourceGroup group("fuzz", std::move(archive));
    for (cResource* resource : group.GetResources()) {
        if (resource->GetSource().GetSize() > static_cast<std::int64_t>(size)) {
            std::abort();
        }
        cMemoryStream out;
        resource->WriteData(out);
    }
    return 0;
}
