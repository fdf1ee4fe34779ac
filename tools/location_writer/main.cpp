// Writes the pictures of the sample game's locations and a flat picture model for each.
//
//   location_writer <data folder>

#include "engine/foundation/io/stream.h"
#include "engine/platform/image.h"
#include "tools/model_writer/model_file_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace model_writer;
using tPainter = std::function<std::uint32_t(float u, float v)>;

std::uint32_t Rgb(int r, int g, int b, int a = 255)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

std::uint32_t Mix(int r0, int g0, int b0, int r1, int g1, int b1, float t)
{
    auto lerp = [t](int a, int b) { return static_cast<int>(static_cast<float>(a) + (static_cast<float>(b - a)) * t); };
    return Rgb(lerp(r0, r1), lerp(g0, g1), lerp(b0, b1));
}

// Fills a picture by calling the painter with u, v in 0..1 (v down the picture).
platform::image::sImage Paint(int width, int height, const tPainter& painter)
{
    platform::image::sImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<std::size_t>(y * width + x)] =
                painter((static_cast<float>(x) + 0.5F) / static_cast<float>(width),
                        (static_cast<float>(y) + 0.5F) / static_cast<float>(height));
        }
    }
    return image;
}

bool WritePicture(const std::string& folder, const std::string& name, const platform::image::sImage& image, float width,
                  float height)
{
    std::vector<std::uint8_t> png;
    if (!platform::image::WritePng(image, png)) {
        return false;
    }
    cFileStream texture(folder + "/" + name + ".png", FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!texture.IsOpen() || !texture.WriteBytes(png.data(), png.size())) {
        std::fprintf(stderr, "cannot write %s.png\n", name.c_str());
        return false;
    }
    cFileStream model(folder + "/" + name + ".model", FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!model.IsOpen()) {
        std::fprintf(stderr, "cannot write %s.model\n", name.c_str());
        return false;
    }
    // The picture's bottom-left corner sits at the object's origin.
    WriteModelFile(model, FlatPicture(0, 0, width, height, "textures\\" + name + ".png"));
    return true;
}

// Dusk over the harbour: a sky gradient, the sea below the horizon, the quay's planks in front.
std::uint32_t Quay(float u, float v)
{
    if (v < 0.45F) {
        return Mix(40, 50, 110, 230, 140, 90, v / 0.45F);
    }
    if (v < 0.7F) {
        const float wave = 0.5F + 0.5F * std::sin(u * 60.0F + v * 90.0F);
        return Mix(20, 60, 90, 40, 90, 120, wave * 0.6F);
    }
    const bool seam = std::fmod(u * 12.0F, 1.0F) < 0.06F;
    return seam ? Rgb(60, 40, 25) : Mix(120, 85, 50, 90, 60, 35, (v - 0.7F) / 0.3F);
}

// A coil of rope: brown rings on a clear ground.
std::uint32_t Rope(float u, float v)
{
    const float r = std::hypot(u - 0.5F, v - 0.5F) * 2.0F;
    if (r > 1.0F || r < 0.3F) {
        return 0;
    }
    return std::fmod(r * 8.0F, 1.0F) < 0.5F ? Rgb(150, 110, 60) : Rgb(110, 75, 40);
}

// A plank crate with a dark frame.
std::uint32_t Crate(float u, float v)
{
    const bool frame = u < 0.08F || u > 0.92F || v < 0.1F || v > 0.9F || std::fabs(u - v) < 0.05F;
    return frame ? Rgb(80, 50, 25) : Mix(170, 120, 70, 140, 95, 55, v);
}

// A wooden sign pointing to the lighthouse.
std::uint32_t Sign(float u, float v)
{
    if (u > 0.45F && u < 0.55F && v > 0.5F) {
        return Rgb(90, 60, 30);
    }
    const bool board = v < 0.5F && u < 0.85F + (0.25F - std::fabs(v - 0.25F)) * 0.6F;
    return board ? Rgb(200, 170, 110) : 0;
}

// Inside the crate: dark boards.
std::uint32_t CrateInside(float u, float v)
{
    const bool seam = std::fmod(v * 6.0F, 1.0F) < 0.05F;
    return seam ? Rgb(30, 20, 10) : Mix(90, 60, 35, 60, 40, 20, u);
}

// A brass key.
std::uint32_t Key(float u, float v)
{
    const bool bow = std::hypot(u - 0.2F, v - 0.5F) < 0.18F && std::hypot(u - 0.2F, v - 0.5F) > 0.08F;
    const bool shaft = u > 0.35F && u < 0.95F && std::fabs(v - 0.5F) < 0.08F;
    const bool bit = u > 0.75F && u < 0.9F && v > 0.5F && v < 0.8F;
    return bow || shaft || bit ? Rgb(220, 180, 60) : 0;
}

// The lighthouse's foot: white and red bands against the evening.
std::uint32_t Lighthouse(float u, float v)
{
    if (u > 0.38F && u < 0.62F) {
        return std::fmod(v * 5.0F, 1.0F) < 0.5F ? Rgb(230, 230, 225) : Rgb(180, 40, 40);
    }
    return v < 0.8F ? Mix(40, 50, 110, 200, 120, 90, v / 0.8F) : Rgb(70, 70, 75);
}

// A door with its frame.
std::uint32_t Door(float u, float v)
{
    const bool frame = u < 0.1F || u > 0.9F || v < 0.08F;
    return frame ? Rgb(60, 40, 20) : Mix(110, 70, 35, 90, 55, 25, u);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: location_writer <data folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = WritePicture(folder, "l01_quay_back", Paint(128, 96, Quay), 1024, 768) &&
                    WritePicture(folder, "l01_rope", Paint(32, 32, Rope), 96, 96) &&
                    WritePicture(folder, "l01_crate_box", Paint(32, 32, Crate), 160, 128) &&
                    WritePicture(folder, "l01_sign", Paint(32, 32, Sign), 128, 128) &&
                    WritePicture(folder, "l01_crate_back", Paint(64, 48, CrateInside), 640, 480) &&
                    WritePicture(folder, "l01_key", Paint(32, 16, Key), 96, 48) &&
                    WritePicture(folder, "l02_lighthouse_back", Paint(128, 96, Lighthouse), 1024, 768) &&
                    WritePicture(folder, "l02_door", Paint(16, 32, Door), 96, 192) &&
                    // Inventory items are drawn by the model named like the item.
                    WritePicture(folder, "rope", Paint(32, 32, Rope), 64, 64) &&
                    WritePicture(folder, "key", Paint(32, 16, Key), 64, 32);
    return ok ? 0 : 1;
}
