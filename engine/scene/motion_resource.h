#pragma once
// The "motion_resource" kind: key frames of position, rotation, scale and colour over one list of key times.

#include "engine/foundation/resources/resource.h"

#include <array>
#include <memory>
#include <vector>

class cStream;

using sMotionKey = std::array<float, 4>;

struct sMotionData
{
    std::vector<sMotionKey> positions; // x, y, z, reserved
    std::vector<sMotionKey> rotations; // quaternion x, y, z, w
    std::vector<sMotionKey> scales;    // x, y, z, reserved: offsets to the object's scale
    std::vector<sMotionKey> colors;    // red, green, blue, alpha
    std::vector<float> times;
};

// False (the data unchanged) when a field is cut short or a count does not fit in the bytes left.
bool ReadMotionData(cStream& stream, sMotionData& data);
bool WriteMotionData(cStream& stream, const sMotionData& data);

class cMotionResource : public cResource
{
public:
    static constexpr const char* kType = "motion_resource";
    static constexpr const char* kLookupType = "motion";

    cMotionResource(const std::string& name, const cResourceSource& source);
    ~cMotionResource() override;

    // A damaged file is refused with a log line and leaves the data as it was.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    const sMotionData* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<sMotionData> m_data;
};

cResource* CreateMotionResource(const std::string& name, const cResourceSource& source);
// The kind and its extension "motion".
void RegisterMotionResource();
