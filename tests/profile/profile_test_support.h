/*
 * Points the engine at a temporary folder for the length of a test and builds the data the profile
 * tests compare or damage. Tests derive from ProfileFolderTest, whose constructor changes the
 * shared configuration before the test body makes a manager. ListBytes composes a player list
 * without using the manager, so it can check what the manager wrote or, passed through WriteBytes,
 * serve as its input. FillEveryField and BodyOf do the same service for a saved game's body.
 */
#pragma once
// A fresh engine folder for the players' files, and a filled saved game.

#include "engine/foundation/config/config.h"
#include "game/profile/game_profile.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace qd7profile {

class ProfileFolderTest : public testing::Test
{
protected:
    ProfileFolderTest()
    {
        // The old value must be read before the next line replaces it; the configuration is shared
        // by the whole process.
        m_previous = cConfig::Instance().GetValue("engine_directory");
        cConfig::Instance().SetValue("engine_directory", m_dir.Str());
    }
    // Runs before m_dir is destroyed, so the setting never names a folder that is gone.
    ~ProfileFolderTest() override { cConfig::Instance().SetValue("engine_directory", m_previous); }

    std::filesystem::path File(const std::string& name) const { return m_dir.Path() / name; }

    qd7test::TempDir m_dir;

private:
    std::string m_previous;
};

// A fresh profile manager with the one player "A" selected.
inline void UseFreshPlayer()
{
    // The shared manager outlives a test, so it is deleted first; otherwise players and selection
    // from earlier would carry over.
    delete cProfileManager::Existing();
    cProfileManager::Instance().Init(CreateGameProfile, nullptr, 16);
    cProfileManager::Instance().CreateProfile(u"A");
    cProfileManager::Instance().SelectProfile(u"A");
}

// Every field holds something, the maps filled against their order.
inline void FillEveryField(cGameProfile& profile)
{
    profile.location = "hall";
    profile.inventory = {{"key", 2}, {"apple", 1}};
    sLocationState& park = profile.locations["park"];
    park.objects["tree"].visible = false;
    park.objects["bench.leg"].matrix[12] = 3.5f;
    // The values are name, position, playing and reversed.
    park.motions["bird"] = {"fly", 1.25f, true, true};
    park.animations["tree"] = {"sway", 0.5f, false, false};
    park.logicState = "evening";
    // "zeta" goes in before "alpha" so that output in insertion order would differ from output in
    // key order.
    park.variables["zeta"] = "1";
    park.variables["alpha"] = "two";
    park.panelShown = true;
    park.logic.WriteU32(0xdeadbeef);
    profile.locations["hall"].variables["code"] = "42";
    profile.aims = {{1, "find_key", u"Find the key \u00eb"}, {2, "open", u""}};
    profile.helpShown["zoom"] = true;
    profile.helpShown["arrow"] = false;
    profile.loopingSounds = {"rain"};
    profile.reserved1 = {"r1"};
    profile.reserved2 = {"r2a", "r2b"};
    profile.reserved3 = {7, 8, 9};
    profile.reserved4 = {{"a", "b", "c"}};
    profile.diaryPages = {"page1", "page2"};
    profile.cursorItems = {"lamp"};
    profile.roomButtonShown = false;
    // Lies within the 0 to 1 that reading holds the charge to, and is exact in binary, so it comes
    // back unchanged.
    profile.hintCharge = 0.25f;
    profile.ispyRecords = {{{"cup", "hat"}, {true, false}, "ispy1", "pic", false, true}};
    profile.music = "track02";
    profile.newGame = true;
}

inline void PutName(std::vector<std::uint8_t>& out, const std::u16string& name)
{
    // The length counts UTF-16 units, not bytes: "Ann" is stored as 3 and then three 2-byte units,
    // 10 bytes in all.
    qd7test::PutU32(out, static_cast<std::uint32_t>(name.size()));
    for (char16_t unit : name) {
        qd7test::PutU16(out, unit);
    }
}

// A "profiles.data" of that version, names and selected name.
inline std::vector<std::uint8_t> ListBytes(std::uint32_t version, const std::vector<std::u16string>& names,
                                           const std::u16string& current)
{
    std::vector<std::uint8_t> out;
    qd7test::PutU32(out, kProfileListMagic);
    qd7test::PutU32(out, version);
    qd7test::PutU32(out, static_cast<std::uint32_t>(names.size()));
    // Names are written in the order given, without sorting, so a caller comparing with the
    // manager's file must pass them sorted.
    for (const auto& name : names) {
        PutName(out, name);
    }
    // With no player selected this still writes a length of zero, four bytes.
    PutName(out, current);
    return out;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Building the string from iterators keeps zero bytes, which a C string would stop at.
    qd7test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::vector<std::uint8_t> BodyOf(cGameProfile& profile)
{
    cMemoryStream body;
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(profile.WriteBody(body));
    return body.Detach();
}

} // namespace qd7profile
