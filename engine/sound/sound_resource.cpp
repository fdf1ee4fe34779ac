/*
 * Opens a sound's data as a PCM stream by offering it to a list of decoder probes.
 * RegisterSoundResource fills that list and has to run before the first Load, since an empty list
 * refuses every source. Load picks the bytes, from memory or from a shared stream, and keeps the
 * decoder that OpenDecoder returns until Unload or the next Load.
 */
#include "engine/sound/sound_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/sound/ogg_stream.h"
#include "engine/sound/wav_stream.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<SoundProbe>& Probes()
{
    static std::vector<SoundProbe> probes;
    return probes;
}

// A window over a shared stream that keeps the stream alive.
class cSharedSubStream : public cSubStream
{
public:
    explicit cSharedSubStream(const cSharedPtr<cStream>& parent)
        : cSubStream(*parent, 0, parent->GetSize()), m_parent(parent)
    {}

private:
    cSharedPtr<cStream> m_parent;
};

} // namespace

cSoundResource::cSoundResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cSoundResource::~cSoundResource() = default;

bool cSoundResource::Load()
{
    // Set before anything can fail, so a sound with bad data still counts as used in
    // ReportUnusedSounds.
    m_loadedOnce = true;
    std::unique_ptr<cStream> source;
    cResourceSource& origin = GetSource();
    if (!origin.GetMethod().empty()) {
        auto memory = std::make_unique<cMemoryStream>();
        if (origin.ReadAll(*memory)) {
            source = std::move(memory);
        }
    } else if (cSharedPtr<cStream> stream = origin.GetStream()) {
        source = std::make_unique<cSharedSubStream>(stream);
    }
    // The old stream goes first, so a failed reload leaves no stream instead of a stale one.
    m_stream.reset();
    if (source) {
        m_stream = OpenDecoder(std::move(source));
    }
    if (!m_stream) {
        LOG_WARNING("Sound resource [ '%s' ] has no playable data", GetName().c_str());
    }
    return m_stream != nullptr;
}

bool cSoundResource::Unload()
{
    m_stream.reset();
    return true;
}

void cSoundResource::Register()
{
    RegisterTyped(this);
}

void cSoundResource::Unregister()
{
    UnregisterTyped(this);
}

bool cSoundResource::IsCompressible() const
{
    // The limit itself is out: 499999 bytes is compressible, 500000 is not.
    return GetSource().GetSize() < kCompressibleLimit;
}

std::unique_ptr<cSoundStream> cSoundResource::OpenDecoder(std::unique_ptr<cStream> source)
{
    for (SoundProbe probe : Probes()) {
        const std::int64_t position = source->Tell();
        if (auto stream = probe(source)) {
            return stream;
        }
        // A refusing probe may have read some of the header, so the next one starts from the same
        // position. This relies on a probe that returns null leaving the source in place.
        source->Seek(position, cStream::kSeekBegin);
    }
    return nullptr;
}

void AddSoundProbe(SoundProbe probe)
{
    auto& probes = Probes();
    // Compares function pointers, so registering twice does not offer a source to the same probe
    // twice.
    if (std::find(probes.begin(), probes.end(), probe) == probes.end()) {
        probes.push_back(probe);
    }
}

cResource* CreateSoundResource(const std::string& name, const cResourceSource& source)
{
    return new cSoundResource(name, source);
}

void RegisterSoundResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cSoundResource::kType, &CreateSoundResource);
    // The extension only selects the resource kind; the probes choose the decoder by content, Ogg
    // first.
    manager.RegisterExtension("wav", cSoundResource::kType);
    manager.RegisterExtension("ogg", cSoundResource::kType);
    AddSoundProbe(&ProbeOgg);
    AddSoundProbe(&ProbeWav);
}

void ReportUnusedSounds()
{
    for (const auto& [name, resource] : cResourceManager::GetRegistry<cSoundResource>()) {
        if (!resource->WasLoaded()) {
            LOG_INFO("Sound resource [ '%s' ] wasn't used\n", name.c_str());
        }
    }
}
