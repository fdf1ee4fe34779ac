/*
 * Reads, writes and loads emitter files. A load pulls the whole source into memory, parses it into
 * a fresh data object and puts that in place only when the parse succeeds. The parser and the
 * static writer share one layout: set count, sets, texture name, emitter name, loop byte. A change
 * to one side needs the same change on the other.
 */
#include "engine/particles/emitter_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"

namespace {
// The smallest track set: two empty track lists.
constexpr std::size_t kMinTrackSetSize = 8;
} // namespace

void cEmitterData::Clear()
{
    m_trackSets.clear();
    m_texture.Reset();
    m_textureName.clear();
    m_emitterName.clear();
    m_loop = false;
}

bool cEmitterData::Read(cStream& stream)
{
    Clear();
    std::uint32_t count = 0;
    // Bounding the count by the smallest set keeps a damaged number from driving the reserve
    // below: 1000 sets need at least 8000 bytes.
    if (!stream.ReadCount(count, kMinTrackSetSize)) {
        LOG_ERROR("Emitter file: set count does not fit the file\n");
        return false;
    }
    std::vector<std::unique_ptr<cTrackSet>> sets;
    sets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto set = std::make_unique<cTrackSet>();
        if (!set->Read(stream)) {
            return false;
        }
        sets.push_back(std::move(set));
    }
    // Everything is read into locals first, so a failure at any point leaves the members as
    // Clear() set them.
    std::string texture;
    std::string name;
    std::uint8_t loop = 0;
    if (!ReadString(stream, texture) || !ReadString(stream, name) || !stream.ReadU8(loop)) {
        LOG_ERROR("Emitter file: texture, name or loop flag cut short\n");
        return false;
    }
    m_trackSets = std::move(sets);
    m_textureName = texture;
    m_emitterName = name;
    m_loop = loop != 0;
    m_texture.Assign(texture);
    return true;
}

bool cEmitterData::Write(cStream& stream, const std::vector<const cTrackSet*>& sets, const std::string& texture,
                         const std::string& emitterName, bool loop)
{
    // Each track is a 9-byte header (kind, variant, flag) followed by its own data. An empty list
    // is just its 4-byte count, which is why an empty set takes 8 bytes. A failed write leaves the
    // stream with the part already written.
    auto writeList = [&stream](const cTrackSet::TrackList& list) {
        if (!stream.WriteU32(static_cast<std::uint32_t>(list.size()))) {
            return false;
        }
        for (const auto& track : list) {
            if (!stream.WriteI32(track->GetKind()) || !stream.WriteI32(track->GetVariant()) ||
                !stream.WriteU8(track->GetFlag() ? 1 : 0) || !track->Save(stream)) {
                return false;
            }
        }
        return true;
    };
    if (!stream.WriteU32(static_cast<std::uint32_t>(sets.size()))) {
        return false;
    }
    for (const cTrackSet* set : sets) {
        // The emitter list goes before the particle list, and nothing in the file marks which is
        // which.
        if (!writeList(set->GetEmitterTracks()) || !writeList(set->GetParticleTracks())) {
            return false;
        }
    }
    return WriteString(stream, texture) && WriteString(stream, emitterName) && stream.WriteU8(loop ? 1 : 0);
}

cEmitterResource::cEmitterResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cEmitterResource::~cEmitterResource() = default;

bool cEmitterResource::Load()
{
    cMemoryStream stream;
    if (!GetSource().ReadAll(stream)) {
        return false;
    }
    auto data = std::make_unique<cEmitterData>();
    if (!data->Read(stream)) {
        LOG_ERROR("emitter[%s] damaged file refused\n", GetName().c_str());
        m_data.reset();
        return false;
    }
    // The previous data is destroyed here, so pointers taken from GetData() before a reload no
    // longer hold.
    m_data = std::move(data);
    return true;
}

bool cEmitterResource::Unload()
{
    m_data.reset();
    return true;
}

void cEmitterResource::Register()
{
    RegisterTyped(this);
}

void cEmitterResource::Unregister()
{
    UnregisterTyped(this);
}

cResource* CreateEmitterResource(const std::string& name, const cResourceSource& source)
{
    // Nothing here keeps the new object; the caller receives the only pointer.
    return new cEmitterResource(name, source);
}

void RegisterEmitterResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cEmitterResource::kType, &CreateEmitterResource);
    manager.RegisterExtension("emitter", cEmitterResource::kType);
}
