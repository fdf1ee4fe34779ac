// The object mover: a timed move with its fade-in, a fade-in in place, callbacks once in the update where an
// element ends, and busy while anything is queued or running.

#include "engine/scene/game_object.h"
#include "game/panel/object_mover.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each callback appends one number to the list of ended elements: the element's duration, or -1
// from the callback that adds another. The tests read from it both how often and which callback
// ran.
class ObjectMoverTest : public ::testing::Test
{
public:
    void OnDone(sMoveElement* element) { ended.push_back(element->duration); }
    // Adds to the mover from inside its own update, the case in which a list being walked must not
    // change.
    void AddAnother(sMoveElement* /*element*/)
    {
        ended.push_back(-1.0F);
        mover.AddFadeIn(sMoveTemplate{}, 1.0F);
    }
    cDelegateRef<sMoveElement*> Done()
    {
        return cDelegateRef<sMoveElement*>(MakeMemberDelegate(this, &ObjectMoverTest::OnDone));
    }

protected:
    cObjectMover mover;
    std::vector<float> ended;
};

TEST_F(ObjectMoverTest, AMoveOfPointEightSecondsRunsFromStartToEndFadingInOverTheFirstHalf)
{
    cGameObject object("copy", nullptr);
    cMatrix turned;
    // The object is turned beforehand, so that a rotation left over after placing would show up
    // against the identity matrix.
    turned.MakeRotationZ(1.0F);
    object.transform.SetLocalMatrix(turned);
    sMoveTemplate move;
    move.object = &object;
    move.done = Done();
    mover.AddMove(cVector3d(0, 0, 0), cVector3d(80, 40, 0), move, 0.8F);
    EXPECT_TRUE(mover.IsBusy()) << "a queued element counts";
    EXPECT_EQ(object.transform.localMatrix, cMatrix()) << "placed at the start: a pure translation";
    EXPECT_EQ(object.transform.localColor.a, 0.0F);

    mover.Update(0.0F); // joins the running list
    // 0.4 of 0.8 s is half the way, so (80, 40) gives (40, 20). The fade takes only the first half
    // of the time and is therefore complete here.
    mover.Update(0.4F);
    EXPECT_FLOAT_EQ(object.transform.localMatrix._41, 40.0F);
    EXPECT_FLOAT_EQ(object.transform.localMatrix._42, 20.0F);
    EXPECT_FLOAT_EQ(object.transform.localColor.a, 1.0F);
    EXPECT_TRUE(ended.empty());
    mover.Update(0.4F);
    EXPECT_FLOAT_EQ(object.transform.localMatrix._41, 80.0F);
    EXPECT_EQ(ended, (std::vector<float>{0.8F}));
    EXPECT_FALSE(mover.IsBusy());
    mover.Update(0.4F);
    EXPECT_EQ(ended.size(), 1u) << "once";
}

TEST_F(ObjectMoverTest, AFadeInOfHalfASecondReachesFullAlphaAndAnElementWithoutObjectFadesItsOwnColour)
{
    cGameObject object("find", nullptr);
    sMoveTemplate fade;
    fade.object = &object;
    mover.AddFadeIn(fade, 0.5F);
    // Added second, so it is found at index 1 below. Having no object, it can show its fade only
    // in its own colour.
    mover.AddFadeIn(sMoveTemplate{}, 0.5F);
    EXPECT_FLOAT_EQ(object.transform.localColor.a, 0.0F) << "from transparent, whatever it showed before";
    mover.Update(0.0F);
    // 0.25 of 0.5 s gives an alpha of 0.5 for both elements.
    mover.Update(0.25F);
    EXPECT_FLOAT_EQ(object.transform.localColor.a, 0.5F);
    ASSERT_EQ(mover.active.size(), 2u);
    EXPECT_FLOAT_EQ(mover.active[1].color.a, 0.5F);
    mover.Update(0.25F);
    EXPECT_FLOAT_EQ(object.transform.localColor.a, 1.0F);
    EXPECT_FALSE(mover.IsBusy());
}

TEST_F(ObjectMoverTest, AnElementAddedByACallbackWaitsForTheNextUpdateAndKeepsTheMoverBusy)
{
    sMoveTemplate move;
    // Inside the test body "this" has the type of the generated test class. The cast to the
    // fixture makes it match the class of the member function.
    move.done = cDelegateRef<sMoveElement*>(
        MakeMemberDelegate(static_cast<ObjectMoverTest*>(this), &ObjectMoverTest::AddAnother));
    mover.AddMove(cVector3d(), cVector3d(1, 0, 0), move, 0.1F);
    mover.Update(0.0F);
    // The move ends here and its callback queues a fade of 1 s, which must not receive any of this
    // update's 0.1 s.
    mover.Update(0.1F);
    EXPECT_EQ(ended, (std::vector<float>{-1.0F}));
    ASSERT_EQ(mover.active.size(), 1u) << "the new element joined at the end of that update";
    EXPECT_FLOAT_EQ(mover.active[0].elapsed, 0.0F) << "and has not run yet";
    EXPECT_TRUE(mover.IsBusy());
}

TEST_F(ObjectMoverTest, ADurationOfZeroEndsInTheFirstUpdateWithItsCallbackOnce)
{
    cGameObject object("o", nullptr);
    // Zero and a negative duration must behave alike, without a division by zero or an endless
    // move.
    for (const float duration : {0.0F, -1.0F}) {
        ended.clear();
        sMoveTemplate move;
        move.object = &object;
        move.done = Done();
        mover.AddMove(cVector3d(), cVector3d(10, 0, 0), move, duration);
        EXPECT_TRUE(ended.empty()) << "the adder's placing step calls nothing";
        // With no time to run, placing puts the object straight at the end, x = 10, and not at the
        // start.
        EXPECT_FLOAT_EQ(object.transform.localMatrix._41, 10.0F) << duration;
        // The first two updates pass no time, and the last one does. Over all three the callback
        // may come only once.
        mover.Update(0.0F);
        mover.Update(0.0F);
        mover.Update(0.1F);
        EXPECT_EQ(ended.size(), 1u) << duration;
        EXPECT_FALSE(mover.IsBusy());
    }
}

} // namespace
