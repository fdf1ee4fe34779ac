// The sample game's logos, loading screen and message boxes: their scenes carry every path the code binds and
// every clip it plays, and a Yes/No question draws where its scene puts it, read back from a 1024 x 768 frame.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics_text.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/platform/image.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"
#include "game/profile/edit_box_window.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"
#include "game/shell/game_main.h"
#include "game/shell/game_main_menu.h"
#include "game/shell/loading_window.h"
#include "game/shell/logo_window.h"
#include "game/shell/profile_menu.h"
#include "graphics/graphics_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace graphics_test;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

std::unique_ptr<cSceneResource> FindScene(std::vector<std::unique_ptr<cResource>>& owned, const std::string& file,
                                          const std::string& name)
{
    std::vector<cResource*> resources;
    EXPECT_TRUE(
        cResourceManager::Instance().LoadDescription(std::string(QD7_SOURCE_DIR) + "/sample/data/" + file, resources));
    std::unique_ptr<cSceneResource> found;
    for (cResource* resource : resources) {
        if (resource->GetName() == name) {
            found.reset(dynamic_cast<cSceneResource*>(resource));
        } else {
            owned.emplace_back(resource);
        }
    }
    return found;
}

// The longest length of the clip of that name anywhere in the scene.
float ClipLength(const sSceneNode& node, const std::string& clip)
{
    float length = 0.0F;
    for (const sSceneClip& c : node.clips) {
        if (c.name == clip) {
            length = std::max(length, c.length);
        }
    }
    for (const sSceneNode& child : node.children) {
        length = std::max(length, ClipLength(child, clip));
    }
    return length;
}

TEST(FrontSampleScenes, CarryEveryPathAndClipTheFrontEndUses)
{
    RegisterResourceKinds();
    cObjectManager::Instance();
    std::vector<std::unique_ptr<cResource>> others;
    const struct
    {
        const char* file;
        const char* scene;
        std::vector<std::string> paths;
        std::vector<std::string> clips; // each with a positive length
        std::vector<std::string> absent;
    } cases[] = {
        {"logos.resource", "vexmoor_logo", {}, {"appear", "working", "disappear"}, {}},
        {"logos.resource", "pellwicks_logo", {}, {"appear", "working", "disappear"}, {}},
        // A working clip would end the loading screen's working phase before loading is done.
        {"logos.resource", "game_loading", {}, {"loading", "appear", "disappear"}, {"working"}},
        {"message_boxes.resource",
         "mb_ok",
         {"window_profile_small/text_title", "window_profile_small/text_window", "window_profile_small/ok"},
         {"appear", "disappear"},
         {"working"}},
        {"message_boxes.resource",
         "mb_yn",
         {"window_profile_small/text_title", "window_profile_small/text_window", "window_profile_small/yes",
          "window_profile_small/no"},
         {"appear", "disappear"},
         {"working"}},
        {"message_boxes.resource",
         "edit_box",
         {"window_profile_small_q/text_title", "window_profile_small_q/text_window", "window_profile_small_q/ok",
          "window_profile_small_q/cancel", "window_profile_small_q/edit_box"},
         {"appear", "disappear"},
         {"working"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::unique_ptr<cSceneResource> scene = FindScene(others, c.file, c.scene);
        ASSERT_NE(scene, nullptr);
        for (const std::string& path : c.paths) {
            EXPECT_NE(scene->FindNode(std::string(c.scene) + "/" + path), nullptr) << path;
        }
        for (const std::string& clip : c.clips) {
            EXPECT_GT(ClipLength(*scene->GetRoot(), clip), 0.0F) << clip;
        }
        for (const std::string& clip : c.absent) {
            EXPECT_EQ(ClipLength(*scene->GetRoot(), clip), 0.0F) << clip;
        }
    }
}

// The sample groups mounted as the game mounts them, the root camera placed as the game places it.
class FrontSampleDraw : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        scene_test::ClearScene();
        m_chdir = std::make_unique<qd7test::ScopedChdir>(std::string(QD7_SOURCE_DIR) + "/sample");
        RegisterResourceKinds();
        cResourceManager::Instance().AddGroup("data");
        cResourceManager::Instance().AddGroup("localization");
        cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>("front_texts"));
        cGraphicsText::Instance().SetFont(0, cResourcePtr<cFontResource>("main"));
        cGraphicsText::Instance().LayoutRect() = {0, 0, 1024, 768};
        ASSERT_TRUE(Graphics().Reset(WindowMode(1024, 768)));
        SetupRootCamera();
    }
    void TearDown() override
    {
        cObjectManager::Instance().Update(0.0F);
        scene_test::ClearScene();
        cGraphicsText::Instance().SetFont(0, {});
        GraphicsTest::TearDown();
    }
    // One drawn frame, read back top row first; saved beside the build for a look. The back buffer may be smaller
    // than the logical screen (a window that fits the display), so reads go through logical coordinates.
    void DrawFrame(const std::string& png)
    {
        cGraphics& graphics = Graphics();
        graphics.BeginFrame();
        cObjectManager::Instance().Render();
        EXPECT_TRUE(gpu::ReadPixels(m_image.pixels, m_image.width, m_image.height));
        graphics.EndFrame();
        ASSERT_GT(m_image.width, 0);
        ASSERT_EQ(m_image.width * 3, m_image.height * 4) << "the logical screen's shape";
        std::vector<std::uint8_t> file;
        if (platform::image::WritePng(m_image, file)) {
            qd7test::WriteFile(std::string(QD7_BINARY_DIR) + "/" + png, std::string(file.begin(), file.end()));
        }
    }
    // The pixel at a logical position, y from the top.
    std::uint32_t At(int x, int y) const
    {
        const int px = x * m_image.width / 1024;
        const int py = y * m_image.height / 768;
        return m_image.pixels[static_cast<std::size_t>(py * m_image.width + px)] & 0xFFFFFF;
    }
    // Near-white pixels (text) in a logical rectangle, sampled every other logical pixel.
    int CountBright(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                const std::uint32_t p = At(x, y);
                count += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 160 ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<qd7test::ScopedChdir> m_chdir;
    platform::image::sImage m_image;
};

TEST_F(FrontSampleDraw, AYesNoQuestionDrawsItsPanelTextsAndButtonsWhereItsSceneHasThem)
{
    cObjectManager& manager = cObjectManager::Instance();
    CreateMessageBoxes();
    manager.Update(0.0F);
    cTextManager& texts = cTextManager::Instance();
    ShowMessageBoxYesNo(texts.GetText("exit_title"), texts.GetText("quit_game"), {}, {});
    for (int i = 0; i < 5; ++i) {
        manager.Update(0.1F);
    }
    ASSERT_EQ(GetMessageBoxYesNo()->state, cWindow::kWorking);
    DrawFrame("front_sample_yes_no.png");
    // The panel spans x 272..752 and, from the top, y 264..504.
    EXPECT_EQ(At(512, 200), 0U) << "nothing above the panel";
    const std::uint32_t fill = At(300, 400);
    EXPECT_GT(fill & 0xFF, (fill >> 16) & 0xFF) << "the panel's blue fill";
    EXPECT_GT(CountBright(292, 282, 732, 318), 10) << "the title in its area";
    EXPECT_GT(CountBright(292, 340, 732, 430), 10) << "the question in its area";
    EXPECT_GT(CountBright(372, 448, 492, 480), 3) << "the yes label on its button";
    EXPECT_GT(CountBright(532, 448, 652, 480), 3) << "the no label on its button";
    EXPECT_EQ(CountBright(292, 440, 360, 480), 0) << "nothing bright beside the buttons";
}

TEST_F(FrontSampleDraw, ALogoFadesInAtTheMiddleOfTheScreen)
{
    auto* logo = new cLogoWindow("vexmoor_logo", nullptr);
    logo->Show();
    cObjectManager::Instance().Update(0.0F);
    DrawFrame("front_sample_logo_start.png");
    EXPECT_EQ(At(512, 384), 0U) << "transparent at the start of its fade";
    for (int i = 0; i < 10; ++i) {
        cObjectManager::Instance().Update(0.1F);
    }
    ASSERT_EQ(logo->state, cWindow::kWorking);
    DrawFrame("front_sample_logo.png");
    EXPECT_NE(At(512, 300), 0U) << "the picture spans x 256..768, y 256..512";
    EXPECT_EQ(At(200, 384), 0U);
    EXPECT_EQ(At(512, 600), 0U);
}

// Half loaded, and never more.
class cHalfLoader : public cLoadingWindow
{
public:
    ~cHalfLoader() override { StopLoading(); }
    void BuildStage() override { progress.store(0.5F); }
};

TEST_F(FrontSampleDraw, TheLoadingBarFillsAsFarAsTheProgress)
{
    auto* loader = new cHalfLoader();
    for (int i = 0; i < 3; ++i) {
        if (cLogoWindow* logo = loader->GetLogo(i)) {
            logo->next = nullptr;
            logo->SetState(cWindow::kIdle);
        }
    }
    loader->progress.store(0.5F);
    loader->Show();
    for (int i = 0; i < 30; ++i) {
        cObjectManager::Instance().Update(0.1F);
    }
    EXPECT_FLOAT_EQ(loader->shownTime, 0.5F * loader->duration);
    DrawFrame("front_sample_loading.png");
    // The bar runs from x 220 to 804, from the top y 590..606: filled to its middle, empty after it.
    EXPECT_GT(CountBright(224, 594, 500, 602), 50);
    EXPECT_EQ(CountBright(530, 594, 800, 602), 0);
    delete loader;
}

TEST_F(FrontSampleDraw, TheMainMenuDrawsItsButtonsWhereItsSceneHasThem)
{
    cObjectManager& manager = cObjectManager::Instance();
    auto* menu = new cGameMainMenu("page_rotate");
    manager.Update(0.0F);
    menu->Show();
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1F);
    }
    ASSERT_EQ(menu->state, cWindow::kWorking);
    DrawFrame("front_sample_main_menu.png");
    int lit = 0;
    for (int y = 0; y < 768; y += 16) {
        for (int x = 0; x < 1024; x += 16) {
            lit += At(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 64 * 48 * 9 / 10) << "the night harbour fills the screen";
    // The buttons are 160 x 36 at x 432, their bottoms at y 400, 344, 288 and 232 counted up from the bottom.
    for (const int bottom : {400, 344, 288, 232}) {
        SCOPED_TRACE(bottom);
        const int top = 768 - bottom - 36;
        const std::uint32_t fill = At(442, top + 18);
        EXPECT_GT((fill >> 16) & 0xFF, (fill & 0xFF) + 40) << "the button's brown, not the sky";
        const std::uint32_t sky = At(420, top + 18);
        EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "the blue sky beside the button";
        EXPECT_GT(CountBright(462, top + 4, 562, top + 32), 3) << "its label";
    }
    EXPECT_EQ(CountBright(300, 332, 420, 368), 0) << "nothing bright beside the buttons";

    // The options window over it: its panel at x 312..712, from the top y 184..584.
    menu->GetOptionsMenu()->hierarchy->SetParent(menu->hierarchy->FindByPath("parent/parent"), true);
    menu->GetOptionsMenu()->Show();
    menu->GetProfileMenu()->hierarchy->SetParent(menu->hierarchy->FindByPath("parent/parent"), true);
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1F);
    }
    DrawFrame("front_sample_options.png");
    menu->GetOptionsMenu()->Hide();
    menu->GetProfileMenu()->Show();
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1F);
    }
    menu->GetProfileMenu()->GetSlots()[0]->bag.SetProperty("text", "Ann");
    menu->GetProfileMenu()->GetSlots()[0]->bag.SetProperty("checked", "true");
    menu->GetProfileMenu()->GetSlots()[1]->bag.SetProperty("text", "Bo");
    manager.Update(0.0F);
    DrawFrame("front_sample_profiles.png");
}

} // namespace

namespace {

TEST_F(FrontSampleDraw, TheNamePromptCoversTheMainMenuAndItsButtonsHaveTheMenuLook)
{
    cObjectManager& manager = cObjectManager::Instance();
    auto* menu = new cGameMainMenu("page_rotate");
    CreateMessageBoxes();
    manager.Update(0.0F);
    menu->Show();
    cTextManager& texts = cTextManager::Instance();
    ShowEditBox(texts.GetText("enter_title"), texts.GetText("enter_your_name"), "", {}, {}, {});
    for (int i = 0; i < 10; ++i) {
        manager.Update(0.1F);
    }
    ASSERT_EQ(menu->state, cWindow::kWorking);
    ASSERT_EQ(GetEditBox()->state, cWindow::kWorking);
    DrawFrame("front_sample_name_prompt.png");
    // The menu's buttons (x 432..592) lie under the box's panel (x 272..752, from the top y 264..504): the start
    // button at y 332..368 beside the prompt, options at 388..424 under the field, credits at 444..480 between the
    // box's OK and Cancel.
    for (const auto& [x, y] : {std::pair{442, 350}, std::pair{500, 404}, std::pair{512, 464}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::uint32_t p = At(x, y);
        EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << "the panel's blue, not a menu button's brown";
    }
    EXPECT_GT(CountBright(292, 282, 732, 318), 10) << "the title";
    // The Cancel button (x 532..652, y 448..480) in the menu buttons' brown, its label in front.
    const std::uint32_t cancel = At(540, 464);
    EXPECT_GT((cancel >> 16) & 0xFF, (cancel & 0xFF) + 40) << "brown, not the panel";
    EXPECT_GT((cancel >> 8) & 0xFF, 40U) << "brown, not a plain red";
    EXPECT_GT(CountBright(552, 452, 632, 476), 3) << "its label";
}

} // namespace
