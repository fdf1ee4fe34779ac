/*
 * Collects keyboard and mouse events into one shared state that readers poll. Open registers Watch
 * with SDL, and Watch hands every event to HandleEvent; the Inject functions build SDL events and
 * call HandleEvent directly. Reads take what has built up: ReadKeyboard and ReadMouse clear the
 * presses and motion they return, and TakeTypedCharacters empties the typed text. The two device
 * reads fail until Open has run. One mutex guards the state and a second one the notification, and
 * neither is held while the other is taken.
 */
#include "engine/platform/input.h"

#include "engine/platform/thread.h"
#include "engine/platform/window.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace platform::input {
namespace {

// One row of the key table. Several SDL keys may share a scan code; the row listed first then
// decides the way back to SDL.
struct sKeyPair
{
    SDL_Scancode sdl;
    int scanCode;
};

// Every key of a full keyboard, with the multimedia keys that have a set-1 code.
constexpr sKeyPair kKeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
    // An ISO keyboard's key beside Enter sits where the US backslash is.
    {SDL_SCANCODE_NONUSHASH, 0x2B},
};

// Lookup arrays for both directions. Zero means "no such key" in each, which works because no row
// uses scan code 0 and SDL_SCANCODE_UNKNOWN is 0.
struct sKeyMaps
{
    // A byte is enough, since the scan codes in the table stay below kKeyCount (256).
    std::array<std::uint8_t, SDL_NUM_SCANCODES> fromSdl{};
    std::array<int, kKeyCount> toSdl{};
};

const sKeyMaps& KeyMaps()
{
    // Built on the first call. The language makes this initialisation thread-safe, so the first
    // lookups may come from different threads.
    static const sKeyMaps maps = [] {
        sKeyMaps m;
        for (const sKeyPair& pair : kKeyPairs) {
            m.fromSdl[pair.sdl] = static_cast<std::uint8_t>(pair.scanCode);
            // The first row wins. SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give
            // 0x2B, but 0x2B goes back to SDL_SCANCODE_BACKSLASH because that row comes earlier.
            if (m.toSdl[pair.scanCode] == 0) {
                m.toSdl[pair.scanCode] = pair.sdl;
            }
        }
        return m;
    }();
    return maps;
}

// US layout: the character without and with Shift. Letters follow Caps Lock as well.
struct sCharPair
{
    int scanCode;
    char16_t plain;
    char16_t shifted;
};

// Searched after the letters and the keypad digits. The keypad operators carry the same character
// twice, so Shift does not change them.
constexpr sCharPair kCharacters[] = {
    {0x02, u'1', u'!'},  {0x03, u'2', u'@'}, {0x04, u'3', u'#'},  {0x05, u'4', u'$'}, {0x06, u'5', u'%'},
    {0x07, u'6', u'^'},  {0x08, u'7', u'&'}, {0x09, u'8', u'*'},  {0x0A, u'9', u'('}, {0x0B, u'0', u')'},
    {0x0C, u'-', u'_'},  {0x0D, u'=', u'+'}, {0x1A, u'[', u'{'},  {0x1B, u']', u'}'}, {0x27, u';', u':'},
    {0x28, u'\'', u'"'}, {0x29, u'`', u'~'}, {0x2B, u'\\', u'|'}, {0x33, u',', u'<'}, {0x34, u'.', u'>'},
    {0x35, u'/', u'?'},  {0x39, u' ', u' '}, {0x56, u'\\', u'|'}, {0x37, u'*', u'*'}, {0x4A, u'-', u'-'},
    {0x4E, u'+', u'+'},  {0xB5, u'/', u'/'}, {0x8D, u'=', u'='},  {0xB3, u',', u','},
};

// The index is the scan code minus 0x10, and the zero bytes stand for the codes between the letter
// rows. A is 0x1E, so index 14: ten letters and four zeros come before it. Z is 0x2C, so index 28.
constexpr char kLetters[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm"; // from scan code 0x10

// Keypad keys that type digits while Num Lock is on.
constexpr struct
{
    int scanCode;
    char16_t digit;
} kKeypad[] = {{0x47, u'7'}, {0x48, u'8'}, {0x49, u'9'}, {0x4B, u'4'}, {0x4C, u'5'}, {0x4D, u'6'},
               {0x4F, u'1'}, {0x50, u'2'}, {0x51, u'3'}, {0x52, u'0'}, {0x53, u'.'}};

// Characters kept between two takes; a reader that stops taking them must not grow the store.
constexpr std::size_t kTypedLimit = 256;

// Everything gathered between reads. The mutex guards all the other fields, and it is not
// recursive, so no function here may call another that locks it while holding it.
struct sState
{
    std::mutex mutex;
    bool open = false;
    std::array<std::uint8_t, kKeyCount> keys{};
    // Keys that went down since the last read, so that a tap between two reads is not lost.
    std::array<std::uint8_t, kKeyCount> keysPressed{};
    // Sums since the last successful ReadMouse, not the latest event's values.
    int dx = 0;
    int dy = 0;
    int dz = 0;
    // down follows the button as it is now; pressed remembers a press until ReadMouse takes it,
    // even if the button has been released.
    std::uint8_t down[kMouseButtons] = {};
    std::uint8_t pressed[kMouseButtons] = {};
    // Kept in window units; CursorPosition converts them when asked, so a changed window size or
    // back buffer is taken into account.
    int windowX = 0;
    int windowY = 0;
    bool inside = true;
    bool capsLock = false;
    bool numLock = true;
    // Number of coming device reads that must fail, shared by keyboard and mouse.
    int failures = 0;
    // What the key presses since the last take typed, in the order of the presses.
    std::u16string typed;
};

// The state is allocated once and never destroyed, so an event or a read that comes during program
// exit still finds a live mutex.
sState& State()
{
    static auto* state = new sState();
    return *state;
}

// Separate from the state's mutex, so that signalling a reader does not hold up access to the
// input state.
std::mutex g_notifyMutex;
AutoResetEvent* g_notify = nullptr;

void NotifyMouse()
{
    // Held across Set, so SetMouseNotification cannot return while the old event is still being
    // signalled. Its owner may destroy that event afterwards.
    std::lock_guard lock(g_notifyMutex);
    if (g_notify != nullptr) {
        g_notify->Set();
    }
}

// Maps to the button order of sMouseState. SDL numbers the middle button before the right one, so
// subtracting one would swap them. Other buttons give -1.
int MouseButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

// Every keyboard and mouse event, real or injected, comes through here.
void HandleEvent(const SDL_Event& event)
{
    // Works in two steps: the state is updated under the lock, then the typed text is worked out
    // after its release, because KeyCharacters takes the same mutex.
    sState& state = State();
    bool mouse = false;
    int pressedKey = 0;
    std::array<std::uint8_t, kKeyCount> keysAtPress{};
    {
        std::lock_guard lock(state.mutex);
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scanCode = ScanCodeFromSdl(event.key.keysym.scancode);
            // A key without a scan code leaves the tables alone, but its event still refreshes the
            // lock states below.
            if (scanCode != 0) {
                state.keys[scanCode] = event.type == SDL_KEYDOWN ? kKeyDown : 0;
                if (event.type == SDL_KEYDOWN) {
                    // The release does not clear this mark; only a successful ReadKeyboard or
                    // Reset does. That is how a tap between two reads survives.
                    state.keysPressed[scanCode] = kKeyDown;
                }
                // Auto-repeat keeps the key down but types nothing more.
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    pressedKey = scanCode;
                }
            }
            // Each key event carries the lock states, so they are overwritten here, before
            // KeyCharacters uses them for this same press.
            state.capsLock = (event.key.keysym.mod & KMOD_CAPS) != 0;
            state.numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
            // A copy, so that an event handled on another thread after the unlock cannot change
            // the modifiers of this press.
            keysAtPress = state.keys;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButton(event.button.button);
            // A button outside the four is not stored, yet its event still updates the cursor
            // position and notifies the reader.
            if (button >= 0) {
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    state.down[button] = kKeyDown;
                    state.pressed[button] = kKeyDown;
                } else {
                    state.down[button] = 0;
                }
            }
            state.windowX = event.button.x;
            state.windowY = event.button.y;
            mouse = true;
            break;
        }
        case SDL_MOUSEMOTION:
            // The relative motion is added up apart from the position, so ReadMouse reports the
            // device's movement even when the cursor itself does not move.
            state.dx += event.motion.xrel;
            state.dy += event.motion.yrel;
            state.windowX = event.motion.x;
            state.windowY = event.motion.y;
            state.inside = true;
            mouse = true;
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts of a flipped wheel, so the sign is turned back. A flipped y
            // of -2 adds -1 * -2 * 120 = 240, the same as an unflipped 2.
            const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            state.dz += sign * event.wheel.y * kWheelNotch;
            mouse = true;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE) {
                state.inside = event.window.event == SDL_WINDOWEVENT_ENTER;
                mouse = true;
            }
            break;
        default:
            break;
        }
    }
    if (pressedKey != 0) {
        // Taken with the modifiers of the moment of the press, so a tap shorter than a frame still types.
        const bool enter = pressedKey == SC_ENTER || pressedKey == SC_NUMPADENTER;
        // Enter is handled before KeyCharacters, so it leaves its mark even with Ctrl or Alt held,
        // where that function would return nothing.
        const std::u16string characters =
            enter ? std::u16string(1, kEnterMark) : KeyCharacters(pressedKey, keysAtPress.data());
        std::lock_guard lock(state.mutex);
        // When the store is full the new character is dropped and the older ones stay, so the text
        // keeps its beginning.
        if (state.typed.size() + characters.size() <= kTypedLimit) {
            state.typed += characters;
        }
    }
    // Signalled after the state is updated and unlocked, so a woken reader finds the new input and
    // need not wait for this function.
    if (mouse) {
        NotifyMouse();
    }
}

int SDLCALL Watch(void* /*userdata*/, SDL_Event* event)
{
    // Handles the event at once, on the thread on which SDL calls the watch, which is why the
    // state needs its lock. SDL ignores a watch's return value.
    HandleEvent(*event);
    return 0;
}

// Injected keys carry the lock state the way SDL reports it.
Uint16 InjectedModifiers(int scanCode, bool down)
{
    // HandleEvent overwrites both lock states from the event, so an injected key must carry the
    // current ones or it would switch them off. Pressing Caps Lock flips its state here and the
    // release keeps it: from off, press and release both carry KMOD_CAPS.
    sState& state = State();
    std::lock_guard lock(state.mutex);
    bool caps = state.capsLock;
    if (scanCode == SC_CAPSLOCK && down) {
        caps = !caps;
    }
    Uint16 mod = 0;
    mod |= caps ? KMOD_CAPS : 0;
    mod |= state.numLock ? KMOD_NUM : 0;
    return mod;
}

// Uses up one requested failure. The caller must hold state.mutex. Callers test open first, so a
// read while closed does not use one up.
bool TakeFailure(sState& state)
{
    if (state.failures > 0) {
        --state.failures;
        return true;
    }
    return false;
}
} // namespace

void Open()
{
    sState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.open) {
            return;
        }
        // Set under the same lock as the test, so that two calls cannot both go on and register
        // the watch twice.
        state.open = true;
    }
    // Takes over locks that were already on before the first key event. Without SDL video the
    // present values are kept.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const SDL_Keymod mod = SDL_GetModState();
        std::lock_guard lock(state.mutex);
        state.capsLock = (mod & KMOD_CAPS) != 0;
        state.numLock = (mod & KMOD_NUM) != 0;
    }
    // The window pumps SDL's events on the main thread; the watch sees each one as it is queued.
    SDL_AddEventWatch(Watch, nullptr);
}

void Close()
{
    sState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!state.open) {
            return;
        }
        // Device reads fail from here on. What has been gathered is not cleared.
        state.open = false;
    }
    // Called without state.mutex, because a Watch call in progress on another thread may be
    // waiting for it.
    SDL_DelEventWatch(Watch, nullptr);
}

int ScanCodeFromSdl(int sdlScancode)
{
    // The bounds keep the array index valid; SDL_SCANCODE_UNKNOWN is 0 and ends here too.
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return KeyMaps().fromSdl[static_cast<std::size_t>(sdlScancode)];
}

int SdlFromScanCode(int scanCode)
{
    // A code in range but absent from the table, such as 0x54, also yields SDL_SCANCODE_UNKNOWN,
    // through the zero in toSdl.
    if (scanCode <= 0 || scanCode >= kKeyCount) {
        return SDL_SCANCODE_UNKNOWN;
    }
    return KeyMaps().toSdl[static_cast<std::size_t>(scanCode)];
}

bool ReadKeyboard(std::uint8_t keys[kKeyCount])
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    // Must come before anything is copied or cleared, so that a failed read loses no press.
    if (!state.open || TakeFailure(state)) {
        return false;
    }
    for (int i = 0; i < kKeyCount; ++i) {
        // Both bytes are 0 or kKeyDown. After a tap, keys holds 0 and keysPressed 0x80, so this
        // read gives 0x80 and the next one 0.
        keys[i] = state.keys[static_cast<std::size_t>(i)] | state.keysPressed[static_cast<std::size_t>(i)];
    }
    state.keysPressed.fill(0);
    return true;
}

std::u16string TakeTypedCharacters()
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    // Returns the text and leaves an empty one under a single lock, so no character is lost or
    // handed out twice. This works while closed, and requested failures do not affect it.
    return std::exchange(state.typed, std::u16string());
}

bool ReadMouse(sMouseState& out)
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    // As in ReadKeyboard, a failure leaves out and the gathered motion and presses untouched.
    if (!state.open || TakeFailure(state)) {
        return false;
    }
    out.dx = state.dx;
    out.dy = state.dy;
    out.dz = state.dz;
    // Cleared under the same lock as the copy; motion arriving between the two would otherwise
    // vanish.
    state.dx = state.dy = state.dz = 0;
    for (int i = 0; i < kMouseButtons; ++i) {
        // A button pressed and released since the last read shows as down once; one still held
        // shows as down in every read.
        out.buttons[i] = state.down[i] | state.pressed[i];
        state.pressed[i] = 0;
    }
    return true;
}

bool HasUnreadMouseInput()
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    bool pressed = false;
    for (std::uint8_t byte : state.pressed) {
        pressed = pressed || byte != 0;
    }
    // Tests the sums, so motions of +3 and -3 that cancel out count as nothing to read. A release
    // or a bare change of position does not count either.
    return pressed || state.dx != 0 || state.dy != 0 || state.dz != 0;
}

void SetMouseNotification(AutoResetEvent* event)
{
    // Waits for a running NotifyMouse to finish before the pointer changes. The event is not owned
    // here and must outlive its registration.
    std::lock_guard lock(g_notifyMutex);
    g_notify = event;
}

void CursorPosition(int& x, int& y)
{
    int windowX = 0;
    int windowY = 0;
    {
        // The pair is copied under the lock so that x and y belong to the same event; the
        // conversion, which queries the window, runs after the unlock.
        sState& state = State();
        std::lock_guard lock(state.mutex);
        windowX = state.windowX;
        windowY = state.windowY;
    }
    window::WindowToLogical(windowX, windowY, x, y);
}

bool IsCursorInWindow()
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    return state.inside;
}

std::u16string KeyCharacters(int scanCode, const std::uint8_t keys[kKeyCount])
{
    if (scanCode <= 0 || scanCode >= kKeyCount) {
        return {};
    }
    // Checked before any table, so Ctrl or Alt on either side silences every key, letters and
    // keypad included.
    if (keys[SC_LCONTROL] != 0 || keys[SC_RCONTROL] != 0 || keys[SC_LALT] != 0 || keys[SC_RALT] != 0) {
        return {};
    }
    // Shift comes from the caller's table, while the locks come from the shared state. The caller
    // must not hold state.mutex, which is locked below.
    const bool shift = keys[SC_LSHIFT] != 0 || keys[SC_RSHIFT] != 0;
    bool capsLock = false;
    bool numLock = true;
    {
        sState& state = State();
        std::lock_guard lock(state.mutex);
        capsLock = state.capsLock;
        numLock = state.numLock;
    }
    const int letterIndex = scanCode - 0x10;
    // The size less one leaves out the string's terminator. A zero entry, such as Enter's 0x1C at
    // index 12, falls through to the other tables.
    if (letterIndex >= 0 && letterIndex < static_cast<int>(sizeof(kLetters) - 1) && kLetters[letterIndex] != '\0') {
        const char16_t letter = static_cast<char16_t>(kLetters[letterIndex]);
        // Shift and Caps Lock cancel each other: either one alone gives a capital, both together a
        // small letter.
        return std::u16string(1, shift != capsLock ? static_cast<char16_t>(letter - u'a' + u'A') : letter);
    }
    for (const auto& pad : kKeypad) {
        if (pad.scanCode == scanCode) {
            // Shift turns the keypad back into cursor keys, which type nothing.
            return numLock && !shift ? std::u16string(1, pad.digit) : std::u16string();
        }
    }
    for (const sCharPair& pair : kCharacters) {
        if (pair.scanCode == scanCode) {
            // Caps Lock plays no part here: 0x03 types 2 with Caps Lock on and @ only with Shift.
            return std::u16string(1, shift ? pair.shifted : pair.plain);
        }
    }
    return {};
}

void InjectKey(int scanCode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A scan code outside the table becomes SDL_SCANCODE_UNKNOWN, which HandleEvent maps back to 0
    // and does not store. The event's repeat field stays 0, so each injected press counts as a new
    // one and types.
    event.key.keysym.scancode = static_cast<SDL_Scancode>(SdlFromScanCode(scanCode));
    event.key.keysym.mod = InjectedModifiers(scanCode, down);
    HandleEvent(event);
}

void InjectMouseButton(int button, bool down)
{
    // The inverse of MouseButton; the two must keep the same order.
    static constexpr Uint8 kSdlButtons[kMouseButtons] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                                         SDL_BUTTON_X1};
    if (button < 0 || button >= kMouseButtons) {
        return;
    }
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = kSdlButtons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    {
        sState& state = State();
        std::lock_guard lock(state.mutex);
        // HandleEvent stores the position of each button event, so the current one is passed
        // along; zeros would move the cursor to the window's corner.
        event.button.x = state.windowX;
        event.button.y = state.windowY;
    }
    HandleEvent(event);
}

// Position and relative motion are stored as given, with no check that they agree. As with real
// motion, the cursor then counts as inside the window.
void InjectMouseMotion(int windowX, int windowY, int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = windowX;
    event.motion.y = windowY;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    HandleEvent(event);
}

void InjectWheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // HandleEvent scales this by kWheelNotch, so 2 notches read as a dz of 240.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    HandleEvent(event);
}

void InjectCursorInWindow(bool inside)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = inside ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE;
    HandleEvent(event);
}

void FailNextReads(int count)
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    // Replaces any failures still pending instead of adding to them; zero cancels them.
    state.failures = count;
}

void Reset()
{
    sState& state = State();
    std::lock_guard lock(state.mutex);
    // The open flag and the mouse notification are kept, so input goes on arriving after a reset
    // without another Open.
    state.keys.fill(0);
    state.keysPressed.fill(0);
    state.dx = state.dy = state.dz = 0;
    std::memset(state.down, 0, sizeof(state.down));
    std::memset(state.pressed, 0, sizeof(state.pressed));
    state.windowX = state.windowY = 0;
    state.inside = true;
    // The locks return to their defaults, not to the keyboard's real state, which the next key
    // event from SDL brings back.
    state.capsLock = false;
    state.numLock = true;
    state.failures = 0;
    state.typed.clear();
}

} // namespace platform::input
