// Writes the motion clips of the tests and the sample, one per row of the table in `main`; each function below
// says what its clip does. With a second folder it also writes the motion reader's seed corpus.
//
//   motion_writer <data folder> [<corpus folder>]

#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/matrix.h"
#include "engine/scene/motion_resource.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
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

// A cell of the weights board sinking: from 84 units up to 84 units down over one second.
sMotionData Sink()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.positions = {{0.0F, 84.0F, 0.0F, 0.0F}, {0.0F, -84.0F, 0.0F, 0.0F}};
    return data;
}

// A circle drawn round a difference: from a trace of alpha, so that it can still be picked, to whole over one
// second.
sMotionData Stroke()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.colors = {{1.0F, 1.0F, 1.0F, 0.02F}, {1.0F, 1.0F, 1.0F, 1.0F}};
    return data;
}

// The iron's parts: out and back again over two seconds, a key a second. "swing" turns the hook a quarter round
// about its pivot, "door_slide" moves the door 110 units down, "lift" raises the lid 80 units.
sMotionData OutAndBack(const sMotionKey& out, bool turn)
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F};
    const sMotionKey rest = turn ? sMotionKey{0.0F, 0.0F, 0.0F, 1.0F} : sMotionKey{0.0F, 0.0F, 0.0F, 0.0F};
    (turn ? data.rotations : data.positions) = {rest, out, rest};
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

// The quay's opening comic: a strip of three 1024-unit panels that holds each panel for 2.5 s and slides on to the
// next over half a second; keys at 0..9 s, three equal parts.
sMotionData ComicPan()
{
    sMotionData data;
    data.times = {0.0F, 2.5F, 3.0F, 5.5F, 6.0F, 9.0F};
    for (const float x : {0.0F, 0.0F, -1024.0F, -1024.0F, -2048.0F, -2048.0F}) {
        data.positions.push_back({x, 0.0F, 0.0F, 0.0F});
    }
    return data;
}

// The bomb's camera turned about the middle of the screen by thirds of a round: keys 0 to 3 turn it on by a third
// each (0, 120, 240 and 360 degrees), keys 3 to 6 back again, so that every turn between two of the three views is
// one key step. The position keeps the screen's middle where it is.
sMotionData Turn()
{
    sMotionData data;
    const cVector3d middle(512.0F, 384.0F, 0.0F);
    const float degrees[] = {0.0F, 120.0F, 240.0F, 360.0F, 240.0F, 120.0F, 0.0F};
    for (std::size_t i = 0; i < std::size(degrees); ++i) {
        const float half = degrees[i] * 3.14159265F / 360.0F;
        const sQuaternion rotation{0.0F, 0.0F, std::sin(half), std::cos(half)};
        cMatrix turned;
        turned.FromQuaternion(rotation);
        const cVector3d shift = middle - TransformPoint(middle, turned);
        data.times.push_back(static_cast<float>(i));
        data.rotations.push_back({rotation.x, rotation.y, rotation.z, rotation.w});
        data.positions.push_back({shift.x, shift.y, shift.z, 0.0F});
    }
    return data;
}

// The credits' roll: the names rise from below the screen to above it.
sMotionData CreditsRoll()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.positions = {{0.0F, -800.0F, 0.0F, 0.0F}, {0.0F, 900.0F, 0.0F, 0.0F}};
    return data;
}

// The game panel's strip sliding below the screen while a text find list is open: keys 0 to 1 down, 1 to 2 back.
sMotionData IspySlideDown()
{
    sMotionData data;
    data.times = {0.0F, 0.4F, 0.8F};
    data.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, -160.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}};
    return data;
}

// The text find list's strip rising into view (keys 0 to 1) and sinking away again (1 to 2).
sMotionData IspySlideUp()
{
    sMotionData data;
    data.times = {0.0F, 0.4F, 0.8F};
    data.positions = {{0.0F, -160.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, -160.0F, 0.0F, 0.0F}};
    return data;
}

// A row of the text find list dimmed when crossed out (keys 0 to 1) and lit again when the list opens (1 to 2);
// a found object's sparkle swelling and fading (keys 2 to 3).
sMotionData IspyRow()
{
    sMotionData data;
    data.times = {0.0F, 0.4F, 0.6F, 1.2F};
    data.colors = {
        {1.0F, 1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 0.35F}, {1.0F, 1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 0.0F}};
    data.scales = {
        {0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}, {0.6F, 0.6F, 0.0F, 0.0F}};
    return data;
}

// The aims journal's field scrolling by one 26-unit row: keys 0 to 1 move it up (the next row comes into view),
// keys 2 to 3 move it down.
sMotionData AimsScroll()
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F, 3.0F};
    data.positions = {
        {0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, 26.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F, 0.0F}, {0.0F, -26.0F, 0.0F, 0.0F}};
    return data;
}

// A hint's glow: it swells twice and fades out on the last key.
sMotionData HintGlow()
{
    sMotionData data;
    data.times = {0.0F, 1.0F, 2.0F, 3.0F, 4.0F};
    data.scales = {{-0.3F, -0.3F, 0.0F, 0.0F},
                   {0.2F, 0.2F, 0.0F, 0.0F},
                   {-0.1F, -0.1F, 0.0F, 0.0F},
                   {0.2F, 0.2F, 0.0F, 0.0F},
                   {-0.3F, -0.3F, 0.0F, 0.0F}};
    data.colors = {{1.0F, 1.0F, 1.0F, 0.3F},
                   {1.0F, 1.0F, 1.0F, 1.0F},
                   {1.0F, 1.0F, 1.0F, 0.8F},
                   {1.0F, 1.0F, 1.0F, 1.0F},
                   {1.0F, 1.0F, 1.0F, 0.0F}};
    return data;
}

// The lock's ring step: a sixth of a turn about z forward over keys 0 to 1, and back from the start over 2 to 3.
sMotionData RingStep()
{
    sMotionData data;
    const float sixth = 3.14159265F / 3.0F;
    for (const float turn : {0.0F, sixth, 0.0F, -sixth}) {
        data.times.push_back(static_cast<float>(data.times.size()));
        data.rotations.push_back({0.0F, 0.0F, std::sin(turn / 2.0F), std::cos(turn / 2.0F)});
    }
    return data;
}

// The sun rabbit's spot wandering round a loop of 150 units and back to its start over eight keys.
sMotionData SpotPath()
{
    sMotionData data;
    for (int i = 0; i <= 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265F / 4.0F;
        data.times.push_back(static_cast<float>(i));
        data.positions.push_back({150.0F * std::sin(a), 100.0F * std::sin(2.0F * a), 0.0F, 0.0F});
    }
    return data;
}

// The lamps game's lines: two steps of 70 units, rightwards or downwards, over keys 0 to 2.
sMotionData LineSteps(float dx, float dy)
{
    sMotionData data;
    for (int i = 0; i <= 2; ++i) {
        data.times.push_back(static_cast<float>(i));
        data.positions.push_back({dx * static_cast<float>(i), dy * static_cast<float>(i), 0.0F, 0.0F});
    }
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
    // One row per clip: the file's name in the data folder and its keys.
    const std::pair<const char*, sMotionData> motions[] = {
        {"slide", Slide()},
        {"pulse", Pulse()},
        {"fade", Fade()},
        {"grow", Grow()},
        {"strip_scroll", Scroll()},
        {"combine_burst", Burst()},
        {"dlg_comic_pan", ComicPan()},
        {"dlg_credits_roll", CreditsRoll()},
        {"mg_bomb_turn", Turn()},
        {"ispy_slide_down", IspySlideDown()},
        {"ispy_slide_up", IspySlideUp()},
        {"ispy_row", IspyRow()},
        {"sink", Sink()},
        {"stroke", Stroke()},
        {"swing", OutAndBack({0.0F, 0.0F, 0.70710678F, 0.70710678F}, true)},
        {"door_slide", OutAndBack({0.0F, -110.0F, 0.0F, 0.0F}, false)},
        {"lift", OutAndBack({0.0F, 80.0F, 0.0F, 0.0F}, false)},
        {"aims_scroll", AimsScroll()},
        {"hint_glow", HintGlow()},
        {"mg_lock_ring", RingStep()},
        {"mg_sunrabbit_path", SpotPath()},
        {"mg_lamps_right", LineSteps(70.0F, 0.0F)},
        {"mg_lamps_down", LineSteps(0.0F, -70.0F)},
        {"mg_filter_run", FilterRun()},
        {"mg_heli_rotate", HeliRotate()},
        {"mg_heli_shake", HeliShake()},
        {"mg_boat_turn", BoatTurn()},
        {"mg_worms_root", WormsRoot()},
        {"mg_worms_spider", WormsSpider()},
        {"mg_worms_flash", WormsFlash()},
    };
    bool ok = true;
    for (const auto& [name, motion] : motions) {
        ok = Save(data + "/" + name + ".motion", Bytes(motion)) && ok;
    }
    if (argc == 3) {
        const std::string corpus = argv[2];
        std::vector<std::uint8_t> cut = Bytes(Slide());
        cut.resize(cut.size() / 2);
        ok = ok && Save(corpus + "/slide.motion", Bytes(Slide())) && Save(corpus + "/pulse.motion", Bytes(Pulse())) &&
             Save(corpus + "/empty.motion", Bytes(sMotionData{})) && Save(corpus + "/truncated.motion", cut);
    }
    return ok ? 0 : 1;
}
