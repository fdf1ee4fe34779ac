#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace in = platform::input;

namespace {

// SDL scancodes are the USB HID usage numbers.
TEST(InputKeyMap, SdlScancodesGiveSetOneCodes)
{
    const struct
    {
        int sdl;
        int scanCode;
    } cases[] = {
        {41, 0x01},  // Escape
        {40, 0x1C},  // Return
        {4, 0x1E},   // A
        {29, 0x2C},  // Z
        {39, 0x0B},  // 0
        {58, 0x3B},  // F1
        {69, 0x58},  // F12
        {88, 0x9C},  // keypad Enter
        {224, 0x1D}, // left Ctrl
        {228, 0x9D}, // right Ctrl
        {229, 0x36}, // right Shift
        {230, 0xB8}, // right Alt
        {82, 0xC8},  // Up
        {76, 0xD3},  // Delete
        {84, 0xB5},  // keypad /
        {0, 0},      // unknown
        {9999, 0},   // out of range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(in::ScanCodeFromSdl(c.sdl), c.scanCode) << "SDL scancode " << c.sdl;
    }
}

TEST(InputKeyMap, EveryMappedScanCodeComesBack)
{
    int mapped = 0;
    for (int scanCode = 1; scanCode < in::kKeyCount; ++scanCode) {
        const int sdl = in::SdlFromScanCode(scanCode);
        if (sdl != 0) {
            ++mapped;
            EXPECT_EQ(in::ScanCodeFromSdl(sdl), scanCode) << "scan code " << scanCode;
        }
    }
    // A full keyboard: 104 keys and more.
    EXPECT_GE(mapped, 104);
}

TEST(InputKeyMap, CharactersUnderModifiers)
{
    std::uint8_t keys[in::kKeyCount] = {};
    in::Reset();
    EXPECT_EQ(in::KeyCharacters(in::SC_A, keys), u"a");
    EXPECT_EQ(in::KeyCharacters(in::SC_1, keys), u"1");
    EXPECT_EQ(in::KeyCharacters(in::SC_SPACE, keys), u" ");
    EXPECT_EQ(in::KeyCharacters(in::SC_NUMPAD7, keys), u"7");
    EXPECT_EQ(in::KeyCharacters(in::SC_F1, keys), u"");
    EXPECT_EQ(in::KeyCharacters(in::SC_ENTER, keys), u"");
    EXPECT_EQ(in::KeyCharacters(in::SC_BACKSPACE, keys), u"");
    keys[in::SC_RSHIFT] = in::kKeyDown;
    EXPECT_EQ(in::KeyCharacters(in::SC_A, keys), u"A");
    EXPECT_EQ(in::KeyCharacters(in::SC_1, keys), u"!");
    keys[in::SC_RSHIFT] = 0;
    keys[in::SC_LCONTROL] = in::kKeyDown;
    EXPECT_EQ(in::KeyCharacters(in::SC_A, keys), u"");
    keys[in::SC_LCONTROL] = 0;

    // Caps Lock turns letters, and Shift turns them back.
    in::InjectKey(in::SC_CAPSLOCK, true);
    in::InjectKey(in::SC_CAPSLOCK, false);
    EXPECT_EQ(in::KeyCharacters(in::SC_A, keys), u"A");
    EXPECT_EQ(in::KeyCharacters(in::SC_1, keys), u"1");
    keys[in::SC_LSHIFT] = in::kKeyDown;
    EXPECT_EQ(in::KeyCharacters(in::SC_A, keys), u"a");
    in::Reset();
}

TEST(InputKeyMap, PressesTypeInOrderWithTheModifiersOfTheirMoment)
{
    in::Reset();
    // Shift is up again before anyone reads: the capital comes from the state at the press.
    in::InjectKey(in::SC_LSHIFT, true);
    in::InjectKey(in::SC_A, true);
    in::InjectKey(in::SC_A, false);
    in::InjectKey(in::SC_LSHIFT, false);
    in::InjectKey(in::SC_1, true);
    in::InjectKey(in::SC_1, false);
    in::InjectKey(in::SC_A, true);
    EXPECT_EQ(in::TakeTypedCharacters(), u"A1a");
    EXPECT_EQ(in::TakeTypedCharacters(), u"") << "taken once";
    for (int i = 0; i < 400; ++i) {
        in::InjectKey(in::SC_A, false);
        in::InjectKey(in::SC_A, true);
    }
    EXPECT_EQ(in::TakeTypedCharacters().size(), 256U) << "an untaken store stays bounded";
    in::Reset();
    EXPECT_EQ(in::TakeTypedCharacters(), u"");
}

} // namespace
