// Each control's looks drawn from its atlas and read back as pixels: every state shows its own cell.

#include "engine/graphics/resource_texture.h"
#include "engine/scene/button_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "scene/draw_fixture.h"
#include "scene/scene_fixture.h"
#include "tools/atlas_writer/atlas.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

// The initializer runs before main, so the environment is registered before googletest starts the
// tests. Googletest takes ownership of the pointer and deletes it; the variable exists only to
// make the call happen.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

// A failed encoding is reported as a failure of the running test, but the bytes are still
// returned, so the caller carries on.
std::vector<std::uint8_t> AtlasPng(int columns, int rows)
{
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(platform::image::WritePng(atlas_writer::AtlasPicture(columns, rows, 8), png));
    return png;
}

class AtlasLookTest : public GraphicsTest
{
protected:
    // The graphics come up before the files and the camera are prepared, and the scene is emptied
    // first so that nothing an earlier test left behind is drawn over the control.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        RegisterTextureResource();
        scene_test::ClearScene();
        m_files.AddFile("atlas22", "png", AtlasPng(2, 2));
        m_files.AddFile("atlas42", "png", AtlasPng(4, 2));
        m_files.Add("control22", atlas_writer::AtlasControl(0, 0, kSize, kSize, 2, 2, "atlas22.png"));
        m_files.Add("control42", atlas_writer::AtlasControl(0, 0, kSize, kSize, 4, 2, "atlas42.png"));
        // The camera covers the same kSize by kSize area as the controls, which is why the middle
        // pixel lies inside whichever control is drawn.
        scene_test::UseScreenCamera(kSize, kSize);
    }
    void TearDown() override
    {
        // The scene goes first, while the graphics its objects draw with are still up.
        scene_test::ClearScene();
        GraphicsTest::TearDown();
    }
    // The colour in the middle of the screen, which the control fills.
    std::uint32_t Drawn()
    {
        cObjectManager& manager = cObjectManager::Instance();
        // A step of zero seconds updates the objects without letting any time pass, so the look is
        // the one the flags ask for.
        manager.Update(0.0F);
        cGraphics& graphics = Graphics();
        graphics.BeginFrame();
        // Clearing to black means that a control which draws nothing reads as 0 instead of the
        // colour left by the look before it.
        graphics.ClearScreen(0xFF000000);
        manager.Render();
        // The pixel is read before the frame is ended. Alpha is masked off here and in Cell, so
        // only the colours are compared.
        const std::uint32_t pixel = Pixel(kSize / 2, kSize / 2) & 0x00FFFFFF;
        graphics.EndFrame();
        return pixel;
    }
    static std::uint32_t Cell(int column, int row) { return atlas_writer::CellColor(column, row) & 0x00FFFFFF; }

    cModelFiles m_files;
};

// One row of a look table: the flags to set on the control, then the column and row of the atlas
// cell expected for them. The button's table leaves checked false.
struct sLook
{
    const char* what;
    bool enabled;
    bool hovered;
    bool pressed;
    bool checked;
    int column;
    int row;
};

TEST_F(AtlasLookTest, ButtonLooksAreTheQuadrantsOfATwoByTwoAtlas)
{
    auto* button = new cButtonObject("button", cObjectManager::Instance().camera);
    button->SetModel("control22");
    const sLook looks[] = {
        {"normal", true, false, false, false, 0, 0},
        {"hovered", true, true, false, false, 1, 0},
        {"pressed", true, true, true, false, 0, 1},
        {"disabled", false, false, false, false, 1, 1},
    };
    for (const sLook& look : looks) {
        SCOPED_TRACE(look.what);
        button->bag.enabled = look.enabled;
        button->hovered = look.hovered;
        button->pressed = look.pressed;
        // The flags are written directly and not by the input walk, so the look has to be worked
        // out again by hand before drawing.
        button->UpdateLook();
        EXPECT_EQ(Drawn(), Cell(look.column, look.row));
    }
}

TEST_F(AtlasLookTest, CheckBoxLooksAreTheCellsOfAFourByTwoAtlas)
{
    auto* box = new cCheckboxObject("box", cObjectManager::Instance().camera);
    box->SetModel("control42");
    // Counted along the rows as column + 4 * row, the cells run normal 0, hovered 1, pressed 2,
    // checked 3, checked hovered 4, checked pressed 5, disabled 6 and checked disabled 7. The two
    // disabled looks sit together at the end, so plain disabled is at (2, 1) and not beside the
    // other unchecked looks.
    const sLook looks[] = {
        {"normal", true, false, false, false, 0, 0},       {"hovered", true, true, false, false, 1, 0},
        {"pressed", true, true, true, false, 2, 0},        {"disabled", false, false, false, false, 2, 1},
        {"checked", true, false, false, true, 3, 0},       {"checked hovered", true, true, false, true, 0, 1},
        {"checked pressed", true, true, true, true, 1, 1}, {"checked disabled", false, false, false, true, 3, 1},
    };
    for (const sLook& look : looks) {
        SCOPED_TRACE(look.what);
        box->bag.enabled = look.enabled;
        box->hovered = look.hovered;
        box->pressed = look.pressed;
        box->checked = look.checked;
        box->UpdateLook();
        EXPECT_EQ(Drawn(), Cell(look.column, look.row));
    }
}

} // namespace
