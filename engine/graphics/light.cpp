// cLight: device light slots handed out by the count of lights on, kept dense when a light goes off.

#include "engine/graphics/light.h"

#include "engine/graphics/graphics.h"
#include "engine/platform/gpu/device.h"

namespace gpu = platform::gpu;

// Also the next free slot, since the lights on fill the slots from 0 without a gap.
int g_lightsOn = 0;
// Entries from g_lightsOn upward keep the values written last, as Disable does not clear them.
std::array<std::array<float, 4>, kLightSlotCount> g_lightPositions{};
std::array<sColor, kLightSlotCount> g_lightColors{sColor{1, 1, 1, 1}, sColor{1, 1, 1, 1}, sColor{1, 1, 1, 1},
                                                  sColor{1, 1, 1, 1}};

namespace {

// Which light holds each slot, so that the one in the highest slot can move down.
std::array<cLight*, kLightSlotCount> s_slotOwners{};

gpu::sColorF ColorF(const sColor& c)
{
    return gpu::sColorF{c.r, c.g, c.b, c.a};
}

} // namespace

cLight::cLight()
{
    m_record.type = gpu::eLightType::Point;
    m_record.diffuse = gpu::sColorF{1, 1, 1, 1};
    m_record.specular = gpu::sColorF{1, 1, 1, 1};
    m_record.ambient = gpu::sColorF{1, 1, 1, 1};
    m_record.direction = gpu::sVec3{0, 0, 0};
    m_record.attenuation0 = 1.0F;
    m_record.range = 1000.0F;
}

cLight::~cLight()
{
    // s_slotOwners holds plain pointers, so a light has to leave its slot before it is gone.
    Disable();
}

void cLight::SetDiffuse(const sColor& color)
{
    // Changes the record only, as the other setters do; a light that is on needs another Enable to
    // pass it to the device.
    m_record.diffuse = ColorF(color);
}

void cLight::SetAmbient(const sColor& color)
{
    m_record.ambient = ColorF(color);
}

void cLight::SetSpecular(const sColor& color)
{
    m_record.specular = ColorF(color);
}

void cLight::SetTransform(const cMatrix& m)
{
    m_record.position = gpu::sVec3{m._41, m._42, m._43};
    // The row is copied as it is, so a scaled matrix gives a direction scaled alike.
    m_record.direction = gpu::sVec3{m._31, m._32, m._33};
}

void cLight::SetType(int kind)
{
    m_record.type = kind == 0   ? gpu::eLightType::Point
                    : kind == 1 ? gpu::eLightType::Spot
                                : gpu::eLightType::Directional;
}

// Needs a slot of 0 or more, as it indexes the arrays directly. The arrays for effects are filled
// only when shaders are supported, the device state in either case.
void cLight::WriteSlot()
{
    auto slot = static_cast<std::size_t>(m_slot);
    if (g_shaderSupported) {
        g_lightPositions[slot] = {m_record.position.x, m_record.position.y, m_record.position.z, 1.0F};
        g_lightColors[slot] = sColor{m_record.diffuse.r, m_record.diffuse.g, m_record.diffuse.b, m_record.diffuse.a};
    }
    gpu::sRenderState& state = gpu::EditState(gpu::kStateLights);
    state.lights[slot] = m_record;
    state.lightOn[slot] = true;
}

void cLight::Enable()
{
    if (m_slot < 0) {
        if (g_lightsOn >= kLightSlotCount) {
            return;
        }
        m_slot = g_lightsOn++;
        s_slotOwners[static_cast<std::size_t>(m_slot)] = this;
    }
    WriteSlot();
}

// Fills the gap from the top. With three lights on, disabling the one in slot 0 switches slot 2
// off and lowers the count to 2; the light from slot 2 then takes slot 0 and writes its record
// there.
void cLight::Disable()
{
    if (m_slot < 0) {
        return;
    }
    const auto freed = static_cast<std::size_t>(m_slot);
    const auto last = static_cast<std::size_t>(g_lightsOn - 1);
    // Read before the owners are cleared; null when the freed slot is itself the highest and
    // nothing has to move.
    cLight* moved = freed != last ? s_slotOwners[last] : nullptr;
    s_slotOwners[freed] = nullptr;
    s_slotOwners[last] = nullptr;
    gpu::EditState(gpu::kStateLights).lightOn[last] = false;
    m_slot = -1;
    --g_lightsOn;
    if (moved != nullptr) {
        moved->m_slot = static_cast<int>(freed);
        s_slotOwners[freed] = moved;
        moved->WriteSlot();
    }
}
