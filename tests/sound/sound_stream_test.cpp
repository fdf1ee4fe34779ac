/*
 * Checks how sound files become PCM: that the right decoder is chosen, what a read returns, and
 * how damaged or odd files are handled. Most cases build or load a file as bytes, open it through
 * OpenMemory and read it through an sSoundCursor. The cursor carries the position, the loop flag
 * and the end flag, so one stream can serve several readers. Results are compared with the source
 * bytes or, for Ogg, with an independent vorbisfile decode. Where a refusal or warning is
 * expected, stderr is captured around the call and searched for its text.
 */
#include "engine/sound/ogg_stream.h"
#include "engine/sound/sound_resource.h"
#include "engine/sound/wav_stream.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>

using namespace soundtest;

namespace {

// Returns null when no decoder accepts the bytes. Registration is repeated on each call, so a test
// that uses this helper works alone or in any order.
std::unique_ptr<cSoundStream> OpenMemory(const std::vector<std::uint8_t>& bytes)
{
    RegisterSoundResource();
    return cSoundResource::OpenDecoder(std::make_unique<cMemoryStream>(bytes));
}

// The whole file decoded by vorbisfile alone, into memory.
std::vector<std::uint8_t> PlainDecode(const std::string& path)
{
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
    std::vector<std::uint8_t> pcm;
    char block[4096];
    int section = 0;
    long got = 0;
    // The arguments ask for little-endian, 16-bit, signed samples, the layout the streams are
    // compared in. ov_read may return less than a full block, so only the end of the file, 0,
    // stops the loop; a negative result marks a damaged stretch and is skipped.
    while ((got = ov_read(&file, block, sizeof(block), 0, 2, 1, &section)) != 0) {
        if (got > 0) {
            pcm.insert(pcm.end(), block, block + got);
        }
    }
    // Also closes the file, which vorbisfile has owned since ov_fopen.
    ov_clear(&file);
    return pcm;
}

} // namespace

TEST(WavStream, LoopingReadWrapsFromTheTailToTheHeadAndOneShotEnds)
{
    // 400 bytes are 100 frames of 4 bytes, hence the duration of 100 / 44100 s below.
    const std::vector<std::uint8_t> data = Ramp(400);
    auto stream = OpenMemory(MakeWav({}, data));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 400u);
    EXPECT_FLOAT_EQ(stream->GetDuration(), 100.0f / 44100.0f);

    sSoundCursor loop;
    loop.loop = true;
    stream->Rewind(loop);
    std::vector<std::uint8_t> out(300);
    ASSERT_EQ(stream->Read(loop, out.data(), 300), 300u);
    ASSERT_EQ(stream->Read(loop, out.data(), 300), 300u);
    // The first read took bytes 0 to 299. The second takes the last 100 and then 200 from the
    // head, filling the request without setting endReached.
    std::vector<std::uint8_t> expected(data.begin() + 300, data.end());
    expected.insert(expected.end(), data.begin(), data.begin() + 200);
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(loop.endReached);

    sSoundCursor once;
    stream->Rewind(once);
    EXPECT_EQ(stream->Read(once, out.data(), 300), 300u);
    EXPECT_FALSE(once.endReached);
    // endReached is set by the read that comes up short, not by the one before it. Only the first
    // 100 bytes of the buffer belong to this read, so only they are compared.
    EXPECT_EQ(stream->Read(once, out.data(), 300), 100u);
    EXPECT_TRUE(once.endReached);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 100, data.begin() + 300));
    EXPECT_EQ(stream->Read(once, out.data(), 300), 0u);
}

TEST(WavStream, LoopingReadOfNoDataEnds)
{
    // Without data the chunk is absent altogether; with it, the chunk is there with size 0. Both
    // must open, and a looping read must give up instead of wrapping forever over nothing.
    for (bool withData : {false, true}) {
        sWavHeader header;
        header.withData = withData;
        auto stream = OpenMemory(MakeWav(header, {}));
        ASSERT_NE(stream, nullptr) << withData;
        sSoundCursor cursor;
        cursor.loop = true;
        stream->Rewind(cursor);
        std::uint8_t out[64];
        EXPECT_EQ(stream->Read(cursor, out, sizeof(out)), 0u);
        EXPECT_TRUE(cursor.endReached);
    }
}

TEST(WavStream, ChunksAreWalkedBySizeSoDataOffTheWordGridIsFound)
{
    // A LIST INFO chunk as tools write it: "INFO", then sub-chunks of text.
    std::vector<std::uint8_t> info;
    PutTag(info, "INFO");
    const std::vector<std::uint8_t> software = RiffChunk("ISFT", std::vector<std::uint8_t>(69, 'x'));
    info.insert(info.end(), software.begin(), software.end());
    // INFO and the padded ISFT chunk make 4 + 78 = 82 bytes, and zeros fill up to 90. With its
    // 8-byte header the LIST chunk then moves the data chunk from offset 36 to 134, which is not a
    // multiple of four.
    info.resize(90, 0);
    // A false data chunk of 2 bytes inside a LIST payload. It lands at offset 44, on the four-byte
    // grid, so a scan by words would take it for the real one at 64; stepping over the LIST by its
    // size does not.
    std::vector<std::uint8_t> decoy;
    PutTag(decoy, "data");
    PutU32(decoy, 2);
    decoy.resize(20, 0x55);

    // Each case gives the chunks before fmt, then those between fmt and data. The overstated one
    // claims 0x3E8 = 1000 bytes but holds four, which leaves the data chunk at offset 48, on the
    // grid.
    const std::pair<const char*, sOtherChunks> cases[] = {
        {"LIST of 90 bytes before data", {{}, RiffChunk("LIST", info)}},
        {"odd chunk and its pad byte before data", {{}, RiffChunk("note", Ramp(13))}},
        {"odd chunk before fmt", {RiffChunk("bext", Ramp(7)), RiffChunk("LIST", info)}},
        {"a data word inside the LIST payload", {{}, RiffChunk("LIST", decoy)}},
        // Sizes that do not add up: the walk runs off the end, the word scan still finds the grid's chunks.
        {"overstated chunk size", {{}, {'j', 'u', 'n', 'k', 0xE8, 0x03, 0, 0, 1, 2, 3, 4}}},
    };
    const std::vector<std::uint8_t> data = Ramp(400);
    const sWavHeader stereo16;
    const sWavHeader mono8{.channels = 1, .rate = 22050, .blockAlign = 1, .bits = 8};
    for (const sWavHeader& header : {stereo16, mono8}) {
        for (const auto& [what, other] : cases) {
            testing::internal::CaptureStderr();
            auto stream = OpenMemory(MakeWav(header, data, other));
            const std::string log = testing::internal::GetCapturedStderr();
            ASSERT_NE(stream, nullptr) << what << ": " << log;
            // Both the refusal and the missing-data warning contain these words, so their absence
            // shows that neither was logged.
            EXPECT_EQ(log.find("WAV file"), std::string::npos) << what << ": " << log;
            EXPECT_EQ(stream->GetFormat()->bitsPerSample, header.bits) << what;
            EXPECT_EQ(stream->GetSize(), data.size()) << what;
            sSoundCursor cursor;
            stream->Rewind(cursor);
            // The buffer is larger than the data and is then cut to the count returned, so a read
            // that is too short or runs on into other bytes fails the comparison.
            std::vector<std::uint8_t> out(500);
            out.resize(stream->Read(cursor, out.data(), 500));
            EXPECT_EQ(out, data) << what;
        }
    }
}

TEST(WavStream, ChunkSizesReachingPastTheFileFindNoDataAndPlaySilence)
{
    // A data chunk claiming more than the file holds plays what is there; a cut LIST chunk hides nothing.
    std::vector<std::uint8_t> claim = MakeWav({}, Ramp(100));
    // Offsets 40 to 43 are the data chunk's size field: 12 bytes of RIFF header, 24 of fmt chunk
    // and the 4-byte tag come first. The claimed size becomes 0xFFFFFFFF, and the stream must cut
    // it down to the 100 bytes present.
    claim[40] = 0xFF;
    claim[41] = 0xFF;
    claim[42] = 0xFF;
    claim[43] = 0xFF;
    auto stream = OpenMemory(claim);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 100u);

    sWavHeader header;
    header.withData = false;
    testing::internal::CaptureStderr();
    stream = OpenMemory(MakeWav(header, {}, {{}, {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0xFF, 'I', 'N', 'F', 'O'}}));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 0u);
    EXPECT_NE(log.find("WAV file without data chunk"), std::string::npos) << log;
}

TEST(WavStream, ProbeReadsTheFileInsideAnArchiveEntry)
{
    // An archive entry is a window onto the archive; the Ogg probe sees the entry first and gives it up.
    const std::vector<std::uint8_t> data = Ramp(64);
    const std::vector<std::uint8_t> wav = MakeWav({}, data);
    // The odd offset of 37 puts the whole entry off the archive's word grid, and the 11 bytes
    // behind it would show up in a read that passed the entry's end.
    std::vector<std::uint8_t> archive(37, 0xAB);
    archive.insert(archive.end(), wav.begin(), wav.end());
    archive.insert(archive.end(), 11, 0xCD);
    // Declared before the stream, so it is still alive when the stream over it is destroyed.
    cMemoryStream memory(archive);
    RegisterSoundResource();
    auto stream = cSoundResource::OpenDecoder(std::make_unique<cSubStream>(memory, 37, wav.size()));
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(dynamic_cast<cWavStream*>(stream.get()), nullptr);
    sSoundCursor cursor;
    stream->Rewind(cursor);
    std::vector<std::uint8_t> out(100);
    ASSERT_EQ(stream->Read(cursor, out.data(), 100), 64u);
    out.resize(64);
    EXPECT_EQ(out, data);
}

TEST(WavStream, MalformedHeadersAreRefusedWithALogLine)
{
    struct sCase
    {
        const char* what;
        sWavHeader header;
        // A piece of the log line that must appear, so that a header refused for some other reason
        // fails the case.
        const char* reason;
    };
    // Fields not named keep the valid 16-bit stereo defaults. Where channels or bits change,
    // blockAlign follows (6 channels * 2 bytes = 12), so that the align check is not what refuses
    // the file. For a size of 14 MakeWav still writes all 16 bytes; only the size field is short.
    const sCase cases[] = {
        {"18-byte fmt", {.fmtSize = 18}, "fmt chunk of 18 bytes"},
        {"short fmt chunk", {.fmtSize = 14}, "fmt chunk of 14 bytes"},
        {"float samples", {.tag = 3, .blockAlign = 8, .bits = 32}, "not PCM"},
        {"extensible", {.tag = 0xFFFE}, "not PCM"},
        {"no channels", {.channels = 0, .blockAlign = 0}, "0 channels"},
        {"six channels", {.channels = 6, .blockAlign = 12}, "6 channels"},
        {"24 bits", {.blockAlign = 6, .bits = 24}, "24 bits"},
        {"rate 0", {.rate = 0}, "at 0 Hz"},
        {"block align 0", {.blockAlign = 0}, "block align 0"},
        {"block align off", {.blockAlign = 3}, "block align 3"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<cStream> source = std::make_unique<cMemoryStream>(MakeWav(c.header, Ramp(16)));
        testing::internal::CaptureStderr();
        EXPECT_EQ(ProbeWav(source), nullptr) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("WAV file refused"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << ": " << log;
        // A refusing probe leaves the source with the caller, back at position 0, so that another
        // decoder can be tried on it from the start.
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Tell(), 0) << c.what;
    }

    // Cut inside the fmt record, and no fmt chunk at all.
    std::vector<std::uint8_t> cut = MakeWav({}, {});
    // The fmt record covers offsets 20 to 35, so 10 of its 16 bytes remain.
    cut.resize(30);
    std::vector<std::uint8_t> noFmt;
    PutTag(noFmt, "RIFF");
    PutU32(noFmt, 12);
    PutTag(noFmt, "WAVE");
    PutTag(noFmt, "data");
    PutU32(noFmt, 0);
    for (const auto& bytes : {cut, noFmt}) {
        std::unique_ptr<cStream> source = std::make_unique<cMemoryStream>(bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ProbeWav(source), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("WAV file refused"), std::string::npos);
    }
}

TEST(WavStream, MonoAndOtherRatesKeepTheirOwnFormat)
{
    auto stream = OpenMemory(ReadBytes(FixturePath("mono_22k.wav")));
    ASSERT_NE(stream, nullptr);
    // The stream reports the file's own rate and channels and does not convert to 44100 Hz stereo;
    // a block of 2 bytes is one 16-bit mono sample.
    const sWaveFormat& format = *stream->GetFormat();
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSecond, 22050u);
    EXPECT_EQ(format.blockAlign, 2);
    EXPECT_NEAR(stream->GetDuration(), 0.25f, 0.001f);
}

TEST(OggStream, TwoCursorsReadTheSameBytesAsAPlainDecode)
{
    const std::string path = FixturePath("short.ogg");
    const std::vector<std::uint8_t> plain = PlainDecode(path);
    ASSERT_FALSE(plain.empty());
    auto stream = OpenMemory(ReadBytes(path));
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(dynamic_cast<cOggStream*>(stream.get()), nullptr);
    EXPECT_EQ(stream->GetSize(), plain.size());

    // The two read alternately in pieces of different sizes, one starting later.
    sSoundCursor a;
    sSoundCursor b;
    std::vector<std::uint8_t> outA;
    std::vector<std::uint8_t> outB;
    std::vector<std::uint8_t> piece(5000);
    // Cursor a gets a head start of 750 frames. From then on the cursors stand at different
    // places, so each read must resume from its own cursor and not from where the previous read
    // left the decoder.
    outA.resize(stream->Read(a, piece.data(), 3000));
    std::copy(piece.begin(), piece.begin() + static_cast<long>(outA.size()), outA.begin());
    while (!a.endReached || !b.endReached) {
        const std::uint32_t gotB = stream->Read(b, piece.data(), 4444);
        outB.insert(outB.end(), piece.begin(), piece.begin() + gotB);
        const std::uint32_t gotA = stream->Read(a, piece.data(), 1236);
        outA.insert(outA.end(), piece.begin(), piece.begin() + gotA);
        // Ends the test if cursor a keeps yielding data past the real end, where the loop might
        // otherwise never finish.
        ASSERT_LE(outA.size(), plain.size() + 1);
    }
    // Gives the index of the first differing byte and the total length. Both equal plain.size()
    // only when the output is identical, and a failure prints two numbers instead of the whole
    // PCM.
    auto firstDifference = [&plain](const std::vector<std::uint8_t>& out) {
        const auto mismatch = std::mismatch(out.begin(), out.end(), plain.begin(), plain.end());
        return std::make_pair(mismatch.first - out.begin(), out.size());
    };
    EXPECT_EQ(firstDifference(outA), std::make_pair(static_cast<std::ptrdiff_t>(plain.size()), plain.size()));
    EXPECT_EQ(firstDifference(outB), std::make_pair(static_cast<std::ptrdiff_t>(plain.size()), plain.size()));
    EXPECT_EQ(stream->Read(a, piece.data(), 100), 0u);

    // A looping read across the end gives the tail, then the head.
    sSoundCursor loop;
    loop.loop = true;
    // The position counts frames of 4 bytes, not bytes. Starting 100 frames before the end, the
    // 1000-byte read takes 400 bytes of tail and 600 of head.
    loop.position = static_cast<std::int64_t>(plain.size() / 4) - 100;
    std::vector<std::uint8_t> wrapped(1000);
    ASSERT_EQ(stream->Read(loop, wrapped.data(), 1000), 1000u);
    std::vector<std::uint8_t> expected(plain.end() - 400, plain.end());
    expected.insert(expected.end(), plain.begin(), plain.begin() + 600);
    EXPECT_EQ(wrapped, expected);
}

TEST(OggStream, UndecodableDataIsRefusedAndALoopOverNothingEnds)
{
    std::vector<std::uint8_t> bytes = ReadBytes(FixturePath("short.ogg"));
    // Junk and a cut file are no Ogg Vorbis; every decoder refuses them.
    for (std::size_t keep : {std::size_t{0}, std::size_t{20}, std::size_t{200}}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
        EXPECT_EQ(OpenMemory(cut), nullptr) << keep;
    }
    // Audio pages overwritten with zeros: the headers open, the data yields nothing.
    std::vector<std::uint8_t> hollow = bytes;
    // The Vorbis headers must lie within the first 4000 bytes of the fixture. With a fixture whose
    // headers are longer, the stream would not open at all and the loop over nothing would go
    // untested.
    std::fill(hollow.begin() + 4000, hollow.end(), 0);
    auto stream = OpenMemory(hollow);
    ASSERT_NE(stream, nullptr);
    sSoundCursor cursor;
    cursor.loop = true;
    std::vector<std::uint8_t> out(20000);
    EXPECT_EQ(stream->Read(cursor, out.data(), static_cast<std::uint32_t>(out.size())), 0u);
    EXPECT_TRUE(cursor.endReached);
}

TEST(SoundResource, CompressibleBelowHalfAMillionBytes)
{
    // The limit itself is already too large: 499999 bytes are compressible, 500000 are not. The
    // resource is never loaded here, so zeros do as content.
    for (std::size_t size : {std::size_t{499999}, std::size_t{500000}}) {
        cSoundResource resource("big", cResourceSource(new cMemoryStream(std::vector<std::uint8_t>(size)), ""));
        EXPECT_EQ(resource.IsCompressible(), size < 500000) << size;
    }
}

TEST(SoundResource, LoadsFromAFileAndFromAStoredEntry)
{
    // Needed here because these resources load themselves and do not pass through OpenMemory.
    RegisterSoundResource();
    cSoundResource file("stereo", cResourceSource(FixturePath("stereo_44k.wav")));
    EXPECT_FALSE(file.WasLoaded());
    ASSERT_TRUE(file.Load());
    ASSERT_NE(file.GetStream(), nullptr);
    // 44100 bytes at 4 bytes per frame are 11025 frames, a quarter of a second.
    EXPECT_EQ(file.GetStream()->GetSize(), 44100u);
    file.Unload();
    EXPECT_EQ(file.GetStream(), nullptr);
    // WasLoaded tells that a load has happened, not that a stream is present now; after Unload
    // only GetStream shows that it is gone.
    EXPECT_TRUE(file.WasLoaded());

    cSoundResource entry("short", cResourceSource(new cMemoryStream(ReadBytes(FixturePath("short.ogg"))), ""));
    ASSERT_TRUE(entry.Load());
    EXPECT_NE(dynamic_cast<cOggStream*>(entry.GetStream()), nullptr);

    cSoundResource junk("junk", cResourceSource(new cMemoryStream(std::vector<std::uint8_t>(100, 7)), ""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(junk.Load());
    // The log must name the resource, so that a broken sound can be found, and the failed load
    // leaves no stream behind.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("junk"), std::string::npos);
    EXPECT_EQ(junk.GetStream(), nullptr);
}
