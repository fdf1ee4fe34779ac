// Writes model files: flat picture quads, boxes, and small skinned and morphing meshes.
//
//   model_writer sample <data folder>   the cursor model "cursor" and its texture
//   model_writer front <data folder>    the flat pictures of the logos, the loading screen and the message boxes
//                                       (their textures are rendered from the SVG files in pictures/)
//   model_writer seeds <folder>         one file of each kind, for the model reader's fuzz corpus

#include "engine/foundation/io/stream.h"
#include "engine/platform/image.h"
#include "tools/model_writer/model_file_writer.h"

#include <cstdio>
#include <string>

namespace {

using namespace model_writer;

bool Save(const std::string& path, const sModelFile& file)
{
    cFileStream out(path, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!out.IsOpen()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    WriteModelFile(out, file);
    return true;
}

// A 32 x 32 arrow pointing up-left, white with a black rim, its tip at the top-left pixel.
platform::image::sImage ArrowPicture()
{
    platform::image::sImage image;
    image.width = image.height = 32;
    image.pixels.assign(32 * 32, 0);
    for (int y = 0; y < 24; ++y) {
        int width = y * 2 / 3 + 1;
        for (int x = 0; x < width; ++x) {
            bool rim = x == 0 || x == width - 1 || y == 23;
            image.pixels[static_cast<std::size_t>(y * 32 + x)] = rim ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return image;
}

bool WriteSample(const std::string& folder)
{
    std::vector<std::uint8_t> png;
    if (!platform::image::WritePng(ArrowPicture(), png)) {
        return false;
    }
    cFileStream texture(folder + "/cursor_arrow.png", FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!texture.IsOpen() || !texture.WriteBytes(png.data(), png.size())) {
        return false;
    }
    // The picture hangs below and right of the origin, so the tip sits on the mouse point.
    return Save(folder + "/cursor.model", FlatPicture(0, -32, 32, 32, "textures\\cursor_arrow.png"));
}

// Each picture's corner at the origin, its size in logical pixels; a text area has no texture.
bool WriteFront(const std::string& folder)
{
    const struct
    {
        const char* name;
        float width, height;
        bool textured;
    } pictures[] = {
        {"vexmoor_logo", 512, 256, true}, {"pellwicks_logo", 512, 256, true}, {"loading_back", 1024, 768, true},
        {"loading_bar", 584, 16, true},   {"box_panel", 480, 240, true},      {"box_field", 300, 32, true},
        {"area_title", 440, 36, false},   {"area_text", 440, 90, false},      {"area_prompt", 440, 40, false},
        {"gp_count_area", 40, 24, false},
    };
    for (const auto& picture : pictures) {
        const std::string texture = picture.textured ? std::string("textures\\") + picture.name + ".png" : "";
        if (!Save(folder + "/" + picture.name + ".model", FlatPicture(0, 0, picture.width, picture.height, texture))) {
            return false;
        }
    }
    return true;
}

bool WriteSeeds(const std::string& folder)
{
    sModelFile declared = FlatPicture(0, 0, 1, 1, "");
    declared.format = kFormatDeclaration;
    declared.declaration = {{0, 0, kDeclTypeFloat3, 0, kDeclUsagePosition, 0},
                            {0, 12, kDeclTypeFloat3, 0, kDeclUsageNormal, 0},
                            {0, 24, kDeclTypeFloat2, 0, kDeclUsageTexCoord, 0},
                            {0xFF, 0, kDeclTypeUnused, 0, 0, 0}};
    sModelFile sheet = FlatPicture(0, 0, 1, 1, "sheet");
    sheet.uStep = sheet.vStep = 0.25f;
    sheet.frameCount = 16;
    sheet.columns = 4;
    sheet.textureClips.push_back(sModelClip{"run", 0, 7, 1, true});
    return Save(folder + "/picture.model", FlatPicture(0, 0, 2, 1, "picture.png")) &&
           Save(folder + "/box.model", Box(cVector3d(1, 2, 3), "box")) && Save(folder + "/declared.model", declared) &&
           Save(folder + "/sheet.model", sheet) && Save(folder + "/skinned.model", SkinnedStrip(3)) &&
           Save(folder + "/morph.model", MorphTriangle());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: model_writer sample|front|seeds <folder>\n");
        return 2;
    }
    std::string mode = argv[1];
    bool ok = mode == "sample"  ? WriteSample(argv[2])
              : mode == "front" ? WriteFront(argv[2])
              : mode == "seeds" ? WriteSeeds(argv[2])
                                : false;
    return ok ? 0 : 1;
}
