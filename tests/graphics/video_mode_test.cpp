// Display-mode choice, the viewport rule and the configuration keys of the video mode.

#include "engine/foundation/config/property_value.h"
#include "engine/graphics/video_mode.h"

#include <gtest/gtest.h>

namespace {

using platform::gpu::sDisplayMode;

// Feeds plain numbers to the mode choice and the viewport rule and compares the answers exactly.
// The first three tests each walk a table whose rows hold the input beside the expected result,
// and the row's sizes are printed on failure. The last test instead follows one mode through its
// binding to a property map. Each test builds its own data, so they can run in any order.
sVideoMode Mode(int width, int height, bool windowed)
{
    sVideoMode mode;
    mode.width = width;
    mode.height = height;
    mode.windowed = windowed;
    return mode;
}

TEST(VideoModeTest, WindowThatDoesNotFitShrinksToFourThirdsOfTheDesktop)
{
    struct sCase
    {
        int width, height, desktopWidth, desktopHeight, expectedWidth, expectedHeight;
    };
    // A window as large as the desktop already counts as too wide. In the second row the width
    // rule would give 1180 x 885, higher than 720, so the height decides: 720 - 100 = 620, and
    // 826.67 is cut to 826.
    const sCase cases[] = {
        {1024, 768, 1024, 768, 924, 693},   // too wide: desktop - 100 at 4:3
        {1024, 768, 1280, 720, 826, 620},   // fits across, not down: 620 * 4 / 3
        {1024, 768, 1920, 1080, 1024, 768}, // fits
        {1024, 768, 0, 0, 1024, 768},       // a display without a size keeps the request
    };
    for (const sCase& c : cases) {
        sVideoMode chosen = ChooseDisplayMode(Mode(c.width, c.height, true), c.desktopWidth, c.desktopHeight, {});
        EXPECT_EQ(chosen.width, c.expectedWidth) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(chosen.height, c.expectedHeight) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_TRUE(chosen.windowed);
    }
}

TEST(VideoModeTest, FullScreenTakesTheListedModeOfTheWidthElseTheLargest)
{
    // 1280 is listed with two heights, so a match on width alone still leaves a choice to make.
    const std::vector<sDisplayMode> modes = {{1920, 1080}, {1280, 1024}, {1280, 720}, {1024, 768}, {800, 600}};
    struct sCase
    {
        int width, height, expectedWidth, expectedHeight;
    };
    const sCase cases[] = {
        {1024, 768, 1024, 768},  // listed
        {1100, 700, 1920, 1080}, // no mode of that width: the widest, and its tallest
        {1280, 800, 1280, 1024}, // the width is listed, the height not: the tallest at that width
        {1280, 720, 1280, 720},
    };
    for (const sCase& c : cases) {
        sVideoMode requested = Mode(c.width, c.height, false);
        // Fields other than the size must pass through the choice. 16 differs from the default
        // depth of 32, so a mode built afresh would show up.
        requested.x = 5;
        requested.bpp = 16;
        sVideoMode chosen = ChooseDisplayMode(requested, 1920, 1080, modes);
        EXPECT_EQ(chosen.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(chosen.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(chosen.x, 5);
        EXPECT_EQ(chosen.bpp, 16);
        EXPECT_FALSE(chosen.windowed);
    }
    // A display that lists no mode keeps the requested size.
    sVideoMode chosen = ChooseDisplayMode(Mode(1024, 768, false), 0, 0, {});
    EXPECT_EQ(chosen.width, 1024);
    EXPECT_EQ(chosen.height, 768);
}

TEST(VideoModeTest, WideBackBuffersGetACentredPillarbox)
{
    struct sCase
    {
        int width, height;
        bool full;
        bool pillarbox;
        int x, viewportWidth;
    };
    // The bars leave a 4:3 picture: 720 * 4 / 3 = 960, and (1280 - 960) / 2 = 160 on each side.
    // For 1200 x 800 the width 1066.67 is cut to 1066, which leaves 67. The last row is as wide as
    // the first, but its full flag turns the bars off.
    const sCase cases[] = {
        {1280, 720, false, true, 160, 960},  {1200, 800, false, true, 67, 1066}, // exactly 1.5
        {1280, 1024, false, false, 0, 1280}, {1024, 768, false, false, 0, 1024}, {1280, 720, true, false, 0, 1280},
    };
    for (const sCase& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails in every row.
        bool pillarbox = !c.pillarbox;
        platform::gpu::sViewport v = ChooseViewport(c.width, c.height, c.full, pillarbox);
        EXPECT_EQ(pillarbox, c.pillarbox) << c.width << "x" << c.height;
        EXPECT_EQ(v.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.width, c.viewportWidth) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.height, c.height);
    }
}

TEST(VideoModeTest, ConfigurationValuesWinOverTheDefaults)
{
    cPropertyMap properties;
    properties.SetText("video.width", "800");
    properties.SetText("video.window", "1");
    sVideoMode mode;
    // Values set before the binding are taken over, and fields without a key keep their defaults.
    BindVideoMode(properties, mode);
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 768);
    EXPECT_TRUE(mode.windowed);
    EXPECT_EQ(mode.bpp, 32);
    // The binding stays live in both directions: a later text reaches the field, and a direct
    // write to the field shows in the text.
    properties.SetText("video.height", "600");
    EXPECT_EQ(mode.height, 600);
    mode.x = 12;
    EXPECT_EQ(properties.GetText("video.x"), "12");
}

} // namespace
