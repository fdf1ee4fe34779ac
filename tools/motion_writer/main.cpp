// Writes motion clips for tests and the sample: "slide.motion" (five keys moving 100 units along x while
// turning a quarter round and fading in), "pulse.motion" (three keys growing and shrinking by a scale
// offset of 0.5), "fade.motion" (the front end's fade in, hold and fade out), "grow.motion" (a bar
// filling), "strip_scroll.motion" (the inventory strip's page) and "combine_burst.motion" (the flash of a
// combination), and the moving mini-games' "mg_filter_run.motion", "mg_heli_rotate.motion", "mg_heli_shake.motion",
// "mg_boat_turn.motion" and the worms' "mg_worms_root.motion", "mg_worms_spider.motion" and "mg_worms_flash.motion".
// With a second folder it also writes the motion reader's seed corpus.
//
//   motion_writer <data folder> [<corpus folder>]

#include "engine/foundation/io/stream.h"
#include "engine/scene/motion_resource.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

sMotionData Slide()
{
    sMotionData data;
    for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4.0F;
        const float half = t * 0.25F * 3.14159265F; // half of a quarter turn about z
        data.times.push_back(static_cast<float>(i));
        data.positions.push_back({100.0F * t, 0.0F, 0.0F, 0.0F});
        data.rotations.push_back({0.0F, 0.0F, std::sin(half), std::cos(half)});
        data.colors.push_back({1.0F, 1.0F, 1.0F, t});
    }
    return data;
}

sMotionData Pulse()
{
    sMotionData data;
    data.times = {0.0F, 0.5F, 1.0F};
    data.scales = {{0.0F, 0.0F, 0.0F, 0.0F}, {0.5F, 0.5F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The front end's fade: alpha 0 to 1 over the first second, held over the second, back to 0 over the third; the
// appear, working and disappear clips take one second each.
sMotionData Fade()
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F, 3.0F};
    data.colors = {
        {1.0F, 1.0F, 1.0F, 0.0F}, {1.0F, 1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 0.0F}};
    return data;
}

// A progress bar filling from its left end: the x scale grows from almost nothing to whole over one second.
sMotionData Grow()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.scales = {{-0.99F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The inventory strip scrolling one page of four 110-unit slots: keys 0 to 1 move it left ("up"), 1 to 2 back.
sMotionData Scroll()
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {-440.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The flash of a combination: a star that swells to twice its size while it fades out.
sMotionData Burst()
{
    sMotionData data;
    data.times = {0.0F, 0.3F, 1.0F};
    data.scales = {{-0.7F, -0.7F, 0.0F, 0.0F}, {0.2F, 0.2F, 0.0F, 0.0F}, {1.0F, 1.0F, 0.0F, 0.0F}};
    data.colors = {{1.0F, 1.0F, 1.0F, 0.2F}, {1.0F, 1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 0.0F}};
    return data;
}

// The filter mini-game's slide: 444 units along x over one key.
sMotionData FilterRun()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {444.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The helicopter's turn, squashed to a sliver and back; and its shake after a crash, side to side.
sMotionData HeliRotate()
{
    sMotionData data;
    data.times = {0.0F, 0.5F, 1.0F};
    data.scales = {{0.0F, 0.0F, 0.0F, 0.0F}, {-0.9F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

sMotionData HeliShake()
{
    sMotionData data;
    data.times = {0.0F, 0.2F, 0.4F, 0.6F, 0.8F, 1.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F},  {6.0F, 2.0F, 0.0F, 0.0F},  {-6.0F, -2.0F, 0.0F, 0.0F},
                      {6.0F, -2.0F, 0.0F, 0.0F}, {-6.0F, 2.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The boat's dial and throttle: a turn about z from -60 to +60 degrees, the clip's time being the control's place.
sMotionData BoatTurn()
{
    sMotionData data;
    data.times = {0.0F, 0.5F, 1.0F};
    const float half = 0.5F * 3.14159265F / 3.0F; // half of 60 degrees
    data.rotations = {{0.0F, 0.0F, -std::sin(half), std::cos(half)},
                      {0.0F, 0.0F, 0.0F, 1.0F},
                      {0.0F, 0.0F, std::sin(half), std::cos(half)}};
    return data;
}

// The worms' carrier along its track (560 units), the spider's drop and climb (360 units down, then up), and a
// flash that is dark for 1.8 s of every 3.
sMotionData WormsRoot()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {560.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

sMotionData WormsSpider()
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, -360.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

sMotionData WormsFlash()
{
    sMotionData data;
    data.times = {0.0F, 1.5F, 1.6F, 2.6F, 2.7F, 3.0F};
    for (float alpha : {0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 0.0F}) {
        data.colors.push_back({1.0F, 1.0F, 1.0F, alpha});
    }
    return data;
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

std::vector<std::uint8_t> Bytes(const sMotionData& data)
{
    cMemoryStream stream;
    WriteMotionData(stream, data);
    return stream.Detach();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: motion_writer <data folder> [<corpus folder>]\n");
        return 2;
    }
    const std::string data = argv[1];
    bool ok = Save(data + "/slide.motion", Bytes(Slide())) && Save(data + "/pulse.motion", Bytes(Pulse())) &&
              Save(data + "/fade.motion", Bytes(Fade())) && Save(data + "/grow.motion", Bytes(Grow())) &&
              Save(data + "/strip_scroll.motion", Bytes(Scroll())) &&
              Save(data + "/combine_burst.motion", Bytes(Burst()));
    ok = ok && Save(data + "/mg_filter_run.motion", Bytes(FilterRun())) &&
         Save(data + "/mg_heli_rotate.motion", Bytes(HeliRotate())) &&
         Save(data + "/mg_heli_shake.motion", Bytes(HeliShake())) &&
         Save(data + "/mg_boat_turn.motion", Bytes(BoatTurn())) &&
         Save(data + "/mg_worms_root.motion", Bytes(WormsRoot())) &&
         Save(data + "/mg_worms_spider.motion", Bytes(WormsSpider())) &&
         Save(data + "/mg_worms_flash.motion", Bytes(WormsFlash()));
    if (argc == 3) {
        const std::string corpus = argv[2];
        std::vector<std::uint8_t> cut = Bytes(Slide());
        cut.resize(cut.size() / 2);
        ok = ok && Save(corpus + "/slide.motion", Bytes(Slide())) && Save(corpus + "/pulse.motion", Bytes(Pulse())) &&
             Save(corpus + "/empty.motion", Bytes(sMotionData{})) && Save(corpus + "/truncated.motion", cut);
    }
    return ok ? 0 : 1;
}
