/*
 * Reads and writes the particle definition and loads it as a resource. One field visitor serves
 * both directions, so the fixed part has a single order; the texture name, colour keys and
 * animations follow it. Reading fills a temporary definition and hands it over only when complete.
 * The resource relies on that to keep its old values when a reload fails.
 */
#include "engine/particles/particle_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource_manager.h"

#include <type_traits>

namespace {

// Visits every fixed numeric field in file order, as a float or a 32-bit integer.
template <class Def, class OnFloat, class OnInt>
bool VisitFixedFields(Def& d, OnFloat onFloat, OnInt onInt)
{
    bool ok = onInt(d.count) && onInt(d.reserved0);
    for (float* f : {&d.period, &d.spinFactor, &d.windowStart, &d.windowLength, &d.lifetimeBase, &d.lifetimeSpread,
                     &d.speedBase, &d.speedSpread, &d.sizeBase, &d.sizeSpread}) {
        ok = ok && onFloat(*f);
    }
    ok = ok && onInt(d.spinBase);
    for (float* f : {&d.spinSpread, &d.startAngleBase, &d.startAngleSpread}) {
        ok = ok && onFloat(*f);
    }
    ok = ok && onInt(d.directionMode);
    for (float& f : d.reserved1) {
        ok = ok && onFloat(f);
    }
    for (float* f : {&d.polarBase, &d.polarSpread, &d.azimuthBase, &d.azimuthSpread}) {
        ok = ok && onFloat(*f);
    }
    for (float& f : d.direction) {
        ok = ok && onFloat(f);
    }
    for (float& f : d.acceleration) {
        ok = ok && onFloat(f);
    }
    for (float* f : {&d.cone, &d.fadeIn, &d.fadeOut}) {
        ok = ok && onFloat(*f);
    }
    return ok;
}

template <class Int>
bool ReadInt(cStream& stream, Int& value)
{
    // The field's own type picks the call: count is signed and goes through ReadI32, reserved0 is
    // unsigned and goes through ReadU32.
    if constexpr (std::is_signed_v<Int>) {
        return stream.ReadI32(value);
    } else {
        return stream.ReadU32(value);
    }
}

// Each key: time, red, green, blue, alpha (20 bytes).
bool ReadColorKeys(cStream& stream, std::vector<sColorKey>& keys)
{
    std::uint32_t count = 0;
    // The count is checked against the bytes left before memory is taken for it; 3 keys need 60
    // bytes.
    if (!stream.ReadCount(count, 5 * sizeof(float))) {
        return false;
    }
    keys.assign(count, {});
    for (auto& key : keys) {
        if (!stream.ReadF32(key.time) || !stream.ReadF32(key.r) || !stream.ReadF32(key.g) || !stream.ReadF32(key.b) ||
            !stream.ReadF32(key.a)) {
            return false;
        }
    }
    return true;
}

// Each entry: name string, float length, loop byte (at least 9 bytes).
bool ReadParticleAnimations(cStream& stream, std::vector<sParticleAnimation>& animations)
{
    std::uint32_t count = 0;
    // The minimum is an entry with an empty name: 4 bytes for the string's length, 4 for the float
    // and 1 for the loop flag.
    if (!stream.ReadCount(count, 4 + 4 + 1)) {
        return false;
    }
    animations.assign(count, {});
    for (auto& animation : animations) {
        std::uint8_t loop = 0;
        if (!ReadString(stream, animation.name) || !stream.ReadF32(animation.length) || !stream.ReadU8(loop)) {
            return false;
        }
        animation.loop = loop != 0;
    }
    return true;
}

} // namespace

bool ReadParticleDefinition(cStream& stream, sParticleSystemDef& definition)
{
    sParticleSystemDef read;
    bool ok = VisitFixedFields(
        read, [&stream](float& f) { return stream.ReadF32(f); }, [&stream](auto& i) { return ReadInt(stream, i); });
    ok = ok && ReadString(stream, read.texture) && ReadColorKeys(stream, read.colorKeys) &&
         ReadParticleAnimations(stream, read.animations);
    if (!ok) {
        return false;
    }
    definition = std::move(read);
    return true;
}

bool WriteParticleDefinition(cStream& stream, const sParticleSystemDef& definition)
{
    // The visitor collects plain float pointers, which a const definition cannot give, so the
    // fixed fields are written from a copy.
    sParticleSystemDef copy = definition;
    bool ok = VisitFixedFields(
        copy, [&stream](float& f) { return stream.WriteF32(f); },
        [&stream](auto& i) {
            // Here decltype(i) is a reference, and is_signed is false for any reference. Without
            // stripping it, signed fields would take the unsigned branch.
            if constexpr (std::is_signed_v<std::remove_reference_t<decltype(i)>>) {
                return stream.WriteI32(i);
            } else {
                return stream.WriteU32(i);
            }
        });
    // Each list is preceded by its count, which the reader needs before the entries. After a
    // failure the loops still run but write nothing more.
    ok = ok && WriteString(stream, definition.texture) &&
         stream.WriteU32(static_cast<std::uint32_t>(definition.colorKeys.size()));
    for (const auto& key : definition.colorKeys) {
        ok = ok && stream.WriteF32(key.time) && stream.WriteF32(key.r) && stream.WriteF32(key.g) &&
             stream.WriteF32(key.b) && stream.WriteF32(key.a);
    }
    ok = ok && stream.WriteU32(static_cast<std::uint32_t>(definition.animations.size()));
    for (const auto& animation : definition.animations) {
        ok = ok && WriteString(stream, animation.name) && stream.WriteF32(animation.length) &&
             stream.WriteU8(animation.loop ? 1 : 0);
    }
    return ok;
}

cParticleResource::cParticleResource(const std::string& name, const cResourceSource& source) : cResource(name, source)
{}

cParticleResource::~cParticleResource() = default;

bool cParticleResource::Load()
{
    cMemoryStream stream;
    if (!GetSource().ReadAll(stream)) {
        return false;
    }
    // The definition is replaced in place, so its address stays the same and systems pointing at
    // it see the new values after a reload.
    if (!ReadParticleDefinition(stream, m_definition)) {
        LOG_ERROR("particle[%s] damaged file refused\n", GetName().c_str());
        return false;
    }
    return true;
}

void cParticleResource::Register()
{
    RegisterTyped(this);
}

void cParticleResource::Unregister()
{
    UnregisterTyped(this);
}

cResource* CreateParticleResource(const std::string& name, const cResourceSource& source)
{
    return new cParticleResource(name, source);
}

void RegisterParticleResource()
{
    cResourceManager& manager = cResourceManager::Instance();
    manager.RegisterType(cParticleResource::kType, &CreateParticleResource);
    // Files ending in "psys" lead to the kind registered just above, through the same kType
    // constant.
    manager.RegisterExtension("psys", cParticleResource::kType);
}
