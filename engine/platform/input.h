#pragma once
// Keyboard and mouse as the input manager reads them: a key table by scan code, the mouse read as
// the motion and the presses since the previous read, a notification whenever mouse input arrives,
// and the characters that keys type.
//
// Scan codes are the classic PC set-1 numbers, with the extended keys at 0x80 and up (Esc 0x01,
// Enter 0x1C, A 0x1E, F1 0x3B, keypad Enter 0x9C, right Ctrl 0x9D, right Alt 0xB8).

#include <cstdint>
#include <string>

namespace platform {
class AutoResetEvent;
}

namespace platform::input {

constexpr int kKeyCount = 256;
constexpr std::uint8_t kKeyDown = 0x80;
constexpr int kWheelNotch = 120;
constexpr int kMouseButtons = 4; // 0 left, 1 right, 2 middle, 3 fourth

enum eScanCode : int
{
    SC_ESCAPE = 0x01,
    SC_1 = 0x02,
    SC_BACKSPACE = 0x0E,
    SC_TAB = 0x0F,
    SC_Q = 0x10,
    SC_ENTER = 0x1C,
    SC_LCONTROL = 0x1D,
    SC_A = 0x1E,
    SC_LSHIFT = 0x2A,
    SC_Z = 0x2C,
    SC_RSHIFT = 0x36,
    SC_LALT = 0x38,
    SC_SPACE = 0x39,
    SC_CAPSLOCK = 0x3A,
    SC_F1 = 0x3B,
    SC_NUMLOCK = 0x45,
    SC_NUMPAD7 = 0x47,
    SC_NUMPADENTER = 0x9C,
    SC_RCONTROL = 0x9D,
    SC_RALT = 0xB8,
    SC_UP = 0xC8,
};

// Starts taking the window's keyboard and mouse events. Calling it again does nothing.
void Open();
void Close();

// The scan code of an SDL scancode (0 for a key without one), and the SDL scancode of a scan code.
int ScanCodeFromSdl(int sdlScancode);
int SdlFromScanCode(int scanCode);

// Copies the key table: kKeyDown while a key is down, and for a key that went down since the previous
// read, so that a press and release between two reads is seen once. False when the keyboard cannot be
// read; the table is then left as it was, and the presses wait for the next read.
bool ReadKeyboard(std::uint8_t keys[kKeyCount]);

struct sMouseState
{
    int dx = 0;
    int dy = 0;
    int dz = 0; // wheel, kWheelNotch per notch, positive away from the user
    std::uint8_t buttons[kMouseButtons] = {};
};
// The motion since the previous read, and each button as kKeyDown when it is down now or went down
// since the previous read, so that a click between two reads is not lost. False when the mouse
// cannot be read; nothing is taken then.
bool ReadMouse(sMouseState& state);
// The event is set whenever mouse input arrives; null stops the notification. Once this returns,
// the previous event is no longer touched.
void SetMouseNotification(AutoResetEvent* event);

// True while motion or a press waits for ReadMouse (tests wait on it for the mouse thread).
bool HasUnreadMouseInput();

// The last cursor position in logical (back-buffer) pixels, mapped through the window's letterbox.
void CursorPosition(int& x, int& y);
// False while the cursor is outside the window.
bool IsCursorInWindow();

// The characters the key types with the given key table as its modifiers (either Shift; Caps Lock
// and Num Lock as last reported). Keys that type no printable character, and keys held with Ctrl or
// Alt, give an empty text. The characters follow the US layout.
std::u16string KeyCharacters(int scanCode, const std::uint8_t keys[kKeyCount]);
// The characters typed by the key presses since the previous take, in the order of the presses (a
// held key's auto-repeat is not a press); a press and release between two reads is not lost. A press
// of either Enter stands in it as kEnterMark, so that a reader knows what was typed before it.
constexpr char16_t kEnterMark = u'\r';
std::u16string TakeTypedCharacters();

// Events injected by tests take the same path as the window's events.
void InjectKey(int scanCode, bool down);
void InjectMouseButton(int button, bool down);
// Moves the cursor to a window position, with the relative motion the device reports.
void InjectMouseMotion(int windowX, int windowY, int dx, int dy);
void InjectWheel(int notches);
void InjectCursorInWindow(bool inside);
// The next reads of the keyboard or the mouse fail, as with a lost device.
void FailNextReads(int count);
// Forgets every key, button, motion and lock state (tests).
void Reset();

} // namespace platform::input
