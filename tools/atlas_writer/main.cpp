// Writes the control atlases of the sample window and the models that show one look of them.
//
//   atlas_writer sample <data folder>   button_atlas.png (2 x 2), box_atlas.png (4 x 2) and their models, and
//                                       water_atlas.png (4 x 4 bump frames) with water.model, the box picture
//                                       drawn through it
//   atlas_writer model <data folder> <picture> <width> <height> <columns> <rows>
//                                       <picture>.model: a flat width x height model showing the top-left look
//                                       of <picture>.png, a picture drawn elsewhere (the sample's SVG sources);
//                                       with a last word "centred" the model is centred on its origin
//   atlas_writer piece <data folder> <model> <picture> <width> <height> <u0> <v0> <u1> <v1>
//                                       <model>.model: a flat width x height model centred on its origin showing
//                                       the part u0..u1 x v0..v1 of <picture>.png (v down), for a picture cut
//                                       into pieces

#include "engine/foundation/io/stream.h"
#include "tools/atlas_writer/atlas.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kCellSize = 16;

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    cFileStream out(path, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
    if (!out.IsOpen() || !out.WriteBytes(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteAtlas(const std::string& folder, const std::string& name, int columns, int rows, float width, float height)
{
    std::vector<std::uint8_t> png;
    if (!platform::image::WritePng(atlas_writer::AtlasPicture(columns, rows, kCellSize), png)) {
        std::fprintf(stderr, "cannot encode %s\n", name.c_str());
        return false;
    }
    cMemoryStream model;
    model_writer::WriteModelFile(
        model, atlas_writer::AtlasControl(0, 0, width, height, columns, rows, "textures\\" + name + "_atlas.png"));
    return WriteBytes(folder + "/" + name + "_atlas.png", png) &&
           WriteBytes(folder + "/" + name + ".model",
                      std::vector<std::uint8_t>(model.GetData(), model.GetData() + model.GetSize()));
}

bool WriteWater(const std::string& folder)
{
    std::vector<std::uint8_t> png;
    if (!platform::image::WritePng(atlas_writer::WaterAtlas(4, kCellSize), png)) {
        std::fprintf(stderr, "cannot encode water\n");
        return false;
    }
    model_writer::sModelFile water = model_writer::FlatPicture(0, 0, 256, 128, "textures\\box_atlas.png");
    water.materials.front().textureNames.emplace_back("textures\\water_atlas.png");
    cMemoryStream model;
    model_writer::WriteModelFile(model, water);
    return WriteBytes(folder + "/water_atlas.png", png) &&
           WriteBytes(folder + "/water.model",
                      std::vector<std::uint8_t>(model.GetData(), model.GetData() + model.GetSize()));
}

} // namespace

// A model over a picture made elsewhere; the picture's looks are columns x rows cells.
bool WritePictureModel(const std::string& folder, const std::string& picture, float width, float height, int columns,
                       int rows, bool centred)
{
    if (width <= 0 || height <= 0 || columns <= 0 || rows <= 0) {
        std::fprintf(stderr, "the sizes and the cell counts must be positive\n");
        return false;
    }
    cMemoryStream model;
    model_writer::WriteModelFile(model,
                                 atlas_writer::AtlasControl(centred ? -width / 2 : 0, centred ? -height / 2 : 0, width,
                                                            height, columns, rows, "textures\\" + picture + ".png"));
    return WriteBytes(folder + "/" + picture + ".model",
                      std::vector<std::uint8_t>(model.GetData(), model.GetData() + model.GetSize()));
}

// A centred model showing one part of a picture.
bool WritePieceModel(const std::string& folder, const std::string& name, const std::string& picture, float width,
                     float height, const float (&uv)[4])
{
    model_writer::sModelFile file =
        model_writer::FlatPicture(-width / 2, -height / 2, width, height, "textures\\" + picture + ".png");
    file.vertices.clear();
    file.AddFloats({-width / 2, -height / 2, 0, 0, 0, -1, uv[0], uv[3]});
    file.AddFloats({width / 2, -height / 2, 0, 0, 0, -1, uv[2], uv[3]});
    file.AddFloats({width / 2, height / 2, 0, 0, 0, -1, uv[2], uv[1]});
    file.AddFloats({-width / 2, height / 2, 0, 0, 0, -1, uv[0], uv[1]});
    cMemoryStream model;
    model_writer::WriteModelFile(model, file);
    return WriteBytes(folder + "/" + name + ".model",
                      std::vector<std::uint8_t>(model.GetData(), model.GetData() + model.GetSize()));
}

int main(int argc, char** argv)
{
    if (argc == 11 && std::string(argv[1]) == "piece") {
        const float uv[4] = {std::stof(argv[7]), std::stof(argv[8]), std::stof(argv[9]), std::stof(argv[10])};
        return WritePieceModel(argv[2], argv[3], argv[4], std::stof(argv[5]), std::stof(argv[6]), uv) ? 0 : 1;
    }
    if ((argc == 8 || argc == 9) && std::string(argv[1]) == "model") {
        const bool centred = argc == 9 && std::string(argv[8]) == "centred";
        const bool ok = WritePictureModel(argv[2], argv[3], std::stof(argv[4]), std::stof(argv[5]), std::stoi(argv[6]),
                                          std::stoi(argv[7]), centred);
        return ok ? 0 : 1;
    }
    if (argc != 3 || std::string(argv[1]) != "sample") {
        std::fprintf(
            stderr, "usage: atlas_writer sample <data folder>\n"
                    "       atlas_writer model <data folder> <picture> <width> <height> <columns> <rows> [centred]\n"
                    "       atlas_writer piece <data folder> <model> <picture> <width> <height> <u0> <v0> <u1> <v1>\n");
        return 2;
    }
    const std::string folder = argv[2];
    const bool ok =
        WriteAtlas(folder, "button", 2, 2, 120, 32) && WriteAtlas(folder, "box", 4, 2, 24, 24) && WriteWater(folder);
    return ok ? 0 : 1;
}
