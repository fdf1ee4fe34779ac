/*
 * Drives the platform audio device and its ring buffers through locking, playing, seeking and
 * advancing, and checks samples and cursors against worked values. Apart from the two tests that
 * open an SDL device, playback runs on a null device whose clock moves when Advance is called, so
 * the numbers do not depend on real time. Samples go in as little-endian bytes under a lock and
 * come out of Advance as interleaved 16-bit left and right values. Positions are byte offsets into
 * the ring, so with the shared stereo format one frame moves a cursor by 4.
 */
#include "engine/platform/audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace audio = platform::audio;

namespace {

// One frame is 2 channels x 2 bytes = 4 bytes; the byte offsets in the tests below are frame
// counts times 4.
constexpr audio::sPcmFormat kStereo44{44100, 2, 16};

// Fills a whole buffer with one 16-bit frame value per channel (or one 8-bit value).
void FillConstant(audio::Buffer& buffer, int left, int right)
{
    // Locking the whole ring from offset 0 cannot wrap, so the loop fills the first span alone. A
    // failed ASSERT here returns from this helper, not from the test that called it.
    audio::sLockedSpans spans;
    ASSERT_TRUE(buffer.Lock(0, buffer.Size(), spans));
    const auto& format = buffer.Format();
    for (std::uint32_t i = 0; i < spans.firstBytes; i += format.BlockAlign()) {
        for (std::uint32_t c = 0; c < format.channels; ++c) {
            // A mono format has channel 0 alone and so takes the left value; the right one is
            // ignored.
            const int value = c == 0 ? left : right;
            if (format.bits == 8) {
                spans.first[i + c] = static_cast<std::uint8_t>(value);
            } else {
                // The value goes through int16_t to uint16_t so that the shift below works on the
                // bit pattern: -4000 becomes 0xF060 and is stored as 0x60, 0xF0.
                const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
                spans.first[i + 2 * c] = static_cast<std::uint8_t>(v & 0xff);
                spans.first[i + 2 * c + 1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
    }
    buffer.Unlock(spans.firstBytes, spans.secondBytes);
}

std::uint32_t PlayCursor(const audio::Buffer& buffer)
{
    // The play and write cursors are expected to agree wherever this helper is used. A mismatch is
    // reported but does not stop the test, and the play cursor is returned in either case.
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer.GetPosition(&play, &write);
    EXPECT_EQ(play, write);
    return play;
}

} // namespace

TEST(AudioVolume, HundredthsOfADecibelToGain)
{
    struct sCase
    {
        long hundredthsDb;
        float gain;
    };
    // The gain is 10^(value / 2000): -600 gives 10^-0.3 = 0.501187. Values above 0 are held at 1,
    // and from -10000 down the gain is exactly 0, while -9999 still gives a small positive one.
    const sCase cases[] = {
        {0, 1.0f},       {300, 1.0f},          {-600, 0.501187f}, {-2000, 0.1f},
        {-6000, 0.001f}, {-9999, 1.00115e-5f}, {-10000, 0.0f},    {-20000, 0.0f},
    };
    for (const auto& c : cases) {
        // The tolerance is one part in ten thousand plus a tiny absolute term, which leaves the
        // rows expecting 0 some room and still tells -9999 from silence.
        EXPECT_NEAR(audio::GainFromHundredthsDb(c.hundredthsDb), c.gain, c.gain * 1e-4f + 1e-9f) << c.hundredthsDb;
    }
    auto device = audio::Device::OpenNull();
    auto buffer = device->CreateBuffer(kStereo44, 400);
    // The setter clamps to the valid range, so the getter returns the limit and not the value
    // passed in.
    buffer->SetVolume(-12000);
    EXPECT_EQ(buffer->Volume(), audio::kSilence);
    buffer->SetVolume(100);
    EXPECT_EQ(buffer->Volume(), audio::kFullVolume);
}

TEST(AudioBuffer, CreationRefusesFormatsTheMixerCannotPlay)
{
    auto device = audio::Device::OpenNull();
    struct sCase
    {
        audio::sPcmFormat format;
        std::uint32_t bytes;
        std::uint32_t size; // 0: refused
    };
    // A size is cut down to whole frames: 4003 bytes of 4-byte frames become 4000, while 7 bytes
    // of 8-bit mono stay 7. Three bytes hold no whole stereo frame and are refused, as is a ring
    // of 80 MiB.
    const sCase cases[] = {
        {{44100, 2, 16}, 4003, 4000}, {{22050, 1, 8}, 7, 7},          {{44100, 0, 16}, 4000, 0},
        {{44100, 3, 16}, 4000, 0},    {{44100, 2, 24}, 4000, 0},      {{44100, 2, 12}, 4000, 0},
        {{0, 2, 16}, 4000, 0},        {{400000, 2, 16}, 4000, 0},     {{44100, 2, 16}, 3, 0},
        {{44100, 2, 16}, 0, 0},       {{44100, 2, 16}, 80u << 20, 0},
    };
    for (const auto& c : cases) {
        auto buffer = device->CreateBuffer(c.format, c.bytes);
        if (c.size == 0) {
            EXPECT_EQ(buffer, nullptr) << c.format.rate << " " << c.format.channels << " " << c.format.bits;
        } else {
            // The pointer is used on the next lines, so a null buffer has to end the test here.
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->Size(), c.size);
            EXPECT_FALSE(buffer->IsPlaying());
            EXPECT_EQ(PlayCursor(*buffer), 0u);
        }
    }
}

TEST(AudioMixer, BuffersAtKnownVolumesMixToExpectedSamples)
{
    auto device = audio::Device::OpenNull();
    // The three rings hold 1000 frames each, in three different sample layouts, so one mix covers
    // every conversion at the output rate.
    auto stereo = device->CreateBuffer(kStereo44, 4000);
    auto mono = device->CreateBuffer({44100, 1, 16}, 2000);
    auto eightBit = device->CreateBuffer({44100, 1, 8}, 1000);
    auto stopped = device->CreateBuffer(kStereo44, 4000);
    FillConstant(*stereo, 10000, -4000);
    FillConstant(*mono, 8000, 0);
    FillConstant(*eightBit, 0xc0, 0); // 64 above the unsigned midpoint: 16384
    FillConstant(*stopped, 30000, 30000);
    mono->SetVolume(-2000); // gain 0.1
    eightBit->SetVolume(-600);
    stereo->Play(true);
    mono->Play(true);

    // Advance writes two samples per frame, left at the even index and right at the odd one.
    std::vector<std::int16_t> out(2 * 64);
    ASSERT_TRUE(device->Advance(64, out.data()));
    for (std::size_t i = 0; i < 64; ++i) {
        // Left is 10000 + 8000 x 0.1 = 10800; right is -4000 + 800 = -3200, since the mono buffer
        // is heard on both sides.
        EXPECT_EQ(out[2 * i], 10800);
        EXPECT_EQ(out[2 * i + 1], -3200);
    }

    // 16384 x 10^(-600/2000) = 8211.4; the sum clips at the 16-bit limit on the left only.
    eightBit->Play(true);
    stereo->SetVolume(0);
    mono->Stop();
    FillConstant(*mono, 0, 0);
    // The volume is set while the buffer is still stopped, so the next mix leaves it out: 10000 +
    // 8211 = 18211 on the left and -4000 + 8211 = 4211 on the right.
    stopped->SetVolume(-1000);
    ASSERT_TRUE(device->Advance(64, out.data()));
    EXPECT_EQ(out[0], 18211);
    EXPECT_EQ(out[1], 4211);
    stopped->Play(true);
    ASSERT_TRUE(device->Advance(64, out.data()));
    EXPECT_EQ(out[0], 27698); // 10000 + 8211 + 30000 x 0.3162
    // At full volume the sums are 10000 + 8211 + 30000 = 48211 and -4000 + 8211 + 30000 = 34211.
    // Both lie above 32767 and must be held there rather than wrap to negative values.
    stopped->SetVolume(0);
    ASSERT_TRUE(device->Advance(64, out.data()));
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);

    // A silent buffer adds nothing.
    stereo->SetVolume(audio::kSilence);
    // With the other two stopped, the stereo buffer is the one still playing, at gain 0. Index 127
    // below is the right sample of the last of the 64 frames.
    eightBit->Stop();
    stopped->Stop();
    ASSERT_TRUE(device->Advance(64, out.data()));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[127], 0);
}

TEST(AudioMixer, ConvertsRateAndChannelsByLinearInterpolation)
{
    struct sCase
    {
        std::uint32_t rate;
        int outputStep; // difference between neighbouring output samples for a ramp of 100 per ring frame
        std::uint32_t cursorAfter16;
    };
    // At 22050 Hz each output frame moves half a ring frame: the ramp steps by 50, and 16 outputs
    // pass 8 ring frames of 2 bytes, leaving the cursor at 16. At 88200 Hz the step is two frames,
    // giving 200 and 64.
    const sCase cases[] = {{22050, 50, 16}, {11025, 25, 8}, {88200, 200, 64}, {44100, 100, 32}};
    for (const auto& c : cases) {
        auto device = audio::Device::OpenNull();
        auto buffer = device->CreateBuffer({c.rate, 1, 16}, 400);
        audio::sLockedSpans spans;
        ASSERT_TRUE(buffer->Lock(0, 400, spans));
        // The ramp ends at 19900, inside the signed 16-bit range, and even the fastest case reads
        // just the first 32 or so of its 200 frames, so the seam plays no part.
        for (std::uint32_t i = 0; i < 200; ++i) {
            const auto v = static_cast<std::uint16_t>(i * 100);
            spans.first[2 * i] = static_cast<std::uint8_t>(v & 0xff);
            spans.first[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        buffer->Unlock(400, 0);
        buffer->Play(true);
        std::vector<std::int16_t> out(2 * 16);
        ASSERT_TRUE(device->Advance(16, out.data()));
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(out[2 * k], k * c.outputStep) << c.rate << " frame " << k;
            EXPECT_EQ(out[2 * k + 1], out[2 * k]) << "mono plays on both sides";
        }
        EXPECT_EQ(PlayCursor(*buffer), c.cursorAfter16) << c.rate;
    }
}

TEST(AudioMixer, LoopingRingInterpolatesAcrossTheSeam)
{
    // Four frames 0, 1000, 2000, 3000 at half the output rate: the step from the last frame leads back to 0.
    auto device = audio::Device::OpenNull();
    auto buffer = device->CreateBuffer({22050, 1, 16}, 8);
    audio::sLockedSpans spans;
    ASSERT_TRUE(buffer->Lock(0, 8, spans));
    // These are the little-endian bytes of the four samples: 0xe8, 0x03 is 0x03e8 = 1000.
    const std::uint8_t ramp[8] = {0, 0, 0xe8, 0x03, 0xd0, 0x07, 0xb8, 0x0b};
    std::memcpy(spans.first, ramp, 8);
    buffer->Unlock(8, 0);
    // Byte 6 is frame 3, the last one. The four outputs then sit at frames 3, 3.5, 0 and 0.5,
    // giving 3000, halfway from 3000 to 0, then 0, and halfway from 0 to 1000.
    buffer->SetPosition(6);
    buffer->Play(true);
    std::vector<std::int16_t> out(2 * 4);
    ASSERT_TRUE(device->Advance(4, out.data()));
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(out[2], 1500);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[6], 500);
}

TEST(AudioNullDevice, CursorsFollowTheDrivenClock)
{
    // The cursor moves the same whether the mix is wanted or not.
    for (const bool mixed : {false, true}) {
        SCOPED_TRACE(mixed ? "mixed" : "cursors only");
        auto device = audio::Device::OpenNull();
        auto buffer = device->CreateBuffer(kStereo44, 4000); // 1000 frames
        FillConstant(*buffer, 100, 100);
        // Sized for the longest advance below, 1999 frames, with two samples per frame.
        std::vector<std::int16_t> out(2 * 2000);
        auto advance = [&](std::uint32_t frames) {
            // A null output moves the cursors without asking for samples. The ASSERT leaves the
            // lambda, not the test.
            ASSERT_TRUE(device->Advance(frames, mixed ? out.data() : nullptr));
        };

        advance(100);
        EXPECT_EQ(PlayCursor(*buffer), 0u) << "a stopped buffer stays";
        buffer->Play(true);
        advance(300);
        EXPECT_EQ(PlayCursor(*buffer), 1200u);
        advance(800); // wraps: 1100 frames from 0
        EXPECT_EQ(PlayCursor(*buffer), 400u);
        EXPECT_TRUE(buffer->IsPlaying());
        // From frame 100, 1999 more make 2099; modulo 1000 that is frame 99, or byte 396.
        advance(1999); // several turns of the ring
        EXPECT_EQ(PlayCursor(*buffer), 396u);

        buffer->Stop();
        advance(500);
        EXPECT_FALSE(buffer->IsPlaying());
        EXPECT_EQ(PlayCursor(*buffer), 396u);

        buffer->SetPosition(2002); // rounds down to the frame
        EXPECT_EQ(PlayCursor(*buffer), 2000u);
        buffer->SetPosition(4008); // taken modulo the ring
        EXPECT_EQ(PlayCursor(*buffer), 8u);

        // A one-shot stops at the end of the ring and comes back to 0.
        buffer->SetPosition(0);
        buffer->Play(false);
        // After 999 frames the last frame is still to come, so the buffer counts as playing with
        // its cursor at 3996. The single frame that follows ends it.
        advance(999);
        EXPECT_TRUE(buffer->IsPlaying());
        EXPECT_EQ(PlayCursor(*buffer), 3996u);
        advance(1);
        EXPECT_FALSE(buffer->IsPlaying());
        EXPECT_EQ(PlayCursor(*buffer), 0u);
        if (mixed) {
            EXPECT_EQ(out[0], 100) << "the last frame of the one-shot";
        }

        // Byte 3600 is frame 900, so 100 of the 200 requested frames carry sound. Output frame 99
        // is the last audible one and frame 100 must be written as zero, not left as it was.
        buffer->SetPosition(3600);
        buffer->Play(false);
        advance(200);
        EXPECT_FALSE(buffer->IsPlaying());
        if (mixed) {
            EXPECT_EQ(out[2 * 99], 100);
            EXPECT_EQ(out[2 * 100], 0) << "silence after the end";
        }
    }
}

TEST(AudioBuffer, LockHandsOutTwoSpansAcrossTheEnd)
{
    auto device = audio::Device::OpenNull();
    auto buffer = device->CreateBuffer(kStereo44, 4000);
    audio::sLockedSpans spans;
    EXPECT_FALSE(buffer->Lock(4000, 4, spans)) << "offset past the ring";
    EXPECT_FALSE(buffer->Lock(0, 4004, spans)) << "longer than the ring";

    // 1000 bytes remain up to the end of the ring, so the other 1000 come as a second span that
    // starts at ring offset 0.
    ASSERT_TRUE(buffer->Lock(3000, 2000, spans));
    ASSERT_EQ(spans.firstBytes, 1000u);
    ASSERT_EQ(spans.secondBytes, 1000u);
    ASSERT_NE(spans.second, nullptr);
    audio::sLockedSpans other;
    // A separate span object is passed in, so the spans of the lock still held stay usable for the
    // writes below.
    EXPECT_FALSE(buffer->Lock(0, 4, other)) << "one lock at a time";
    std::memset(spans.first, 0x11, spans.firstBytes);
    std::memset(spans.second, 0x22, spans.secondBytes);
    // The counts given to Unlock decide what reaches the ring. All 1000 bytes of the second span
    // were set to 0x22, yet bytes 500 to 999 must read back as 0 below.
    buffer->Unlock(1000, 500); // only half of the second span was written

    ASSERT_TRUE(buffer->Lock(0, 4000, spans));
    EXPECT_EQ(spans.secondBytes, 0u);
    EXPECT_EQ(spans.second, nullptr);
    EXPECT_EQ(spans.first[0], 0x22);
    EXPECT_EQ(spans.first[499], 0x22);
    EXPECT_EQ(spans.first[500], 0x00);
    EXPECT_EQ(spans.first[2999], 0x00);
    EXPECT_EQ(spans.first[3000], 0x11);
    EXPECT_EQ(spans.first[3999], 0x11);
    buffer->Unlock(0, 0); // nothing written: the ring keeps its bytes

    // An empty lock at the last frame succeeds and still counts as a lock, so it needs its own
    // Unlock.
    ASSERT_TRUE(buffer->Lock(3996, 0, spans));
    EXPECT_EQ(spans.firstBytes, 0u);
    buffer->Unlock(0, 0);

    // What was written is what plays: frame 999 holds 0x1111 on both sides.
    buffer->SetPosition(3996);
    buffer->Play(false);
    std::vector<std::int16_t> out(2);
    ASSERT_TRUE(device->Advance(1, out.data()));
    EXPECT_EQ(out[0], 0x1111);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioBuffer, OutlivesItsDevice)
{
    auto device = audio::Device::OpenNull();
    auto buffer = device->CreateBuffer(kStereo44, 400);
    buffer->Play(true);
    // The buffer must go on answering calls after the test gives up its device. Nothing advances
    // the clock any more, so the cursor stays where SetPosition puts it and the playing flag stays
    // set.
    device.reset();
    buffer->SetPosition(8);
    EXPECT_EQ(PlayCursor(*buffer), 8u);
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST(AudioSdlDevice, MissingDriverFailsCleanly)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "qd7-no-such-driver", 1);
    std::string error;
    auto device = audio::Device::Open(error);
    // The environment belongs to the whole process, so it is restored before the checks, and a
    // variable that was not set is removed again rather than left behind.
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioSdlDevice, PlayCursorMovesWhileTheOutputRuns)
{
    std::string error;
    auto device = audio::Device::Open(error);
    if (device == nullptr) {
        // A machine without an audio output skips the test instead of failing it.
        GTEST_SKIP() << "no audio output: " << error;
    }
    EXPECT_FALSE(device->IsNull());
    EXPECT_FALSE(device->Advance(100)) << "an SDL device follows the hardware";
    // 132300 bytes are 66150 mono frames, or 3 seconds at 22050 Hz. The buffer loops, so it is
    // still playing however long the wait takes.
    auto buffer = device->CreateBuffer({22050, 1, 16}, 3 * 44100);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(true);
    // Waits for progress only; how fast it comes is not checked.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The steady clock is unaffected by changes to the system time. The loop ends at the first
    // movement of the cursor, and the time limit turns a stuck output into a failed check instead
    // of a hang.
    while (PlayCursor(*buffer) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(PlayCursor(*buffer), 0u);
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST(AudioNullDevice, BuffersAreFilledWhileAnotherThreadMixes)
{
    // The output thread mixes while the sound thread refills, retunes and replaces buffers; no count is timed.
    auto device = audio::Device::OpenNull();
    auto steady = device->CreateBuffer(kStereo44, 4000);
    FillConstant(*steady, 1000, 1000);
    steady->Play(true);
    std::atomic<bool> done{false};
    // The thread uses the device and the flag by reference, so it is joined before either goes out
    // of scope.
    std::thread output([&] {
        std::vector<std::int16_t> out(2 * 256);
        while (!done.load()) {
            device->Advance(256, out.data());
        }
    });
    for (int i = 0; i < 500; ++i) {
        // Each buffer goes out of scope at the end of its pass, so buffers are created and dropped
        // while the other thread may be mixing them; half of them loop and half are one-shots.
        auto extra = device->CreateBuffer({22050, 1, 8}, 1000);
        extra->Play(i % 2 == 0);
        std::uint32_t play = 0;
        // The write cursor may be left out by passing null.
        steady->GetPosition(&play, nullptr);
        audio::sLockedSpans spans;
        ASSERT_TRUE(steady->Lock(play, 2000, spans));
        std::memset(spans.first, 0, spans.firstBytes);
        steady->Unlock(spans.firstBytes, spans.secondBytes);
        // The volume runs from 0 down to -990, just under 10 dB, and starts over every 100 passes.
        steady->SetVolume(-(i % 100) * 10);
    }
    done.store(true);
    output.join();
    EXPECT_TRUE(steady->IsPlaying());
}
