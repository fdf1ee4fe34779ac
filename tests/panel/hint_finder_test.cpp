// The hint finder: what the first candidate shows and whether the hint is spent, the sort by kind, the needed
// item's glow in the strip, an open search's target before an open sub-location, and an open sub-location
// answering for its parent.

#include "hint_fixture.h"
#include "ispy_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::Candidate;
using panel_test::HintTest;

// Checks which hint the player gets from a list of candidates and what it costs. A test stores
// candidates in the fake logic under a location, may link that location to an open sub-location,
// then asks the quay's finder or presses the hint button. The result is read from the hint
// control's mode, from the visibility and world position of its effect objects, and from the
// charge in the profile. Effects stay up until their clip ends or they are hidden, hence the reset
// between cases.
class HintFinderTest : public HintTest
{
protected:
    // The hint objects hidden and the control back at rest, as between two hints.
    void Reset()
    {
        // The frame of zero length lets the panel update without moving its clips forward. A
        // failed assertion leaves this helper but not the calling test, which goes on.
        panel->hint.HideHint();
        Frame(0.0F);
        ASSERT_EQ(panel->hint.Mode(), cHintControl::kNothing);
    }
    int ShownExits() const
    {
        int shown = 0;
        for (const char* exit : {"hint_exit1", "hint_exit2", "hint_exit3"}) {
            shown += Child(exit)->bag.visible ? 1 : 0;
        }
        return shown;
    }
    cHintFinder& Finder() { return *logic.HintFinder(quay); }
};

TEST_F(HintFinderTest, TheFirstCandidateDecidesWhatIsShownAndWhetherTheHintIsSpent)
{
    // The candidate holds a pointer to this byte. Its copies in the case table and in the logic's
    // map share that pointer, so a clearing through any of them is seen here.
    std::uint8_t offered = 1;
    sHintCandidate flagged = Candidate(HINT_TAKE, 320.0F, 410.0F);
    flagged.flag = &offered;
    std::vector<sHintCandidate> exits;
    exits.reserve(5);
    for (int i = 0; i < 4; ++i) {
        exits.push_back(Candidate(HINT_EXIT, 200.0F + 100.0F * static_cast<float>(i), 500.0F));
    }
    exits.push_back(Candidate(HINT_STATE, 900.0F, 700.0F));
    // The state candidate stands where a third exit would, at x 400, so the run must end at the
    // first candidate of another kind.
    const std::vector<sHintCandidate> twoExits = {Candidate(HINT_EXIT, 200.0F, 500.0F),
                                                  Candidate(HINT_EXIT, 300.0F, 500.0F),
                                                  Candidate(HINT_STATE, 400.0F, 500.0F)};
    struct sCase
    {
        const char* what;
        std::vector<sHintCandidate> candidates;
        bool spent;
        int mode;
        int exits;
    };
    // Showing something and spending the hint are separate: a sub-location step lights the same
    // effect as an ordinary target yet returns false, and exits are shown without being charged.
    const sCase cases[] = {
        {"a search", {Candidate(HINT_SEARCH, 320.0F, 410.0F)}, true, cHintControl::kSearchTarget, 0},
        {"an ordinary target", {flagged}, true, cHintControl::kTarget, 0},
        {"a sub-location step", {Candidate(HINT_SUB_POINT, 320.0F, 410.0F)}, false, cHintControl::kTarget, 0},
        {"no useful action", {Candidate(HINT_FAKE, 320.0F, 410.0F)}, false, cHintControl::kNothing, 0},
        {"no candidate", {}, false, cHintControl::kNothing, 0},
        {"four exits", exits, false, cHintControl::kExits, 3},
        {"the leading run of two exits", twoExits, false, cHintControl::kExits, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        logic.candidates[quay] = c.candidates;
        EXPECT_EQ(Finder().ShowHint(), c.spent);
        EXPECT_EQ(panel->hint.Mode(), c.mode);
        const bool target = c.mode == cHintControl::kSearchTarget || c.mode == cHintControl::kTarget;
        EXPECT_EQ(Child("hint_fx")->bag.visible, target);
        EXPECT_EQ(Child("hint_fx_2")->bag.visible, target);
        if (target) {
            const cVector3d at = At(Child("hint_fx"));
            EXPECT_FLOAT_EQ(at.x, 320.0F);
            EXPECT_FLOAT_EQ(at.y, 410.0F);
            EXPECT_FLOAT_EQ(at.z, -1600.0F);
            EXPECT_FLOAT_EQ(At(Child("hint_fx_2")).x, -1000.0F) << "no item needed: off the screen";
        }
        EXPECT_EQ(ShownExits(), c.exits);
        for (int i = 0; i < c.exits; ++i) {
            const cVector3d at = At(Child("hint_exit" + std::to_string(i + 1)));
            EXPECT_FLOAT_EQ(at.x, 200.0F + 100.0F * static_cast<float>(i));
            EXPECT_FLOAT_EQ(at.y, 500.0F);
        }
    }
    EXPECT_EQ(offered, 0) << "the shown candidate's byte is cleared";

    // The effects end with their clips; then they hide and the control rests.
    Reset();
    logic.candidates[quay] = {Candidate(HINT_TAKE, 320.0F, 410.0F)};
    Finder().ShowHint();
    // The two runs stop 0.1 s before and 0.1 s after the end of the clip.
    Run(panel_test::kHintClipSeconds - 0.1F);
    EXPECT_TRUE(Child("hint_fx")->bag.visible);
    Run(0.2F);
    EXPECT_FALSE(Child("hint_fx")->bag.visible);
    EXPECT_EQ(panel->hint.Mode(), cHintControl::kNothing);
}

TEST_F(HintFinderTest, TheSortByKindKeepsTheCollectedOrderWithinAKindAndTheNeededItemGlowsInTheStrip)
{
    panel->inventory.AddItem(cMatrix(), "rope", 1, false);
    Run(1.0F);
    // Enough candidates that an unstable sort would mix them up; each kind's x count up in the collected order.
    std::vector<sHintCandidate>& offered = logic.candidates[quay];
    // The exit is collected first and has to end last; the rope is collected before the other
    // takes and has to stay ahead of them.
    offered = {Candidate(HINT_EXIT, 1.0F, 1.0F), Candidate(HINT_TAKE, 300.0F, 300.0F, "rope")};
    offered.reserve(26);
    for (int i = 0; i < 24; ++i) {
        offered.push_back(Candidate(i % 3 == 0 ? HINT_TAKE : HINT_USE_ITEM, 400.0F + static_cast<float>(i), 1.0F));
    }
    std::vector<sHintCandidate> sorted;
    cHintFinder::CollectCandidates(sorted, Finder(), "");
    ASSERT_EQ(sorted.size(), offered.size());
    EXPECT_EQ(sorted.front().x, 300.0F);
    EXPECT_EQ(sorted.back().kind, HINT_EXIT);
    // Neighbours are compared up to index 24, as the exit at 25 was checked above. Among the takes
    // x runs 300, 400, 403 and on to 421, among the item uses 401, 402, 404 and on to 423.
    for (std::size_t i = 1; i + 1 < sorted.size(); ++i) {
        const bool sameKind = sorted[i].kind == sorted[i - 1].kind;
        EXPECT_TRUE(sorted[i].kind > sorted[i - 1].kind || (sameKind && sorted[i].x > sorted[i - 1].x)) << i;
    }

    // The logic still hands over the unsorted list with the exit in front. Exits do not spend the
    // hint, so a true result means the finder sorted before it chose.
    EXPECT_TRUE(Finder().ShowHint());
    const cVector3d rope = At(panel->inventory.FindStripItem("rope"));
    const cVector3d glow = At(Child("hint_fx_2"));
    EXPECT_FLOAT_EQ(glow.x, rope.x);
    EXPECT_FLOAT_EQ(glow.y, rope.y);
    EXPECT_FLOAT_EQ(glow.z, -1600.0F);
}

TEST_F(HintFinderTest, AnOpenSubLocationAnswersForItsParentEvenWithSearchesSaved)
{
    // These locations have no parent object; the logic's map of open ones alone makes one the
    // sub-location of another. The x values 100, 500 and 700 tell which location answered.
    cGameObject* crate = logic.AddLocation("crate");
    cGameObject* box = logic.AddLocation("box");
    logic.candidates[quay] = {Candidate(HINT_TAKE, 100.0F, 300.0F)};
    logic.candidates[crate] = {Candidate(HINT_TAKE, 500.0F, 500.0F)};
    logic.candidates[box] = {Candidate(HINT_SUB_TAKE, 700.0F, 600.0F)};
    // The hidden-object panel is asked first while searches are saved; it has no hint of its own here.
    Profile().ispyRecords.emplace_back();
    logic.open[quay] = crate;
    EXPECT_TRUE(Finder().ShowHint());
    EXPECT_FLOAT_EQ(At(Child("hint_fx")).x, 500.0F);

    // The links now lead from the quay over the crate to the box. The result turns false because
    // the box offers a sub-location step, which is not charged.
    logic.open[crate] = box;
    EXPECT_FALSE(Finder().ShowHint()) << "the innermost one answers";
    EXPECT_FLOAT_EQ(At(Child("hint_fx")).x, 700.0F);

    logic.open.clear();
    EXPECT_TRUE(Finder().ShowHint());
    EXPECT_FLOAT_EQ(At(Child("hint_fx")).x, 100.0F);
}

TEST_F(HintFinderTest, AnOpenSearchsTargetAnswersBeforeAnOpenSubLocationWhichOtherwiseAnswersForItsParent)
{
    // A text search over two finds, the first of them hidden.
    content.AddScenes(front_test::Scene("loc01", ispy_test::Find("shell", 600.0F, 300.0F, 0.0F, R"(visible="false")") +
                                                     ispy_test::Find("coin", 250.0F, 450.0F)));
    auto* searched = new cGameObject("loc01", manager.camera);
    searched->BuildFromDescription(cResourcePtr<cSceneResource>("loc01")->GetRoot());
    Frame(0.0F);
    cIspyPanel& ispy = panel->ispy;
    ispy.BindLocation(searched);
    ispy.EnableControl("text", "list_a");
    // The shell goes in first, so a search that ignored visibility would point at x 600 instead of
    // the coin's 250.
    for (const char* name : {"shell", "coin"}) {
        ASSERT_TRUE(ispy.CurrentControl()->AddObject(searched->hierarchy->FindByPath(name)));
    }
    ispy.BindLocation(searched);
    Frame(0.0F);

    cGameObject* crate = logic.AddLocation("crate");
    logic.candidates[quay] = {Candidate(HINT_TAKE, 100.0F, 300.0F)};
    logic.candidates[crate] = {Candidate(HINT_SUB_TAKE, 700.0F, 600.0F)};
    logic.open[quay] = crate;
    panel->hint.OnHintButton(nullptr);
    const cVector3d at = At(Child("hint_fx"));
    EXPECT_FLOAT_EQ(at.x, 250.0F) << "the first remaining find that shows, not the sub-location's step";
    EXPECT_FLOAT_EQ(at.y, 450.0F);
    EXPECT_EQ(panel->hint.Mode(), cHintControl::kTarget);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 0.0F) << "a search's target spends the hint";

    // Asked before any sub-location, the search answers even where the innermost one has no finder to ask.
    cGameObject stray("stray", nullptr);
    logic.open[crate] = &stray;
    Reset();
    // The first press left the charge at 0; without refilling it the check below would pass even
    // if nothing was spent.
    Profile().hintCharge = 1.0F;
    panel->hint.OnHintButton(nullptr);
    EXPECT_TRUE(Child("hint_fx")->bag.visible);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 0.0F);
    logic.open.erase(crate);

    // Closed by its back button and bound again, the search keeps its record but has nothing left to show.
    ispy.OnBack(nullptr);
    ispy.BindLocation(searched);
    // The saved record keeps the search panel first in line, so the press below shows that a
    // search without a target passes the request on.
    ASSERT_EQ(Profile().ispyRecords.size(), 1U);
    Reset();
    Profile().hintCharge = 1.0F;
    panel->hint.OnHintButton(nullptr);
    EXPECT_FLOAT_EQ(At(Child("hint_fx")).x, 700.0F) << "the open sub-location answers, not its parent";
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F) << "its sub-location step leaves the charge";
}

} // namespace
