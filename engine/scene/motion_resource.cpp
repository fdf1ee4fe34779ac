/*
 * Reads and writes key frame data as a plain sequence of counted lists, and wraps it in a resource
 * that can be loaded and unloaded. Load pulls the whole source into memory, parses it into a fresh
 * object and swaps that in on success. The registration at the end ties the type name and the file
 * extension to the creator function.
 */
#include "engine/scene/motion_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"

namespace {

bool ReadKeys(cStream& stream, std::vector<sMotionKey>& keys)
{
    std::uint32_t count = 0;
    // The count is checked before the list is sized, so a damaged count cannot cause a huge
    // allocation.
    if (!stream.ReadCount(count, sizeof(sMotionKey))) {
        return false;
    }
    keys.assign(count, {});
    for (sMotionKey& key : keys) {
        for (float& value : key) {
            if (!stream.ReadF32(value)) {
                return false;
            }
        }
    }
    return true;
}

bool WriteKeys(cStream& stream, const std::vector<sMotionKey>& keys)
{
    bool ok = stream.WriteU32(static_cast<std::uint32_t>(keys.size()));
    for (const sMotionKey& key : keys) {
        for (float value : key) {
            ok = ok && stream.WriteF32(value);
        }
    }
    return ok;
}

} // namespace

bool ReadMotionData(cStream& stream, sMotionData& data)
{
    // Filled apart from the caller's data, so a failure half way through changes nothing there.
    sMotionData read;
    if (!ReadKeys(stream, read.positions) || !ReadKeys(stream, read.rotations) || !ReadKeys(stream, read.scales) ||
        !ReadKeys(stream, read.colors)) {
        return false;
    }
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(float))) {
        return false;
    }
    read.times.assign(count, 0.0F);
    for (float& time : read.times) {
        if (!stream.ReadF32(time)) {
            return false;
        }
    }
    data = std::move(read);
    return true;
}

bool WriteMotionData(cStream& stream, const sMotionData& data)
{
    // The order must match ReadMotionData: positions, rotations, scales, colours, then times. The
    // first failed write stops the rest.
    bool ok = WriteKeys(stream, data.positions) && WriteKeys(stream, data.rotations) &&
              WriteKeys(stream, data.scales) && WriteKeys(stream, data.colors) &&
              stream.WriteU32(static_cast<std::uint32_t>(data.times.size()));
    for (float time : data.times) {
        ok = ok && stream.WriteF32(time);
    }
    return ok;
}

cMotionResource::cMotionResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cMotionResource::~cMotionResource() = default;

bool cMotionResource::Load()
{
    cMemoryStream stream;
    if (!GetSource().ReadAll(stream)) {
        // With no readable source, data that is already present still counts as loaded.
        return m_data != nullptr;
    }
    auto data = std::make_unique<sMotionData>();
    if (!ReadMotionData(stream, *data)) {
        LOG_ERROR("motion[%s] damaged file refused\n", GetName().c_str());
        return false;
    }
    // Frees the earlier data, so a pointer from GetData must not be kept across a load.
    m_data = std::move(data);
    return true;
}

bool cMotionResource::Unload()
{
    // Data without a stream or path behind it could not be loaded again, so it is kept.
    if (GetSource().HasStream() || !GetSource().GetPath().empty()) {
        m_data.reset();
    }
    return true;
}

void cMotionResource::Register()
{
    RegisterTyped(this);
}

void cMotionResource::Unregister()
{
    UnregisterTyped(this);
}

cResource* CreateMotionResource(const std::string& name, const cResourceSource& source)
{
    return new cMotionResource(name, source);
}

void RegisterMotionResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cMotionResource::kType, &CreateMotionResource);
    manager.RegisterExtension("motion", cMotionResource::kType);
}
