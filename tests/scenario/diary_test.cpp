// The diary as the loading screen: the pages the player has unlocked, prev and next, the play button that comes up
// once the location is built, and every move after the scenario switched it on going through it.

#include "engine/foundation/core/critical_section.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_motion.h"
#include "game/panel/diary.h"
#include "game/scenario/location_loader.h"
#include "game/scenario/location_starter.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

namespace {

// The play button fades in over 0.2 s with "complete_loading"; the other two clips hold it transparent.
std::vector<std::uint8_t> FadeInMotion()
{
    sMotionData data;
    data.times = {0.0F, 1.0F};
    data.colors = {{1.0F, 1.0F, 1.0F, 0.0F}, {1.0F, 1.0F, 1.0F, 1.0F}};
    cMemoryStream stream;
    EXPECT_TRUE(WriteMotionData(stream, data));
    return scene_test::StreamBytes(stream);
}

const char* const kScenes = R"(
<resource name="diary" type="scene_resource">
  <object name="page1"/><object name="page2"/><object name="page3"/><object name="page4"/><object name="page5"/>
  <object name="prev"/><object name="next"/>
  <object name="play" motion="diary_fade_in">
    <add_motion name="no_loading" first="0" last="0" length="0.05"/>
    <add_motion name="start_loading" first="0" last="0" length="0.05"/>
    <add_motion name="complete_loading" first="0" last="1" length="0.2"/>
  </object>
</resource>
<resource name="garden" type="scene_resource"><object name="gate"/></resource>
<resource name="yard" type="scene_resource"><object name="well"/></resource>
)";

class DiaryTest : public location_test::LocationTest
{
protected:
    DiaryTest()
    {
        AddScenes(kScenes);
        diary = new cDiary(nullptr);
        Frame();
    }
    ~DiaryTest() override
    {
        // A location still being built must not outlive the scene it reaches.
        qd7test::WaitUntil([this] {
            Frame(0.05F);
            return !IsLocationLoading();
        });
        delete cLocationLoader::Get();
        // The diary goes before the motion it plays.
        scene_test::ClearScene();
    }
    std::vector<std::string> VisibleNames() const
    {
        std::vector<std::string> names;
        for (cGameObject* page : diary->VisiblePages()) {
            names.push_back(page->name + (page->bag.visible ? "*" : ""));
        }
        return names;
    }
    bool PlayUp() const { return diary->Button("play")->transform.worldColor.a > 0.0001F; }
    // Frames until the condition holds; the starter's thread works in real time, so the condition is read under
    // the object manager's lock, which the starter holds while it parks a location.
    bool PlayUntil(const std::function<bool()>& condition)
    {
        return qd7test::WaitUntil([&] {
            Frame(0.05F);
            cLockGuard guard(cObjectManager::Instance().GetLock());
            return condition();
        });
    }

    cDiary* diary = nullptr;

private:
    scene_test::cTempResource m_fade{"motion", "diary_fade_in", FadeInMotion()};
};

TEST_F(DiaryTest, UnlockedPagesTwoAndFiveWithFiveCurrentShowTheSecondAndPrevTurnsBack)
{
    ASSERT_EQ(diary->Pages().size(), 5u);
    Profile().diaryPages = {"page5", "page2"};
    Profile().currentDiaryPage = "page5";
    diary->Show();
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"page2", "page5*"})) << "in page order";
    EXPECT_FALSE(diary->Button("next")->bag.enabled);
    EXPECT_TRUE(diary->Button("prev")->bag.enabled);
    diary->Button("prev")->FireEvent("on_click");
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"page2*", "page5"}));
    EXPECT_FALSE(diary->Button("prev")->bag.enabled);
    EXPECT_TRUE(diary->Button("next")->bag.enabled);
    diary->Hide();

    // The list is read at every show: a page unlocked meanwhile is there the next time; a current page that is
    // not unlocked shows none.
    Profile().diaryPages.emplace_back("page3");
    Profile().currentDiaryPage = "page4";
    diary->Show();
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"page2", "page3", "page5"}));
    EXPECT_EQ(diary->PageIndex(), -1);
    EXPECT_TRUE(diary->Button("next")->bag.enabled);
    EXPECT_FALSE(diary->Button("prev")->bag.enabled);
}

TEST_F(DiaryTest, PlayIsIgnoredWhileTransparentAndPressedBeforeTheParkTheLocationIsShownAllTheSame)
{
    cLocationLoader::Create();
    Frame();
    // The starter holds the built location until the loading window says its hide has finished.
    cLocationLoader::Get()->hideStarted = false;
    StartLocation("garden", true);
    EXPECT_TRUE(diary->IsWaiting());
    Frame(0.1F);
    diary->Button("play")->FireEvent("on_click");
    EXPECT_TRUE(diary->IsWaiting()) << "a play button still fully transparent does nothing";

    ASSERT_TRUE(PlayUntil([this] { return PlayUp(); }));
    EXPECT_EQ(diary->GetParked(), nullptr) << "built, not yet parked";
    diary->Button("play")->FireEvent("on_click");
    EXPECT_FALSE(diary->IsWaiting());
    cLocationLoader::Get()->hideStarted = true;
    ASSERT_TRUE(PlayUntil([] { return !IsLocationLoading(); }));
    Frame();
    cLocationForm* garden = GetCurrentLocation();
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(garden->name, "garden");
    EXPECT_EQ(garden->Parent(), manager.camera);
    EXPECT_TRUE(garden->bag.visible);
}

TEST_F(DiaryTest, OnceSwitchedOnEveryLaterMoveGoesThroughTheDiaryAndPlay)
{
    StartLocation("garden", false);
    ASSERT_TRUE(PlayUntil([] { return !IsLocationLoading() && GetCurrentLocation() != nullptr; }));
    LocationGlobals().diaryNext = true;
    for (const char* next : {"yard", "garden"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(PlayUntil([] { return GetCurrentLocation()->state == cWindow::kWorking; }));
        SetPendingLocation(next);
        ASSERT_TRUE(PlayUntil([this] { return diary->GetParked() != nullptr && PlayUp(); }));
        cWindow* parked = diary->GetParked();
        EXPECT_EQ(parked->name, next);
        EXPECT_FALSE(parked->bag.visible) << "it waits for play";
        diary->Button("play")->FireEvent("on_click");
        ASSERT_TRUE(PlayUntil([&] { return parked->Parent() != nullptr && parked->bag.visible; }));
        EXPECT_EQ(GetCurrentLocation(), parked);
    }
}

} // namespace
