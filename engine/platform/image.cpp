/*
 * Turns picture files held in memory into ARGB pixels, and pixels back into PNG files or DXT
 * blocks. Sniff guesses the kind from the leading bytes, Examine adds the size limits, and Decode
 * calls Examine before it expands a single pixel. DDS data then goes through ReadDds and
 * DdsToImage, while other kinds go through stb_image. The libraries work on R, G, B, A bytes, so
 * ToRgba and FromRgba convert at that border. The one piece of shared state is the atomic side
 * limit, which Examine reads; the DDS functions called directly check against the fixed kMaxSide
 * instead.
 */
#include "engine/platform/image.h"

#include <squish.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace platform::image {
namespace {

// Little-endian fields read one by one, never past the end.
class cBoundedReader
{
public:
    explicit cBoundedReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool U32(std::uint32_t& value)
    {
        // m_at never passes the end, so the subtraction cannot wrap. Writing it as m_at + 4 > size
        // would bring in an addition that could overflow, which matters more in Skip, where the
        // count is a parameter.
        if (4 > m_data.size() - m_at) {
            return false;
        }
        value = static_cast<std::uint32_t>(m_data[m_at]) | static_cast<std::uint32_t>(m_data[m_at + 1]) << 8 |
                static_cast<std::uint32_t>(m_data[m_at + 2]) << 16 | static_cast<std::uint32_t>(m_data[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }

    bool Skip(std::size_t bytes)
    {
        if (bytes > m_data.size() - m_at) {
            return false;
        }
        m_at += bytes;
        return true;
    }

    std::size_t Remaining() const { return m_data.size() - m_at; }
    // Makes no bounds check of its own: the caller must compare the count with Remaining first, as
    // ReadDds does. The span points into the caller's data and lives no longer than it.
    std::span<const std::uint8_t> Take(std::size_t bytes)
    {
        std::span<const std::uint8_t> taken = m_data.subspan(m_at, bytes);
        m_at += bytes;
        return taken;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

constexpr std::uint32_t kDdsMagic = 0x20534444; // "DDS "
constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kPixelFormatSize = 32;
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kAlphaOnly = 0x2;
constexpr std::uint32_t kFourCC = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kLuminance = 0x20000;
constexpr std::uint32_t kCubeMap = 0x200;
constexpr std::uint32_t kVolume = 0x200000;

// Puts the first character in the low byte, to match what cBoundedReader::U32 gives for the same
// four bytes: 'D','X','T','1' becomes 0x31545844.
constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
}

std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | b;
}

// Works by shifts, so the result does not depend on the machine's byte order: the word 0x80FF4020
// becomes the bytes FF 40 20 80.
std::vector<std::uint8_t> ToRgba(const sImage& image)
{
    std::vector<std::uint8_t> rgba(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = image.pixels[i];
        rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    return rgba;
}

// The inverse of ToRgba. The caller must supply width * height * 4 readable bytes and sizes that
// are not negative; nothing is checked here.
sImage FromRgba(const std::uint8_t* rgba, int width, int height)
{
    sImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = Argb(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    }
    return image;
}

// A channel's bits scaled to 0..255; an empty mask gives the fallback.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask, std::uint8_t fallback)
{
    if (mask == 0) {
        return fallback;
    }
    // Must come after the zero test: for an empty mask the count would be 32, and shifting a
    // 32-bit value by 32 is undefined.
    int shift = std::countr_zero(mask);
    std::uint32_t max = mask >> shift;
    std::uint32_t bits = (value & mask) >> shift;
    // Adding max / 2 rounds to nearest. With mask 0x7C00 the shift is 10 and max is 31, so a field
    // of 16 gives (4080 + 15) / 31 = 132, and a full field of 31 gives 255. The product is 64-bit
    // because a mask may cover up to 32 bits.
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(bits) * 255 + max / 2) / max);
}

// Names a layout only when the bit count and all four masks match exactly. Unknown is not a
// failure, since DdsToImage can still expand such data through its masks. The alpha mask alone
// separates A8R8G8B8 from X8R8G8B8, so ReadDds must settle that mask before calling.
gpu::eFormat KnownLayout(const sDds& d)
{
    auto is = [&](int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return d.bitCount == bits && d.redMask == r && d.greenMask == g && d.blueMask == b && d.alphaMask == a;
    };
    if (d.luminance) {
        return gpu::eFormat::Unknown;
    }
    if (is(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)) {
        return gpu::eFormat::A8R8G8B8;
    }
    if (is(32, 0xFF0000, 0xFF00, 0xFF, 0)) {
        return gpu::eFormat::X8R8G8B8;
    }
    if (is(24, 0xFF0000, 0xFF00, 0xFF, 0)) {
        return gpu::eFormat::R8G8B8;
    }
    if (is(16, 0xF800, 0x7E0, 0x1F, 0)) {
        return gpu::eFormat::R5G6B5;
    }
    if (is(16, 0x7C00, 0x3E0, 0x1F, 0x8000)) {
        return gpu::eFormat::A1R5G5B5;
    }
    if (is(16, 0xF00, 0xF0, 0xF, 0xF000)) {
        return gpu::eFormat::A4R4G4B4;
    }
    if (is(8, 0, 0, 0, 0xFF)) {
        return gpu::eFormat::A8;
    }
    return gpu::eFormat::Unknown;
}

// Tests whether the fixed 18-byte header holds believable values. Types 1 to 3 are the
// uncompressed kinds and 9 to 11 their run-length forms. Random data can pass, so a true result is
// only a guess.
bool LooksLikeTga(std::span<const std::uint8_t> data)
{
    if (data.size() < 18) {
        return false;
    }
    std::uint8_t colorMapType = data[1];
    std::uint8_t type = data[2];
    std::uint8_t depth = data[16];
    int width = data[12] | data[13] << 8;
    int height = data[14] | data[15] << 8;
    bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return colorMapType <= 1 && typeOk && depthOk && width > 0 && height > 0;
}

// The write callback for stb_image_write; context is the vector WritePng passes in. It appends
// rather than assigns, so output arriving in several pieces stays whole.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

eKind Sniff(std::span<const std::uint8_t> data)
{
    auto starts = [&](std::initializer_list<std::uint8_t> signature) {
        return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return eKind::Png;
    }
    if (starts({0xFF, 0xD8, 0xFF})) {
        return eKind::Jpeg;
    }
    if (starts({'B', 'M'})) {
        return eKind::Bmp;
    }
    if (starts({'D', 'D', 'S', ' '})) {
        return eKind::Dds;
    }
    // Comes last because it is the weakest test: a file with a real signature must not be taken
    // for a TGA by chance.
    if (LooksLikeTga(data)) {
        return eKind::Tga;
    }
    return eKind::Unknown;
}

namespace {
// Atomic so that one thread may change the limit while others are decoding.
std::atomic<int> g_maxSide{kMaxSide};
} // namespace

void SetMaxSide(int side)
{
    // The clamp keeps the limit usable whatever is passed: 0 becomes 1 and 20000 becomes 16384.
    g_maxSide.store(std::clamp(side, 1, kMaxSide));
}

int MaxSide()
{
    return g_maxSide.load();
}

// Worked example: a 100-byte file may claim up to 1048576 + 100 * 8256 = 1874176 pixels, so
// 1024x1024 passes and 2000x1000 is refused.
bool PlausibleSize(std::size_t fileBytes, int width, int height)
{
    constexpr std::uint64_t kPixelsPerByte = 1032 * 8;
    constexpr std::uint64_t kAllowance = 1024 * 1024;
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Both sides are widened before multiplying, since the product of two large ints would
    // overflow an int.
    std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    return pixels <= kAllowance + static_cast<std::uint64_t>(fileBytes) * kPixelsPerByte;
}

namespace {

// Takes unsigned sizes because a PNG header can claim a side too large for an int, and the message
// should show the number as claimed.
std::string SizeRefused(std::uint32_t width, std::uint32_t height, const std::string& why)
{
    return "its size " + std::to_string(width) + "x" + std::to_string(height) + " is refused: " + why;
}

// PNG stores its numbers with the high byte first, unlike DDS. The caller must make sure that four
// bytes exist from at onwards.
std::uint32_t BigEndian32(std::span<const std::uint8_t> data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
}

// The size in a PNG's header chunk, read directly: stb_image refuses large sizes without giving them.
bool PngHeaderSize(std::span<const std::uint8_t> data, std::uint32_t& width, std::uint32_t& height)
{
    constexpr std::size_t kHeaderEnd = 24; // signature 8, chunk length 4, "IHDR" 4, width 4, height 4
    // The length test has to come first, as it covers both the compare at byte 12 and the two
    // reads that end at byte 24.
    if (data.size() < kHeaderEnd || std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    width = BigEndian32(data, 16);
    height = BigEndian32(data, 20);
    return true;
}

// Kind and size without decoding, or false with the reason.
bool Examine(std::span<const std::uint8_t> data, sInfo& info, std::string& error)
{
    // Cleared first and filled only at the very end, so a failed call leaves the default values in
    // info.
    info = sInfo{};
    eKind kind = Sniff(data);
    if (kind == eKind::Unknown) {
        error = "no known image signature";
        return false;
    }
    int width = 0;
    int height = 0;
    if (kind == eKind::Dds) {
        sDds dds;
        // This reads the whole DDS, level data included, so a truncated file is already refused
        // here and not only when it is decoded.
        if (!ReadDds(data, dds, error)) {
            return false;
        }
        width = dds.width;
        height = dds.height;
    } else {
        std::uint32_t claimedWidth = 0;
        std::uint32_t claimedHeight = 0;
        // Read once so that the comparison and the message use the same limit even if another
        // thread changes it in between.
        const auto maxSide = static_cast<std::uint32_t>(MaxSide());
        if (kind == eKind::Png && PngHeaderSize(data, claimedWidth, claimedHeight) &&
            (claimedWidth > maxSide || claimedHeight > maxSide)) {
            error = SizeRefused(claimedWidth, claimedHeight, "the largest side taken is " + std::to_string(maxSide));
            return false;
        }
        int channels = 0;
        // stb_image takes the length as an int, so the size test must stand before the cast.
        // Decode relies on this check too when it makes the same cast.
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
            stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels) == 0 ||
            width <= 0 || height <= 0) {
            error = "the picture's header cannot be read";
            return false;
        }
    }
    const auto side = [](int value) { return static_cast<std::uint32_t>(value); };
    // Covers the kinds whose size was not known earlier, and also DDS, because ReadDds only
    // enforces kMaxSide and not a limit lowered through SetMaxSide.
    if (width > MaxSide() || height > MaxSide()) {
        error = SizeRefused(side(width), side(height), "the largest side taken is " + std::to_string(MaxSide()));
        return false;
    }
    // DDS is left out because ReadDds has already compared the exact byte count its size needs
    // with the bytes present.
    if (kind != eKind::Dds && !PlausibleSize(data.size(), width, height)) {
        error = SizeRefused(side(width), side(height),
                            "a file of " + std::to_string(data.size()) + " bytes cannot hold it");
        return false;
    }
    info = {kind, width, height};
    return true;
}

} // namespace

// Same checks as Decode makes before decoding, with the reason dropped. A true result therefore
// does not promise that the pixel data itself is intact.
bool Info(std::span<const std::uint8_t> data, sInfo& info)
{
    std::string error;
    return Examine(data, info, error);
}

bool Decode(std::span<const std::uint8_t> data, sImage& image, std::string& error)
{
    image = sImage{};
    sInfo info;
    // Runs before the decoder so that a refused size never leads to a pixel buffer being allocated
    // for it.
    if (!Examine(data, info, error)) {
        return false;
    }
    if (info.kind == eKind::Dds) {
        sDds dds;
        return ReadDds(data, dds, error) && DdsToImage(dds, image, error);
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, which is the layout FromRgba
    // expects; channels receives the file's own count and is not used.
    stbi_uc* rgba = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        // stb_image leaves the reason empty for some damaged data.
        const char* reason = stbi_failure_reason();
        error = reason != nullptr && *reason != '\0' ? reason : "the picture's data cannot be decoded";
        return false;
    }
    image = FromRgba(rgba, width, height);
    // stb_image owns this buffer, so it is released with its own function, and only after FromRgba
    // has copied the pixels out.
    stbi_image_free(rgba);
    return true;
}

bool ReadDds(std::span<const std::uint8_t> data, sDds& dds, std::string& error)
{
    // Fields are filled in as the header is read, so after a false return dds may be partly set
    // and must not be used.
    dds = sDds{};
    cBoundedReader in(data);
    std::uint32_t magic = 0;
    std::uint32_t size = 0;
    std::uint32_t flags = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    if (!in.U32(magic) || magic != kDdsMagic) {
        error = "no DDS signature";
        return false;
    }
    // The reads follow the order of the fields in the file, where height comes before width.
    if (!in.U32(size) || !in.U32(flags) || !in.U32(height) || !in.U32(width)) {
        error = "DDS header cut short";
        return false;
    }
    if (size != kHeaderSize) {
        error = "DDS header size is not 124";
        return false;
    }
    // The reads and skips add up to the full header: 16 bytes so far, 56 skipped, 32 of pixel
    // format, 8 of caps and 12 skipped make 124. The reader then stands on the first pixel byte,
    // which Take depends on.
    std::uint32_t pfSize = 0;
    std::uint32_t pfFlags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    // pitch, depth, mip count and 11 reserved words are not needed for the first level.
    if (!in.Skip(4 * 14) || !in.U32(pfSize) || !in.U32(pfFlags) || !in.U32(fourCC) || !in.U32(bitCount) ||
        !in.U32(dds.redMask) || !in.U32(dds.greenMask) || !in.U32(dds.blueMask) || !in.U32(dds.alphaMask) ||
        !in.U32(caps) || !in.U32(caps2) || !in.Skip(4 * 3)) {
        error = "DDS header cut short";
        return false;
    }
    if (pfSize != kPixelFormatSize) {
        error = "DDS pixel format size is not 32";
        return false;
    }
    // Bounding the sides here keeps the casts to int and the size products below within range.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = "DDS size out of range";
        return false;
    }
    if ((caps2 & (kCubeMap | kVolume)) != 0) {
        error = "DDS cube and volume textures are not read";
        return false;
    }
    dds.width = static_cast<int>(width);
    dds.height = static_cast<int>(height);
    // Partial blocks at the edges are stored whole, so each side rounds up: 5x5 pixels take 2 * 2
    // = 4 blocks, which is 32 bytes as DXT1 or 64 as DXT3.
    std::uint64_t blocks =
        ((static_cast<std::uint64_t>(width) + 3) / 4) * ((static_cast<std::uint64_t>(height) + 3) / 4);
    std::uint64_t needed = 0;
    if ((pfFlags & kFourCC) != 0) {
        if (fourCC == FourCC('D', 'X', 'T', '1')) {
            dds.format = gpu::eFormat::DXT1;
            needed = blocks * 8;
        } else if (fourCC == FourCC('D', 'X', 'T', '3')) {
            dds.format = gpu::eFormat::DXT3;
            needed = blocks * 16;
        } else if (fourCC == FourCC('D', 'X', 'T', '5')) {
            dds.dxt5 = true;
            needed = blocks * 16;
        } else {
            error = "DDS compression not supported";
            return false;
        }
    } else if ((pfFlags & (kRgb | kLuminance | kAlphaOnly)) != 0) {
        if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
            error = "DDS bit count not supported";
            return false;
        }
        dds.bitCount = static_cast<int>(bitCount);
        dds.luminance = (pfFlags & kLuminance) != 0;
        // Without an alpha flag the mask is ignored even if the file fills it in. A 32-bit file
        // with mask 0xFF000000 but no flag becomes X8R8G8B8 and decodes as opaque.
        if ((pfFlags & (kAlphaPixels | kAlphaOnly)) == 0) {
            dds.alphaMask = 0;
        }
        if (dds.redMask == 0 && dds.greenMask == 0 && dds.blueMask == 0 && dds.alphaMask == 0) {
            error = "DDS has no channels";
            return false;
        }
        dds.format = KnownLayout(dds);
        // Counts rows without padding, since the pitch field was skipped: a 24-bit picture 3
        // pixels wide uses 9 bytes per row.
        needed = static_cast<std::uint64_t>(width) * height * (bitCount / 8);
    } else {
        error = "DDS pixel format not supported";
        return false;
    }
    // Must stay ahead of Take, which does not check the count itself.
    if (needed > in.Remaining()) {
        error = "DDS data cut short";
        return false;
    }
    std::span<const std::uint8_t> level = in.Take(static_cast<std::size_t>(needed));
    dds.data.assign(level.begin(), level.end());
    return true;
}

bool DdsToImage(const sDds& dds, sImage& image, std::string& error)
{
    image = sImage{};
    // Checked again because sDds is a plain struct that a caller can fill in without going through
    // ReadDds.
    if (dds.width <= 0 || dds.height <= 0 || dds.width > kMaxSide || dds.height > kMaxSide) {
        error = "DDS size out of range";
        return false;
    }
    auto w = static_cast<std::size_t>(dds.width);
    auto h = static_cast<std::size_t>(dds.height);
    std::size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    // dxt5 needs its own test, as such data carries format Unknown and would otherwise fall
    // through to the mask path.
    if (dds.format == gpu::eFormat::DXT1 || dds.format == gpu::eFormat::DXT3 || dds.dxt5) {
        std::size_t blockBytes = dds.format == gpu::eFormat::DXT1 ? 8 : 16;
        if (dds.data.size() < blocks * blockBytes) {
            error = "DDS data cut short";
            return false;
        }
        std::vector<std::uint8_t> rgba(w * h * 4);
        int flags = dds.dxt5 ? squish::kDxt5 : dds.format == gpu::eFormat::DXT1 ? squish::kDxt1 : squish::kDxt3;
        squish::DecompressImage(rgba.data(), dds.width, dds.height, dds.data.data(), flags);
        image = FromRgba(rgba.data(), dds.width, dds.height);
        return true;
    }
    auto bytes = static_cast<std::size_t>(dds.bitCount / 8);
    // A pixel is gathered into one 32-bit word, so it may have 1 to 4 bytes. A bit count left at 0
    // ends here too.
    if (bytes == 0 || bytes > 4 || dds.data.size() < w * h * bytes) {
        error = "DDS data cut short";
        return false;
    }
    image.width = dds.width;
    image.height = dds.height;
    image.pixels.resize(w * h);
    for (std::size_t i = 0; i < w * h; ++i) {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < bytes; ++b) {
            // The first byte goes lowest. In R5G6B5 the bytes 1F 00 give 0x001F, which is full
            // blue, and the pixel becomes 0xFF0000FF.
            v |= static_cast<std::uint32_t>(dds.data[i * bytes + b]) << (8 * b);
        }
        // A missing alpha mask means opaque, while a missing colour mask means 0, so an alpha-only
        // picture comes out black with its alpha kept.
        std::uint8_t a = Channel(v, dds.alphaMask, 255);
        // Luminance files carry their grey value under the red mask; it is repeated in all three
        // colours.
        if (dds.luminance) {
            std::uint8_t l = Channel(v, dds.redMask, 0);
            image.pixels[i] = Argb(l, l, l, a);
        } else {
            image.pixels[i] =
                Argb(Channel(v, dds.redMask, 0), Channel(v, dds.greenMask, 0), Channel(v, dds.blueMask, 0), a);
        }
    }
    return true;
}

// Doubles from 1, so 5 gives 8, 8 stays 8, and anything below 1 gives 1. The loop stops at 1 << 30
// because another doubling would overflow; a larger n therefore gets a result smaller than itself.
int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30)) {
        p <<= 1;
    }
    return p;
}

// Also crops when the target is smaller than the picture. Negative target sizes count as 0. The
// source must hold width * height pixels, which is not checked.
sImage Pad(const sImage& image, int width, int height)
{
    sImage out;
    out.width = std::max(width, 0);
    out.height = std::max(height, 0);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    int rows = std::min(image.height, out.height);
    int columns = std::min(image.width, out.width);
    for (int y = 0; y < rows; ++y) {
        // Copied row by row because source and target rows differ in length.
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, columns,
                    out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

// Gives an empty vector for any other format or for a picture whose pixel count does not match its
// size, so callers must test for empty.
std::vector<std::uint8_t> EncodeDxt(const sImage& image, gpu::eFormat format)
{
    if (format != gpu::eFormat::DXT1 && format != gpu::eFormat::DXT3) {
        return {};
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return {};
    }
    int flags = format == gpu::eFormat::DXT1 ? squish::kDxt1 : squish::kDxt3;
    std::vector<std::uint8_t> blocks(gpu::LevelBytes(format, image.width, image.height));
    // LevelBytes answers 0 for a size it rejects; stopping here keeps squish from writing blocks
    // into an empty buffer.
    if (blocks.empty()) {
        return blocks;
    }
    std::vector<std::uint8_t> rgba = ToRgba(image);
    squish::CompressImage(rgba.data(), image.width, image.height, blocks.data(), flags);
    return blocks;
}

sImage DecodeDxt(std::span<const std::uint8_t> blocks, int width, int height, gpu::eFormat format)
{
    std::size_t needed = gpu::LevelBytes(format, width, height);
    // Too few blocks would make squish read past the end, so the call returns an empty picture
    // instead. Extra bytes after the needed ones are ignored.
    if ((format != gpu::eFormat::DXT1 && format != gpu::eFormat::DXT3) || needed == 0 || blocks.size() < needed) {
        return {};
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    squish::DecompressImage(rgba.data(), width, height, blocks.data(),
                            format == gpu::eFormat::DXT1 ? squish::kDxt1 : squish::kDxt3);
    return FromRgba(rgba.data(), width, height);
}

bool WritePng(const sImage& image, std::vector<std::uint8_t>& file)
{
    // Cleared before the checks, so old contents are gone even when the call fails, and the
    // callback starts appending from an empty vector.
    file.clear();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return false;
    }
    std::vector<std::uint8_t> rgba = ToRgba(image);
    return stbi_write_png_to_func(AppendBytes, &file, image.width, image.height, 4, rgba.data(), image.width * 4) != 0;
}

} // namespace platform::image
