// DDS reader: any bytes must be refused or read within bounds.

#include "engine/platform/image.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    platform::image::sDds dds;
    std::string error;
    if (platform::image::ReadDds(bytes, dds, error)) {
        platform::image::sImage image;
        platform::image::DdsToImage(dds, image, error);
    }
    platform::image::sInfo info;
    platform::image::Info(bytes, info);
    return 0;
}
