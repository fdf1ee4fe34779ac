// Reads the stream serialisers over arbitrary bytes: the first byte of each step picks a reader. Any input
// must end in false or a value, never a crash, an overread or an allocation beyond the input's size.

#include "engine/foundation/io/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    cSubStream window(stream, 0, static_cast<std::int64_t>(size));
    std::uint8_t selector = 0;
    // Seeks may go back, so the number of steps is bounded.
    for (int step = 0; step < 256 && window.ReadU8(selector); ++step) {
        cStream& source = (selector & 0x80) != 0 ? static_cast<cStream&>(window) : stream;
        if (&source == &stream) {
            stream.Seek(window.Tell(), cStream::kSeekBegin);
        }
        bool ok = false;
        switch (selector & 0x07) {
        case 0: {
            std::string text;
            ok = ReadString(source, text);
            break;
        }
        case 1: {
            std::u16string text;
            ok = ReadWString(source, text);
            break;
        }
        case 2: {
            std::vector<std::string> strings;
            ok = ReadStringVector(source, strings);
            break;
        }
        case 3: {
            std::vector<bool> flags;
            ok = ReadBoolVector(flags, source);
            break;
        }
        case 4: {
            float matrix[16];
            ok = ReadMatrix4x3(source, matrix);
            break;
        }
        case 5: {
            float vector[3];
            ok = ReadVector3(source, vector);
            break;
        }
        case 6: {
            std::uint32_t count = 0;
            ok = source.ReadCount(count, 4);
            break;
        }
        default: {
            std::int32_t offset = 0;
            ok = source.ReadI32(offset);
            source.Seek(offset, selector % 3);
            break;
        }
        }
        if (&source == &stream) {
            window.Seek(stream.Tell(), cStream::kSeekBegin);
        }
        if (!ok) {
            break;
        }
    }
    return 0;
}
