#pragma once
// The "particle" kind: psys files, the parameters of a parametric particle effect and its named animations.

#include "engine/foundation/resources/resource.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

struct sColorKey
{
    float time = 0.0F; // fraction of the particle's life
    float r = 0.0F, g = 0.0F, b = 0.0F, a = 0.0F;
};

struct sParticleAnimation
{
    std::string name;
    float length = 0.0F;
    bool loop = false;
};

// The fields in file order; the reserved bytes and the unused direction fields are kept so that a file
// read and written again is the same.
struct sParticleSystemDef
{
    std::int32_t count = 0;
    std::uint32_t reserved0 = 0;
    float period = 0.0F;
    float spinFactor = 0.0F;
    float windowStart = 0.0F;
    float windowLength = 0.0F;
    float lifetimeBase = 0.0F, lifetimeSpread = 0.0F;
    float speedBase = 0.0F, speedSpread = 0.0F;
    float sizeBase = 0.0F, sizeSpread = 0.0F;
    std::int32_t spinBase = 0;
    float spinSpread = 0.0F;
    float startAngleBase = 0.0F, startAngleSpread = 0.0F;
    std::int32_t directionMode = 0;
    float reserved1[6] = {};
    float polarBase = 0.0F, polarSpread = 0.0F;
    float azimuthBase = 0.0F, azimuthSpread = 0.0F;
    float direction[3] = {};
    float acceleration[3] = {};
    float cone = 0.0F;
    float fadeIn = 0.0F;
    float fadeOut = 0.0F;
    std::string texture;
    std::vector<sColorKey> colorKeys;
    std::vector<sParticleAnimation> animations;
};

// The fixed part of a psys file, before the texture name.
constexpr std::size_t kParticleDefinitionFixedSize = 144;

// Reads the whole definition; false (the definition unchanged) when a field is cut short or a count does
// not fit in what the file has left.
bool ReadParticleDefinition(cStream& stream, sParticleSystemDef& definition);
bool WriteParticleDefinition(cStream& stream, const sParticleSystemDef& definition);

class cParticleResource : public cResource
{
public:
    static constexpr const char* kType = "particle";
    static constexpr const char* kLookupType = "particle";

    cParticleResource(const std::string& name, const cResourceSource& source);
    ~cParticleResource() override;

    // An unreadable source or a damaged file (logged) leaves the definition as it was.
    bool Load() override;
    // Keeps the definition: running systems point at it.
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    const sParticleSystemDef& GetDefinition() const { return m_definition; }

private:
    sParticleSystemDef m_definition;
};

cResource* CreateParticleResource(const std::string& name, const cResourceSource& source);
// The "particle" kind and its extension "psys".
void RegisterParticleResource();
