#pragma once
// One fixed-function light in one of the four device light slots, and the light arrays effects read.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/platform/gpu/types.h"

#include <array>

constexpr int kLightSlotCount = platform::gpu::kLightCount;

// Program-wide light state, main thread. Entry i belongs to slot i; slots 0 .. g_lightsOn - 1 are taken.
extern int g_lightsOn;
extern std::array<std::array<float, 4>, kLightSlotCount> g_lightPositions; // (x, y, z, 1)
extern std::array<sColor, kLightSlotCount> g_lightColors;                  // diffuse colours, white at start

class cLight : public cDirectXGraphicsObject
{
public:
    cLight();
    ~cLight() override;

    void SetDiffuse(const sColor& color);
    void SetAmbient(const sColor& color);
    void SetSpecular(const sColor& color);
    // Position from the translation row, direction from the z axis row.
    void SetTransform(const cMatrix& m);
    // 0 point, 1 spot, anything else directional.
    void SetType(int kind);
    // Takes a free slot (none when four lights are on) and sets the record on the device; a light that is on
    // refreshes its record.
    void Enable();
    // Gives the slot back. The light in the highest slot moves into it, so the lights on keep slots
    // 0 .. count - 1, each its own.
    void Disable();

    int GetSlot() const { return m_slot; }
    const platform::gpu::sLight& GetRecord() const { return m_record; }

private:
    void WriteSlot();

    int m_slot = -1;
    platform::gpu::sLight m_record;
};
