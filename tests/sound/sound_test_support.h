#pragma once
// Helpers for the sound tests: fixture bytes, WAV files built in memory, and registered sound resources.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "test_support.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

using qd7test::PutU16;
using qd7test::PutU32;
using qd7test::ReadBytes;

inline std::string FixturePath(const std::string& name)
{
    return std::string(QD7_FIXTURES) + "/sound/" + name;
}

// Byte by byte: a range insert of the characters trips a false -Wstringop-overflow in GCC 12 at -O2.
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

struct sWavHeader
{
    std::uint32_t fmtSize = 16;
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t blockAlign = 4;
    std::uint16_t bits = 16;
    bool withData = true;
};

// Whole chunks (see RiffChunk) written before the fmt chunk and between it and the data chunk.
struct sOtherChunks
{
    std::vector<std::uint8_t> beforeFmt;
    std::vector<std::uint8_t> beforeData;
};

// One RIFF chunk: id, size, payload and the pad byte that follows an odd payload.
inline std::vector<std::uint8_t> RiffChunk(const char* id, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> chunk;
    PutTag(chunk, id);
    PutU32(chunk, static_cast<std::uint32_t>(payload.size()));
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    if (payload.size() % 2 != 0) {
        chunk.push_back(0);
    }
    return chunk;
}

// A RIFF/WAVE file with the header's fmt record and data bytes; fmt chunks longer than 16 bytes are padded.
inline std::vector<std::uint8_t> MakeWav(const sWavHeader& header, const std::vector<std::uint8_t>& data,
                                         const sOtherChunks& other = {})
{
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    body.insert(body.end(), other.beforeFmt.begin(), other.beforeFmt.end());
    PutTag(body, "fmt ");
    PutU32(body, header.fmtSize);
    PutU16(body, header.tag);
    PutU16(body, header.channels);
    PutU32(body, header.rate);
    PutU32(body, header.rate * header.blockAlign);
    PutU16(body, header.blockAlign);
    PutU16(body, header.bits);
    for (std::uint32_t i = 16; i < header.fmtSize; ++i) {
        body.push_back(0);
    }
    body.insert(body.end(), other.beforeData.begin(), other.beforeData.end());
    if (header.withData) {
        PutTag(body, "data");
        PutU32(body, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Bytes 0, 1, 2... so that positions can be told apart.
inline std::vector<std::uint8_t> Ramp(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// A registered sound resource over a file, unregistered and deleted with the object.
class RegisteredSound
{
public:
    RegisteredSound(const std::string& name, const std::string& path)
        : m_resource(std::make_unique<cSoundResource>(name, cResourceSource(path)))
    {
        m_resource->Register();
    }
    ~RegisteredSound() { m_resource->Unregister(); }
    RegisteredSound(const RegisteredSound&) = delete;
    RegisteredSound& operator=(const RegisteredSound&) = delete;

    cResourcePtr<cSoundResource> Ptr() const { return cResourcePtr<cSoundResource>(m_resource->GetName()); }
    cSoundResource& Get() const { return *m_resource; }

private:
    std::unique_ptr<cSoundResource> m_resource;
};

} // namespace soundtest

#include "engine/foundation/app/win32_application.h"
#include "engine/platform/window.h"

namespace soundtest {

// The application's active flag, as a focus change sets it.
inline void SetApplicationActive(bool active)
{
    platform::window::sEvent event;
    event.type = active ? platform::window::eEventType::FocusGained : platform::window::eEventType::FocusLost;
    cWin32Application::Instance().HandleMessage(event);
}

} // namespace soundtest
