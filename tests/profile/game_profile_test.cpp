// The saved game: its body byte for byte, damaged bodies, the keys and the item counts.

#include "profile/profile_test_support.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7profile;
using qd7test::PutU32;

// The body's string form: a 32-bit byte count, then the characters without a terminator.
void PutString(std::vector<std::uint8_t>& out, const std::string& text)
{
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// The state that a refused body must leave. It is not all zero: the hint charge is full and the
// room button is shown.
void ExpectResetState(const cGameProfile& profile)
{
    EXPECT_EQ(profile.location, "");
    EXPECT_TRUE(profile.inventory.empty());
    EXPECT_TRUE(profile.locations.empty());
    EXPECT_TRUE(profile.diaryPages.empty());
    EXPECT_FLOAT_EQ(profile.hintCharge, 1.0f);
    EXPECT_TRUE(profile.roomButtonShown);
    EXPECT_FALSE(profile.newGame);
}

TEST(GameProfileBody, FieldsComeInTheirFixedOrderWithTheReservedListsCrossed)
{
    cGameProfile profile;
    profile.location = "a";
    profile.inventory = {{"k", 3}};
    // Each reserved list gets its own value, so a list written in the wrong place changes the
    // expected bytes.
    profile.reserved1 = {"x"};
    profile.reserved2 = {"y"};
    profile.reserved3 = {5};
    profile.reserved4 = {{"p", "q", "r"}};
    profile.diaryPages = {"d"};
    profile.helpShown["h"] = true;
    // Creates the location record as a side effect and puts a single byte into its logic stream.
    profile.locations["l"].logic.WriteU8(9);

    std::vector<std::uint8_t> expected;
    PutString(expected, "a");
    PutU32(expected, 1), PutString(expected, "k"), PutU32(expected, 3);
    // One location named l, whose fields follow up to the aims count; after that the body returns
    // to fields of the whole profile.
    PutU32(expected, 1), PutString(expected, "l");
    for (int i = 0; i < 3; ++i) {
        PutU32(expected, 0); // objects, motions, animations
    }
    PutString(expected, ""), PutU32(expected, 0), expected.push_back(0); // state, variables, panel
    // The stream is stored as its length in bytes followed by its content, so one byte gives 1 and
    // then 9.
    PutU32(expected, 1), expected.push_back(9);                          // the logic stream
    PutU32(expected, 0);                                                 // aims
    PutU32(expected, 1), PutString(expected, "h"), expected.push_back(1);
    PutU32(expected, 0), PutU32(expected, 0); // looping sounds, cursor items
    expected.push_back(1);                    // room button
    PutU32(expected, 0x3f800000);             // hint charge 1.0
    PutU32(expected, 0);                      // ispy records
    PutString(expected, ""), expected.push_back(0);
    // Here the order leaves the numbering: reserved1, reserved3, reserved2, then reserved4.
    PutU32(expected, 1), PutString(expected, "x");
    PutU32(expected, 1), PutU32(expected, 5);
    PutU32(expected, 1), PutString(expected, "y");
    PutU32(expected, 1), PutString(expected, "p"), PutString(expected, "q"), PutString(expected, "r");
    PutU32(expected, 1), PutString(expected, "d");
    EXPECT_EQ(BodyOf(profile), expected);
}

TEST(GameProfileBody, WriteReadWriteGivesTheSameBytesWithMapsInKeyOrder)
{
    cGameProfile profile;
    FillEveryField(profile);
    profile.currentDiaryPage = "page2";
    const std::vector<std::uint8_t> first = BodyOf(profile);

    cGameProfile copy;
    // Set to something other than the source's page2, so the later check can tell a field left
    // alone from one that was read.
    copy.currentDiaryPage = "kept";
    cMemoryStream stream(first);
    ASSERT_TRUE(copy.ReadBody(stream));
    EXPECT_EQ(BodyOf(copy), first);
    // Equal bytes alone would not reveal a field that the writer leaves out, so some fields are
    // also compared directly.
    EXPECT_EQ(copy.inventory, profile.inventory);
    EXPECT_EQ(copy.ispyRecords, profile.ispyRecords);
    EXPECT_EQ(copy.locations.at("park").objects, profile.locations.at("park").objects);
    EXPECT_EQ(copy.locations.at("park").variables.begin()->first, "alpha");
    EXPECT_EQ(copy.currentDiaryPage, "kept"); // not part of the body
    EXPECT_EQ(copy.hintCharge, 0.25f);

    // The fourth matrix column is not stored: it reads back as 0, 0, 0, 1.
    cGameProfile odd;
    // Index 3 ends the first row, so it belongs to the column that is not stored; 7 has to come
    // back as 0.
    odd.locations["l"].objects["o"].matrix[3] = 7.0f;
    cGameProfile oddCopy;
    cMemoryStream oddStream(BodyOf(odd));
    ASSERT_TRUE(oddCopy.ReadBody(oddStream));
    EXPECT_EQ(oddCopy.locations["l"].objects["o"].matrix[3], 0.0f);
}

TEST(GameProfileBody, AnEmptyBodyKeepsTheProfileAndADamagedOneLeavesTheResetState)
{
    cGameProfile profile;
    FillEveryField(profile);
    const std::vector<std::uint8_t> good = BodyOf(profile);

    cGameProfile kept;
    kept.location = "attic";
    cMemoryStream empty;
    // No bytes at all counts as success and changes nothing, unlike a body that stops midway. That
    // is why the cuts below start at size 1.
    EXPECT_TRUE(kept.ReadBody(empty));
    EXPECT_EQ(kept.location, "attic");

    // Every cut of a good body is refused, whichever field it ends in.
    for (std::size_t size = 1; size < good.size(); ++size) {
        cGameProfile cut;
        // Starting from a full profile shows that a refusal removes both the old values and
        // whatever was read before the cut.
        FillEveryField(cut);
        cMemoryStream stream(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
        // gtest allows one stderr capture at a time, so each round has to collect its own before
        // the next begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cut.ReadBody(stream)) << size;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
        ExpectResetState(cut);
    }

    // Counts and lengths far beyond the bytes left, in the first list and in a location's logic stream.
    std::vector<std::uint8_t> hugeInventory;
    PutString(hugeInventory, "a");
    // Claims 0x7fffffff inventory entries and then ends. The reader has to refuse without
    // reserving memory for that count.
    PutU32(hugeInventory, 0x7fffffff);
    std::vector<std::uint8_t> hugeLogic;
    // Valid up to the logic length: an empty location name, no inventory, one location l, then its
    // empty lists, state, variables and panel byte.
    PutString(hugeLogic, ""), PutU32(hugeLogic, 0), PutU32(hugeLogic, 1), PutString(hugeLogic, "l");
    for (int i = 0; i < 3; ++i) {
        PutU32(hugeLogic, 0);
    }
    PutString(hugeLogic, ""), PutU32(hugeLogic, 0), hugeLogic.push_back(0), PutU32(hugeLogic, 0xfffffff0);
    // Some bytes do follow, but far fewer than claimed. The length ends at byte 42, and 42 +
    // 0xfffffff0 would wrap to 26 in 32 bits, so a bounds check by such a sum would let it
    // through.
    hugeLogic.resize(hugeLogic.size() + 64);
    for (const auto& bytes : {hugeInventory, hugeLogic}) {
        cGameProfile damaged;
        cMemoryStream stream(bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(damaged.ReadBody(stream));
        testing::internal::GetCapturedStderr();
        ExpectResetState(damaged);
    }
}

TEST(GameProfileKeys, VariablesAndObjectFlagsAreAddressedByLocationAndPath)
{
    cGameProfile profile;
    profile.location = "hall";
    // A key without a dot belongs to the current location. The returned reference is to the stored
    // variable, so assigning through it is enough to save the value.
    profile.GetVariable("code") = "1234";
    EXPECT_EQ(profile.locations["hall"].variables["code"], "1234");
    EXPECT_EQ(profile.GetVariable("park.code"), "");
    EXPECT_EQ(profile.locations.count("park"), 1u); // made, so it is saved from now on

    bool flag = true;
    // Unlike variables, object flags are not created on access: both calls report false for an
    // unrecorded object, and the getter leaves its output as it was.
    EXPECT_FALSE(profile.SetObjectVisible("hall.door", false));
    EXPECT_FALSE(profile.GetObjectVisible("hall.door", flag));
    EXPECT_TRUE(flag);
    // Indexing the map is enough to create a record with default flags.
    profile.locations["hall"].objects["door"];
    profile.locations["hall"].objects["door.knob"];
    EXPECT_TRUE(profile.SetObjectVisible("hall.door", false));
    // Only the first dot separates the location; the rest, door.knob, is the object's path and
    // keeps its own dot.
    EXPECT_TRUE(profile.SetObjectEnabled("hall.door.knob", false));
    EXPECT_FALSE(profile.SetObjectEnabled("door", false)); // no dot: no location
    EXPECT_TRUE(profile.GetObjectVisible("hall.door", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(profile.GetObjectEnabled("hall.door.knob", flag));
    EXPECT_FALSE(flag);
    // Hiding the door must not touch its other flag.
    EXPECT_TRUE(profile.locations["hall"].objects["door"].enabled);
    EXPECT_FALSE(profile.SetObjectVisible("cellar.door", true));
    EXPECT_EQ(profile.locations.count("cellar"), 0u);

    // An empty name is ignored, so the current location stays.
    profile.SetLocation("");
    EXPECT_EQ(profile.location, "hall");
    profile.SetLocation("park");
    EXPECT_EQ(profile.location, "park");
}

TEST(GameProfileKeys, ItemCountsNeverWrapAndZeroRemovesTheEntry)
{
    const struct
    {
        // Count of x before the change. The cases cover a count that falls to 0, one that would
        // drop below it (1 - 5 removes the entry instead of wrapping), and an absent item, which
        // only a positive change adds.
        std::uint32_t start; // 0: no entry
        int delta;
        std::vector<sInventoryEntry> after;
    } cases[] = {
        {1, -1, {{"a", 1}}},          {3, -1, {{"a", 1}, {"x", 2}}}, {1, -5, {{"a", 1}}},
        {0, 2, {{"a", 1}, {"x", 2}}}, {0, -1, {{"a", 1}}},           {0, 0, {{"a", 1}}},
        {2, 3, {{"a", 1}, {"x", 5}}},
    };
    for (const auto& c : cases) {
        cGameProfile profile;
        // A second item that no change names, so removing or adding x can be seen to leave the
        // other entry and the order intact.
        profile.inventory = {{"a", 1}};
        if (c.start != 0) {
            profile.inventory.push_back({"x", c.start});
        }
        profile.ChangeItemCount("x", c.delta);
        EXPECT_EQ(profile.inventory, c.after) << c.start << " " << c.delta;
    }
}

TEST(GameProfileKeys, AnimationFlagsChangeEveryStateOfThatName)
{
    cGameProfile profile;
    EXPECT_FALSE(profile.SetAnimationPlaying("hall", "open", true, true));
    sLocationState& hall = profile.locations["hall"];
    // The maps are keyed by object, but the calls below select by the animation name stored in the
    // value. Door has open in both maps and must change in both; lid has another name and must
    // stay.
    hall.motions["door"] = {"open", 2.0f, false, true};
    hall.motions["lid"] = {"close", 1.0f, false, false};
    hall.animations["door"] = {"open", 0.5f, false, false};
    // Both positions, 2.0 and 0.5, go back to 0 along with the playing flag.
    EXPECT_TRUE(profile.SetAnimationPlaying("hall", "open", true, true));
    EXPECT_TRUE(hall.motions["door"].playing);
    EXPECT_EQ(hall.motions["door"].position, 0.0f);
    EXPECT_TRUE(hall.animations["door"].playing);
    EXPECT_EQ(hall.animations["door"].position, 0.0f);
    EXPECT_FALSE(hall.motions["lid"].playing);
    // The result tells whether the location has a record, not whether any animation matched.
    EXPECT_TRUE(profile.SetAnimationPlaying("hall", "missing", true, false));

    // The stored flag ends as the opposite of the argument: true leaves door not backward, and
    // false makes lid backward.
    EXPECT_TRUE(profile.SetAnimationBackward("hall", "open", true));
    EXPECT_FALSE(hall.motions["door"].backward);
    EXPECT_TRUE(profile.SetAnimationBackward("hall", "close", false));
    EXPECT_TRUE(hall.motions["lid"].backward);
    EXPECT_FALSE(profile.SetAnimationBackward("cellar", "open", true));
}

// Takes the place of a logic tree; ReadLogicState needs nothing from it here but LoadState on a
// stream. It succeeds only if the first word read is the expected one, so a read from any other
// position fails.
struct FakeTree
{
    bool LoadState(cStream& stream)
    {
        std::uint32_t value = 0;
        return stream.ReadU32(value) && value == 0xdeadbeef;
    }
};

TEST(GameProfileKeys, LogicStateIsReadFromTheStartOfTheRecordsStream)
{
    cGameProfile profile;
    FillEveryField(profile);
    FakeTree tree;
    // The same call is made twice on purpose: a first read that moved the stored stream would
    // leave the second without its word.
    EXPECT_TRUE(profile.ReadLogicState(tree, "park")); // the stream's position was at its end
    EXPECT_TRUE(profile.ReadLogicState(tree, "park")); // and the record's own stream is not moved
    EXPECT_FALSE(profile.ReadLogicState(tree, "hall"));
    EXPECT_FALSE(profile.ReadLogicState(tree, "nowhere"));
}
} // namespace
