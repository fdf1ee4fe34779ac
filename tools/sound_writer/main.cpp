// sound_writer: synthesises test and sample sounds and writes them as RIFF PCM WAV or Ogg Vorbis.
//   sound_writer all <sample data folder> <fixture folder>
//   sound_writer minigames <sample data folder>   the mini-games' sounds
//   sound_writer puzzles <sample data folder>     the puzzle mini-games' further sounds
//   sound_writer minigames_moving <sample data folder>   the sounds of the bats, filter, helicopter and boat
//   sound_writer <sound> <output file>        (sounds: click ambience music menu title chime swell page start combine
//                                              hint hint_full aim_appear aim_finish
//                                              stereo44 mono22 short)
// Everything is generated from fixed seeds, so the files come out the same on every run.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Interleaved samples in -1..1.
struct sSound
{
    std::uint32_t rate = 44100;
    std::uint16_t channels = 2;
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / channels; }
    float& At(std::size_t frame, unsigned channel) { return samples[frame * channels + channel]; }
};

sSound MakeSilence(std::uint32_t rate, std::uint16_t channels, double seconds)
{
    sSound sound;
    sound.rate = rate;
    sound.channels = channels;
    sound.samples.assign(static_cast<std::size_t>(std::lround(seconds * rate)) * channels, 0.0f);
    return sound;
}

// Scales the sound so that its loudest sample reaches peak.
void Normalise(sSound& sound, float peak)
{
    float loudest = 0.0f;
    for (float s : sound.samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : sound.samples) {
            s *= peak / loudest;
        }
    }
}

// A small fixed-seed generator, so the noise is the same everywhere.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// ---- writers

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "sound_writer: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

std::int16_t ToPcm16(float s)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

// The plain 44-byte header: "RIFF", "WAVE", a 16-byte "fmt " chunk, then "data".
bool WriteWav(const std::string& path, const sSound& sound)
{
    const std::uint32_t align = sound.channels * 2u;
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, sound.channels);
    PutU32(out, sound.rate);
    PutU32(out, sound.rate * align);
    PutU16(out, align);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : sound.samples) {
        PutU16(out, static_cast<std::uint16_t>(ToPcm16(s)));
    }
    return WriteFile(path, out);
}

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

bool WriteOgg(const std::string& path, const sSound& sound, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, static_cast<long>(sound.rate), quality) != 0) {
        std::fprintf(stderr, "sound_writer: the Vorbis encoder refused %u Hz, %u channels\n", sound.rate,
                     sound.channels);
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sound_writer");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x71d7); // a fixed serial keeps the output reproducible

    std::vector<std::uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                }
            }
        }
    };
    const std::size_t frames = sound.Frames();
    constexpr std::size_t kChunk = 1024;
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const std::size_t n = std::min(kChunk, frames - start);
        float** channels = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (unsigned c = 0; c < sound.channels; ++c) {
                channels[c][i] = sound.samples[(start + i) * sound.channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return WriteFile(path, out);
}

// ---- sounds

// A short tick for buttons: a damped 1.8 kHz tone over a burst of noise.
sSound MakeClick()
{
    sSound sound = MakeSilence(44100, 2, 0.04);
    Noise noise(7);
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        const double attack = std::min(1.0, t / 0.0008);
        const double envelope = attack * std::exp(-t / 0.006);
        const float v = static_cast<float>(
            envelope * (0.7 * std::sin(kTwoPi * 1800.0 * t) + 0.3 * noise.Next() * std::exp(-t / 0.002)));
        sound.At(i, 0) = v;
        sound.At(i, 1) = v;
    }
    Normalise(sound, 0.8f);
    return sound;
}

// One-pole low-pass run round a loop: a first pass settles the filter on the loop's end, so the output joins its
// own start without a seam.
std::vector<float> CircularLowPass(const std::vector<float>& in, float coefficient)
{
    std::vector<float> out(in.size());
    float state = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            state += coefficient * (in[i] - state);
            out[i] = state;
        }
    }
    return out;
}

std::vector<float> NoiseLoop(std::size_t frames, std::uint32_t seed)
{
    Noise noise(seed);
    std::vector<float> v(frames);
    for (float& s : v) {
        s = noise.Next();
    }
    return v;
}

// Surf and wind, 8 s that loop seamlessly: every swell's period divides the loop, and the noise is filtered round
// the loop.
sSound MakeAmbience()
{
    constexpr double kSeconds = 8.0;
    sSound sound = MakeSilence(44100, 2, kSeconds);
    const std::size_t frames = sound.Frames();
    for (unsigned c = 0; c < 2; ++c) {
        const std::vector<float> raw = NoiseLoop(frames, 101 + c);
        // Surf: noise below ~300 Hz (two poles), swelling twice per loop.
        const std::vector<float> surf = CircularLowPass(CircularLowPass(raw, 0.04f), 0.04f);
        // Wind: a hiss between the two filters, in gusts four times per loop.
        const std::vector<float> bright = CircularLowPass(raw, 0.25f);
        const std::vector<float> dull = CircularLowPass(raw, 0.06f);
        const double phase = c == 0 ? 0.0 : 0.9;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / sound.rate;
            const double swell = 0.55 + 0.45 * std::sin(kTwoPi * 2.0 * t / kSeconds + phase);
            const double crest = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 2.0 * t / kSeconds + phase - 0.6), 4.0);
            const double gust = 0.6 + 0.4 * std::sin(kTwoPi * 4.0 * t / kSeconds + 2.0 * phase) *
                                          std::sin(kTwoPi * 1.0 * t / kSeconds + 1.3);
            sound.At(i, c) = static_cast<float>(6.0 * surf[i] * swell + 1.2 * (bright[i] - dull[i]) * crest +
                                                0.5 * (bright[i] - dull[i]) * gust);
        }
    }
    Normalise(sound, 0.6f);
    return sound;
}

double NoteFrequency(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds one note into a looping track; a tail that runs past the end continues at the start.
void AddNote(sSound& track, double startSeconds, double lengthSeconds, int midi, double amplitude, double pan,
             const std::function<double(double phase, double t, double length)>& voice)
{
    const std::size_t frames = track.Frames();
    const double release = 0.25;
    const auto first = static_cast<std::size_t>(startSeconds * track.rate);
    const auto count = static_cast<std::size_t>((lengthSeconds + release) * track.rate);
    const double frequency = NoteFrequency(midi);
    const double left = amplitude * std::cos(pan * std::numbers::pi / 2.0);
    const double right = amplitude * std::sin(pan * std::numbers::pi / 2.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.rate;
        double envelope = 1.0;
        if (t > lengthSeconds) {
            envelope = std::max(0.0, 1.0 - (t - lengthSeconds) / release);
        }
        const double v = envelope * voice(kTwoPi * frequency * t, t, lengthSeconds);
        const std::size_t frame = (first + i) % frames;
        track.At(frame, 0) += static_cast<float>(v * left);
        track.At(frame, 1) += static_cast<float>(v * right);
    }
}

double Pluck(double phase, double t, double)
{
    const double attack = std::min(1.0, t / 0.01);
    return attack * std::exp(-t / 0.7) * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
}

double Pad(double phase, double t, double)
{
    const double attack = std::min(1.0, t / 0.4);
    return attack * (std::sin(phase) + 0.2 * std::sin(3 * phase) + 0.08 * std::sin(5 * phase));
}

double Bass(double phase, double t, double)
{
    const double attack = std::min(1.0, t / 0.012);
    return attack * std::exp(-t / 1.2) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
}

// A calm 24 s loop: C, G, A minor, F twice over at 80 beats a minute, with pad, bass and a plucked melody.
sSound MakeMusic()
{
    constexpr double kBeat = 0.75;
    constexpr int kBars = 8;
    sSound sound = MakeSilence(44100, 2, kBars * 4 * kBeat);
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int roots[4] = {48, 43, 45, 41};
    struct sNote
    {
        double beats;
        int midi;
    };
    const std::vector<std::vector<sNote>> melody = {
        {{1, 76}, {1, 79}, {1.5, 84}, {0.5, 81}},
        {{2, 79}, {1, 74}, {1, 76}},
        {{1, 72}, {1, 76}, {1.5, 81}, {0.5, 79}},
        {{1, 77}, {1, 76}, {2, 74}},
        {{0.5, 76}, {0.5, 77}, {1, 79}, {1, 84}, {1, 79}},
        {{1.5, 83}, {0.5, 81}, {2, 79}},
        {{1, 81}, {1, 79}, {1, 76}, {1, 72}},
        {{2, 74}, {2, 72}},
    };
    sSound lead = MakeSilence(sound.rate, 2, kBars * 4 * kBeat);
    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * 4 * kBeat;
        const int chord = bar % 4;
        for (int k = 0; k < 3; ++k) {
            AddNote(sound, barStart, 4 * kBeat - 0.1, chords[chord][k], 0.07, 0.2 + 0.3 * k, Pad);
        }
        AddNote(sound, barStart, 2 * kBeat, roots[chord], 0.3, 0.5, Bass);
        AddNote(sound, barStart + 2 * kBeat, 2 * kBeat, roots[chord] + 12, 0.22, 0.5, Bass);
        double beat = 0.0;
        for (const sNote& note : melody[static_cast<std::size_t>(bar)]) {
            AddNote(lead, barStart + beat * kBeat, note.beats * kBeat * 0.9, note.midi, 0.22, 0.6, Pluck);
            beat += note.beats;
        }
    }
    // A soft echo on the melody, wrapped round the loop like everything else.
    const std::size_t frames = sound.Frames();
    const auto delay = static_cast<std::size_t>(0.375 * 3 * sound.rate);
    for (std::size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < 2; ++c) {
            const std::size_t tap = (i + frames - (c == 0 ? delay : delay / 3 * 2)) % frames;
            sound.At(i, c) += lead.At(i, c) + 0.3f * lead.At(tap, 1 - c);
        }
    }
    Normalise(sound, 0.7f);
    return sound;
}

// The three notes of a chord held as a pad over a bar, spread from left to right.
void AddChordPad(sSound& sound, double start, double length, const int (&chord)[3], double amplitude)
{
    for (int k = 0; k < 3; ++k) {
        AddNote(sound, start, length, chord[k], amplitude, 0.25 + 0.25 * k, Pad);
    }
}

// A loop of four bars of four beats: each bar's chord as a pad, then what the tune adds over that bar.
sSound MakeChordLoop(double beat, const int (&chords)[4][3], double padAmplitude,
                     const std::function<void(sSound&, int bar, double start)>& addBar)
{
    const double barLength = 4 * beat;
    sSound sound = MakeSilence(44100, 2, 4 * barLength);
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * barLength;
        AddChordPad(sound, barStart, barLength - 0.1, chords[bar], padAmplitude);
        addBar(sound, bar, barStart);
    }
    Normalise(sound, 0.7f);
    return sound;
}

// The menu's 9.6 s loop: A minor, F, C, G at 100 beats a minute, an arpeggio over pad and bass.
sSound MakeMenuMusic()
{
    constexpr double kBeat = 0.6;
    static const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    static const int roots[4] = {45, 41, 48, 43};
    // Eighth notes up and down the chord, an octave higher.
    static const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    return MakeChordLoop(kBeat, chords, 0.06, [](sSound& sound, int bar, double barStart) {
        AddNote(sound, barStart, 2 * kBeat, roots[bar], 0.3, 0.5, Bass);
        AddNote(sound, barStart + 2 * kBeat, 2 * kBeat, roots[bar] + 7, 0.2, 0.5, Bass);
        for (int step = 0; step < 8; ++step) {
            AddNote(sound, barStart + step * kBeat / 2, kBeat * 0.4, chords[bar][pattern[step]] + 12, 0.18,
                    step % 2 == 0 ? 0.35 : 0.65, Pluck);
        }
    });
}

// The title screen's 12.8 s loop: D minor, B flat, F, C at 75 beats a minute, pad and bass under slow bells.
sSound MakeTitleMusic()
{
    constexpr double kBeat = 0.8;
    static const int chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}};
    static const int roots[4] = {38, 34, 41, 36};
    static const int bells[4][2] = {{74, 72}, {70, 69}, {72, 77}, {76, 72}};
    return MakeChordLoop(kBeat, chords, 0.07, [](sSound& sound, int bar, double barStart) {
        AddNote(sound, barStart, 4 * kBeat - 0.2, roots[bar], 0.3, 0.5, Bass);
        AddNote(sound, barStart, kBeat * 1.5, bells[bar][0], 0.16, 0.4, Pluck);
        AddNote(sound, barStart + 2 * kBeat, kBeat * 1.5, bells[bar][1], 0.14, 0.6, Pluck);
    });
}

// A one-shot of plucked notes, each starting a step after the last; the sound ends after the last one rings out.
sSound MakeNotes(const std::vector<int>& notes, double step, double ring, float peak)
{
    sSound sound = MakeSilence(44100, 2, step * static_cast<double>(notes.size()) + ring + 0.3);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double pan = notes.size() > 1 ? 0.3 + 0.4 * static_cast<double>(i) / (notes.size() - 1) : 0.5;
        AddNote(sound, step * static_cast<double>(i), ring, notes[i], 0.4, pan, Pluck);
    }
    Normalise(sound, peak);
    return sound;
}

// A page turning: a short swish of noise that rises and falls.
sSound MakePage()
{
    sSound sound = MakeSilence(44100, 2, 0.35);
    Noise noise(23);
    float low = 0.0f;
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        const double envelope = std::sin(std::numbers::pi * t / 0.35);
        low += 0.25f * (noise.Next() - low);
        sound.At(i, 0) = static_cast<float>(envelope * envelope) * low;
        sound.At(i, 1) = static_cast<float>(envelope) * low * 0.8f;
    }
    Normalise(sound, 0.5f);
    return sound;
}

// Fixtures: plain tones whose samples tests can predict.
sSound MakeTone(std::uint32_t rate, std::uint16_t channels, double seconds)
{
    sSound sound = MakeSilence(rate, channels, seconds);
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        for (unsigned c = 0; c < channels; ++c) {
            sound.At(i, c) = static_cast<float>(0.5 * std::sin(kTwoPi * (c == 0 ? 440.0 : 660.0) * t));
        }
    }
    return sound;
}

struct sTarget
{
    const char* name;
    bool ogg;
    float quality;
    std::function<sSound()> make;
};

const std::vector<sTarget>& Targets()
{
    static const std::vector<sTarget> targets = {
        {"click", false, 0.0f, MakeClick},
        {"ambience", true, 0.0f, MakeAmbience},
        {"music", true, 0.1f, MakeMusic},
        {"menu", true, 0.0f, MakeMenuMusic},
        {"title", true, 0.0f, MakeTitleMusic},
        {"chime", true, 0.0f,
         [] {
             return MakeNotes({76, 83}, 0.08, 0.3, 0.5f);
         }},
        {"swell", true, 0.0f,
         [] {
             return MakeNotes({62, 69, 74, 78}, 0.09, 0.5, 0.5f);
         }},
        {"page", true, 0.0f, MakePage},
        {"start", true, 0.0f,
         [] {
             return MakeNotes({60, 64, 67, 72, 76}, 0.07, 0.6, 0.6f);
         }},
        // Two items joined into one: a quick glittering run upwards.
        {"combine", true, 0.0f,
         [] {
             return MakeNotes({72, 76, 79, 84, 88}, 0.05, 0.4, 0.5f);
         }},
        // The mini-games': a fanfare for a win, a success run, and short knocks,
        // swishes and clicks for taking, putting, cutting and turning.
        {"victory", true, 0.0f,
         [] {
             return MakeNotes({67, 72, 76, 79, 84}, 0.12, 0.9, 0.6f);
         }},
        {"success", true, 0.0f,
         [] {
             return MakeNotes({72, 79, 84}, 0.07, 0.35, 0.5f);
         }},
        {"take", true, 0.0f, [] { return MakeNotes({69}, 0.04, 0.12, 0.4f); }},
        {"put", true, 0.0f,
         [] {
             return MakeNotes({57, 52}, 0.05, 0.15, 0.45f);
         }},
        {"coin", true, 0.0f,
         [] {
             return MakeNotes({91, 96}, 0.03, 0.3, 0.4f);
         }},
        {"turn", true, 0.0f,
         [] {
             return MakeNotes({50, 55, 50}, 0.06, 0.1, 0.45f);
         }},
        {"steps", true, 0.0f,
         [] {
             return MakeNotes({40, 40}, 0.25, 0.08, 0.4f);
         }},
        // A hidden object found: a bright ping of two notes.
        {"i_spy", true, 0.0f,
         [] {
             return MakeNotes({84, 91}, 0.06, 0.35, 0.55f);
         }},
        // The find list's strip slides in or out.
        {"panel_change", true, 0.0f, MakePage},
        // A row of the text list is crossed out: a short falling pair.
        {"i_spy_crossing", true, 0.0f,
         [] {
             return MakeNotes({79, 74}, 0.07, 0.25, 0.45f);
         }},
        // The hint shown: a soft falling sparkle. The hint charged again: a bright bell pair.
        {"hint", true, 0.0f,
         [] {
             return MakeNotes({88, 84, 81}, 0.06, 0.4, 0.4f);
         }},
        {"hint_full", true, 0.0f,
         [] {
             return MakeNotes({79, 86, 91}, 0.07, 0.6, 0.45f);
         }},
        // A new aim in the journal: two notes upwards. An aim done: a resolved triad.
        {"aim_appear", true, 0.0f,
         [] {
             return MakeNotes({67, 74}, 0.1, 0.4, 0.45f);
         }},
        {"aim_finish", true, 0.0f,
         [] {
             return MakeNotes({72, 76, 79, 84}, 0.09, 0.7, 0.5f);
         }},
        // A low, sour pair for a wrong move in the puzzle games.
        {"error", true, 0.0f,
         [] {
             return MakeNotes({46, 47}, 0.09, 0.2, 0.45f);
         }},
        {"stereo44", false, 0.0f, [] { return MakeTone(44100, 2, 0.25); }},
        {"mono22", false, 0.0f, [] { return MakeTone(22050, 1, 0.25); }},
        {"short", true, 0.0f, [] { return MakeTone(44100, 2, 0.5); }},
    };
    return targets;
}

bool Write(const sTarget& target, const std::string& path)
{
    const sSound sound = target.make();
    return target.ogg ? WriteOgg(path, sound, target.quality) : WriteWav(path, sound);
}

const sTarget* FindTarget(const std::string& name)
{
    for (const sTarget& target : Targets()) {
        if (name == target.name) {
            return &target;
        }
    }
    return nullptr;
}

int Usage()
{
    std::fprintf(stderr, "usage: sound_writer all <sample data folder> <fixture folder>\n"
                         "       sound_writer <sound> <output file>\n"
                         "sounds:");
    for (const sTarget& target : Targets()) {
        std::fprintf(stderr, " %s", target.name);
    }
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "all") {
        const std::string data = argv[2];
        const std::string fixtures = argv[3];
        bool ok = Write(*FindTarget("click"), data + "/click.wav");
        // Every button plays this one unless its scene names another.
        ok = Write(*FindTarget("click"), data + "/button_click.wav") && ok;
        ok = Write(*FindTarget("ambience"), data + "/ambience.ogg") && ok;
        ok = Write(*FindTarget("music"), data + "/music.ogg") && ok;
        ok = Write(*FindTarget("menu"), data + "/track00menu.ogg") && ok;
        ok = Write(*FindTarget("title"), data + "/track_menu.ogg") && ok;
        ok = Write(*FindTarget("chime"), data + "/menu_appear.ogg") && ok;
        ok = Write(*FindTarget("swell"), data + "/mainmenuappear.ogg") && ok;
        ok = Write(*FindTarget("page"), data + "/journal_page.ogg") && ok;
        ok = Write(*FindTarget("start"), data + "/start_game.ogg") && ok;
        ok = Write(*FindTarget("combine"), data + "/combine.ogg") && ok;
        // A speech cloud popping up, and the diary's music.
        ok = Write(*FindTarget("chime"), data + "/take_plastic2.ogg") && ok;
        ok = Write(*FindTarget("title"), data + "/main_theme.ogg") && ok;
        for (const char* found : {"i_spy", "panel_change", "i_spy_crossing"}) {
            ok = Write(*FindTarget(found), data + "/" + found + ".ogg") && ok;
        }
        for (const char* sound : {"hint", "hint_full", "aim_appear", "aim_finish"}) {
            ok = Write(*FindTarget(sound), data + "/" + sound + ".ogg") && ok;
        }
        ok = Write(*FindTarget("stereo44"), fixtures + "/stereo_44k.wav") && ok;
        ok = Write(*FindTarget("mono22"), fixtures + "/mono_22k.wav") && ok;
        ok = Write(*FindTarget("short"), fixtures + "/short.ogg") && ok;
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "minigames") {
        const std::string data = argv[2];
        const struct
        {
            const char* sound;
            const char* file;
        } files[] = {{"victory", "victory01"}, {"success", "success1"}, {"take", "take_metal"},
                     {"take", "take_coin"},    {"put", "roll"},         {"coin", "coin02"},
                     {"page", "cloth"},        {"take", "cloth_cut"},   {"put", "insert_key"},
                     {"turn", "l03_mg_open"},  {"page", "3d_rotate"},   {"steps", "loc05-steps"}};
        bool ok = true;
        for (const auto& file : files) {
            ok = Write(*FindTarget(file.sound), data + "/" + file.file + ".ogg") && ok;
        }
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "puzzles") {
        const std::string data = argv[2];
        const struct
        {
            const char* sound;
            const char* file;
        } files[] = {{"error", "error"},
                     {"take", "take_plastic1"},
                     {"turn", "tumble"},
                     {"put", "metal_put"},
                     {"take", "metal_take"}};
        bool ok = true;
        for (const auto& file : files) {
            ok = Write(*FindTarget(file.sound), data + "/" + file.file + ".ogg") && ok;
        }
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "minigames_moving") {
        // The bats', boat's, worms' and fish's sounds: loops of noise for rain and river, notes for the rest.
        const std::string data = argv[2];
        const struct
        {
            const char* sound;
            const char* file;
        } files[] = {{"ambience", "rain_thunder_loop"},
                     {"page", "loc04-bats"},
                     {"take", "loc07-pigeon"},
                     {"ambience", "river_loop"},
                     {"swell", "boat_storm"},
                     {"steps", "boat_engine_loop"},
                     {"put", "boat_knock"},
                     {"turn", "electroshock"},
                     {"take", "shaft"},
                     {"put", "water"},
                     {"coin", "water_splash"},
                     {"turn", "rubber"},
                     {"steps", "spinning"}};
        bool ok = true;
        for (const auto& file : files) {
            ok = Write(*FindTarget(file.sound), data + "/" + file.file + ".ogg") && ok;
        }
        return ok ? 0 : 1;
    }
    if (argc != 3) {
        return Usage();
    }
    const sTarget* target = FindTarget(argv[1]);
    if (target == nullptr) {
        return Usage();
    }
    return Write(*target, argv[2]) ? 0 : 1;
}
