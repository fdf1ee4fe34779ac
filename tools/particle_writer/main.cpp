// Writes the sample's particle effects: "sparkle.emitter" (a looping glitter of rising, fading sparks in a
// box), "burst.psys" (one burst of sparks thrown up and falling back, and a looping fountain of them),
// "fly_trail.psys" (the trail of an item flying into the inventory) and "spark.png", the soft round spark they
// draw. With two more folders it also writes the seed corpora of the emitter and psys reader fuzz targets.
//
//   particle_writer <data folder> [<emitter corpus folder> <psys corpus folder>]

#include "engine/foundation/io/stream.h"
#include "engine/particles/emitter_resource.h"
#include "engine/particles/particle_resource.h"
#include "engine/particles/track_factory.h"
#include "engine/platform/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One stored key: time, then the value's floats (colours alpha, red, green, blue).
struct sKey
{
    float time;
    std::vector<float> value;
};

std::unique_ptr<cTrackBase> Track(int variant, int kind, const std::vector<sKey>& keys, bool flag = false)
{
    auto track = cTrackFactory::Instance().Create(variant, kind, flag);
    cMemoryStream stream;
    stream.WriteU32(static_cast<std::uint32_t>(keys.size()));
    for (const auto& key : keys) {
        stream.WriteF32(key.time);
        for (float f : key.value) {
            stream.WriteF32(f);
        }
    }
    stream.Seek(0, cStream::kSeekBegin);
    if (!track || !track->Load(stream)) {
        std::fprintf(stderr, "track %d/%d refused\n", variant, kind);
        std::exit(1);
    }
    return track;
}

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    cFileStream file(path, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!file.IsOpen() || !file.WriteBytes(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EmitterBytes(const std::vector<const cTrackSet*>& sets, const std::string& texture,
                                       const std::string& name, bool loop)
{
    cMemoryStream out;
    cEmitterData::Write(out, sets, texture, name, loop);
    return out.Detach();
}

// Rising sparks: 30 a second for 2 s from a 40 x 40 box, each drifting up, turning and fading out.
cTrackSet Sparkle()
{
    cTrackSet set;
    set.AddEmitterTrack(Track(0, 9, {{0.0F, {30}}, {2.0F, {30}}}));
    set.AddEmitterTrack(Track(1, 10, {{0.0F, {0.6F}}, {0.0F, {1.2F}}}));
    set.AddEmitterTrack(Track(0, 20, {{0.0F, {40, 40, 0}}}));
    set.AddEmitterTrack(Track(0, 7, {{0.0F, {24}}}));
    set.AddParticleTrack(Track(6, 8, {{0.0F, {1, 1, 1, 1}}, {0.3F, {1, 1, 0.95F, 0.6F}}, {1.0F, {0, 1, 0.8F, 0.3F}}}));
    set.AddParticleTrack(Track(7, 15, {{0.0F, {20}}, {0.0F, {60}}}));
    set.AddParticleTrack(Track(7, 4, {{0.0F, {-2}}, {0.0F, {2}}}));
    set.AddParticleTrack(Track(6, 7, {{0.0F, {0}}, {1.0F, {-20}}}));
    set.Index();
    return set;
}

sParticleSystemDef Burst()
{
    sParticleSystemDef d;
    d.count = 12;
    d.period = 0.5F;
    d.spinFactor = 1.0F;
    d.windowStart = 0.0F;
    d.windowLength = 0.5F;
    d.lifetimeBase = 0.8F;
    d.lifetimeSpread = 0.25F;
    d.speedBase = 6.0F;
    d.speedSpread = 0.3F;
    d.sizeBase = 20.0F;
    d.sizeSpread = 0.3F;
    d.spinBase = 1;
    d.spinSpread = 0.5F;
    d.directionMode = 2;
    d.polarBase = 0.6F;
    d.polarSpread = 0.6F;
    d.azimuthSpread = 3.1415927F;
    d.direction[1] = 1.0F;
    d.acceleration[1] = -3.0F;
    d.fadeIn = 0.05F;
    d.fadeOut = 0.3F;
    d.texture = "spark";
    d.colorKeys = {{0.0F, 1, 1, 0.8F, 1}, {0.5F, 1, 0.6F, 0.2F, 1}, {1.0F, 0.8F, 0.2F, 0.1F, 1}};
    d.animations = {{"burst", 1.5F, false}, {"fountain", 2.0F, true}};
    return d;
}

// The trail of an item flying into the inventory: a short golden puff of slow sparks, played once as "play".
sParticleSystemDef FlyTrail()
{
    sParticleSystemDef d = Burst();
    d.count = 16;
    d.period = 0.6F;
    d.windowLength = 0.6F;
    d.lifetimeBase = 0.5F;
    d.speedBase = 2.0F;
    d.sizeBase = 14.0F;
    d.acceleration[1] = 0.0F;
    d.polarSpread = 3.1415927F;
    d.colorKeys = {{0.0F, 1, 1, 0.95F, 0.7F}, {1.0F, 1, 0.85F, 0.4F, 0.6F}};
    d.animations = {{"play", 0.8F, false}};
    return d;
}

std::vector<std::uint8_t> PsysBytes(const sParticleSystemDef& d)
{
    cMemoryStream out;
    WriteParticleDefinition(out, d);
    return out.Detach();
}

// A soft white disc, opaque in the middle and clear at the rim.
std::vector<std::uint8_t> SparkPng()
{
    platform::image::sImage picture;
    picture.width = 16;
    picture.height = 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            float dx = (static_cast<float>(x) - 7.5F) / 7.5F;
            float dy = (static_cast<float>(y) - 7.5F) / 7.5F;
            float alpha = std::clamp(1.0F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            auto a = static_cast<std::uint32_t>(alpha * alpha * 255.0F);
            picture.pixels.push_back(a << 24 | 0x00FFFFFFU);
        }
    }
    std::vector<std::uint8_t> file;
    platform::image::WritePng(picture, file);
    return file;
}

// One track of every kind, the variant cycling through all nine, so the seeds reach every key layout.
cTrackSet EveryKind()
{
    cTrackSet set;
    for (int kind = 0; kind < kTrackKindCount; ++kind) {
        const int variant = kind % kTrackVariantCount;
        const std::size_t floats = kind == 0 || kind == 1 || kind == 2 || kind == 20 ? 3 : kind == 8 ? 4 : 1;
        std::vector<sKey> keys = {{0.25F, std::vector<float>(floats, 0.5F)}, {0.75F, std::vector<float>(floats, 1)}};
        auto track = Track(variant, kind, keys, kind % 2 == 1);
        if (variant >= 6) {
            set.AddParticleTrack(std::move(track));
        } else {
            set.AddEmitterTrack(std::move(track));
        }
    }
    set.Index();
    return set;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: particle_writer <data folder> [<emitter corpus> <psys corpus>]\n");
        return 2;
    }
    const std::string data = argv[1];
    const cTrackSet sparkle = Sparkle();
    const auto sparkleBytes = EmitterBytes({&sparkle}, "spark", "sparkle", true);
    const auto burstBytes = PsysBytes(Burst());
    bool ok = Save(data + "/sparkle.emitter", sparkleBytes) && Save(data + "/burst.psys", burstBytes) &&
              Save(data + "/spark.png", SparkPng());
    // The trail of an item flying into the inventory strip (the effects description's "fly_effect").
    ok = ok && Save(data + "/fly_trail.psys", PsysBytes(FlyTrail()));
    // The glitter that follows the mouse over a location's clickable objects.
    ok = ok && Save(data + "/stars_clock.emitter", EmitterBytes({&sparkle}, "spark", "stars_clock", true));
    // The glow of hover lights: they play the animation "light".
    ok = ok && Save(data + "/light.emitter", EmitterBytes({&sparkle}, "spark", "light", true));
    if (argc == 4) {
        const std::string emitters = argv[2];
        const std::string psys = argv[3];
        cTrackSet empty;
        const cTrackSet every = EveryKind();
        auto cut = sparkleBytes;
        cut.resize(cut.size() / 2);
        ok = ok && Save(emitters + "/sparkle.emitter", sparkleBytes) &&
             Save(emitters + "/two_sets.emitter", EmitterBytes({&empty, &sparkle}, "", "two", false)) &&
             Save(emitters + "/every_kind.emitter", EmitterBytes({&every}, "", "every", true)) &&
             Save(emitters + "/truncated.emitter", cut);
        auto cutPsys = burstBytes;
        cutPsys.resize(100);
        ok = ok && Save(psys + "/burst.psys", burstBytes) && Save(psys + "/empty.psys", PsysBytes({})) &&
             Save(psys + "/truncated.psys", cutPsys);
    }
    return ok ? 0 : 1;
}
