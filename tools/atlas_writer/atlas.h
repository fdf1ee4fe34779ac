#pragma once
// Atlases of control looks: a picture of columns x rows cells, each cell one plain colour, and a flat
// picture model whose texture coordinates cover the top-left cell, so a texture offset picks a look.

#include "engine/platform/image.h"
#include "tools/model_writer/model_file_writer.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace atlas_writer {

// A colour of its own for every cell of an atlas of up to 4 x 2 cells (opaque ARGB).
inline std::uint32_t CellColor(int column, int row)
{
    static constexpr std::uint32_t kColors[2][4] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00},
                                                    {0xFFFF00FF, 0xFF00FFFF, 0xFF800000, 0xFF008000}};
    return kColors[row % 2][column % 4];
}

// Row 0 is the top of the picture.
inline platform::image::sImage AtlasPicture(int columns, int rows, int cellSize)
{
    platform::image::sImage image;
    image.width = columns * cellSize;
    image.height = rows * cellSize;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y * image.width + x)] = CellColor(x / cellSize, y / cellSize);
        }
    }
    return image;
}

// Width x height with its bottom-left corner at (x, y), showing the top-left cell of the atlas.
inline model_writer::sModelFile AtlasControl(float x, float y, float width, float height, int columns, int rows,
                                             const std::string& texture)
{
    model_writer::sModelFile file = model_writer::FlatPicture(x, y, width, height, texture);
    const float u = 1.0F / static_cast<float>(columns);
    const float v = 1.0F / static_cast<float>(rows);
    file.vertices.clear();
    file.AddFloats({x, y, 0, 0, 0, -1, 0, v});
    file.AddFloats({x + width, y, 0, 0, 0, -1, u, v});
    file.AddFloats({x + width, y + height, 0, 0, 0, -1, u, 0});
    file.AddFloats({x, y + height, 0, 0, 0, -1, 0, 0});
    return file;
}

// A water bump atlas of cells x cells frames: red and green hold a bump offset around 0.5, a ripple across each
// cell, each frame a further step of one cycle.
inline platform::image::sImage WaterAtlas(int cells, int cellSize)
{
    platform::image::sImage image;
    image.width = image.height = cells * cellSize;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const float turn = 6.2831853F;
    for (int frame = 0; frame < cells * cells; ++frame) {
        const int left = (frame % cells) * cellSize;
        const int top = (frame / cells) * cellSize;
        const float phase = static_cast<float>(frame) / static_cast<float>(cells * cells) * turn;
        for (int y = 0; y < cellSize; ++y) {
            for (int x = 0; x < cellSize; ++x) {
                const float a = static_cast<float>(x + y) / static_cast<float>(cellSize) * turn + phase;
                const auto r = static_cast<std::uint32_t>(127.5F + 100.0F * std::sin(a));
                const auto g = static_cast<std::uint32_t>(127.5F + 100.0F * std::cos(a));
                image.pixels[static_cast<std::size_t>((top + y) * image.width + left + x)] =
                    0xFF000000U | (r << 16) | (g << 8) | 0x80U;
            }
        }
    }
    return image;
}

} // namespace atlas_writer
