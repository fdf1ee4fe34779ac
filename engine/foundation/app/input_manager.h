#pragma once
// The keyboard and mouse state of this frame beside that of the previous frame, so that every caller
// can tell whether a key is down, went down or came up in this frame, without events. Presses are latched
// until the frame that reads them (a worker thread watches the mouse between frames), so a key tap or a
// click shorter than a frame is seen as pressed in that frame and as released in the next.
//
// Game controllers are never enabled by the game, so they are left out.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/core/thread.h"
#include "engine/platform/thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// One table pair: a key or button is pressed when it is non-zero now and was zero in the previous
// frame, and released in the opposite case.
struct sInputState
{
    std::uint8_t current[256] = {};
    std::uint8_t previous[256] = {};
    bool changed = false;
    int lastIndex = 255; // the largest index the change test looks at

    bool IsDown(int index) const { return current[index] != 0; }
    bool WasPressed(int index) const { return current[index] != 0 && previous[index] == 0; }
    bool WasReleased(int index) const { return current[index] == 0 && previous[index] != 0; }
};

enum eInputDevice
{
    INPUT_KEYBOARD = 0, // by scan code, 0x80 while down
    INPUT_ALIASES = 1,  // eKeyAlias, 1 while down
    INPUT_MOUSE = 2,    // eMouseButton, 1 while down
    INPUT_DEVICE_COUNT = 3,
};

enum eKeyAlias
{
    KEY_ALIAS_ENTER = 0, // either Enter
    KEY_ALIAS_ALT = 1,
    KEY_ALIAS_CTRL = 2,
    KEY_ALIAS_SHIFT = 3,
    KEY_ALIAS_ANY = 255,
};

enum eMouseButton
{
    MOUSE_LEFT = 0,
    MOUSE_RIGHT = 1,
    MOUSE_MIDDLE = 2,
    MOUSE_FOURTH = 3,
};

struct sInputVector
{
    float x = 0;
    float y = 0;
    float z = 0;
};

class cMouseThread : public cThread
{
public:
    explicit cMouseThread(std::atomic<bool>& newInput);
    ~cMouseThread() override;
    bool Run() override;
    void OnStop() override;

private:
    friend class cInputManager;
    // Takes the mouse's motion and presses into the latched state; the caller holds the lock.
    void ReadMouse();

    platform::AutoResetEvent m_notification;
    std::atomic<bool>& m_newInput;
    std::uint8_t m_latched[4] = {};
    cCriticalSection m_lock;
    float m_accumulated[3] = {};
    bool m_cursorOutside = false;
    std::atomic<bool> m_paused{false};
};

class cInputManager : public Singletone<cInputManager>
{
public:
    cInputManager();
    ~cInputManager() override;

    // Opens the keyboard and the mouse and starts the mouse thread. Game controllers are not offered.
    bool Init(bool useGameControllers);
    // Reads every device once; called once per frame before the scene's input pass. Always true.
    bool Update(float step);
    // The characters of every key down in this frame, in scan-code order; true when there are any.
    bool GetTypedText(std::u16string& text) const;
    // The characters typed by the key presses since the previous frame, in press order; unlike the keys
    // down, it keeps a tap shorter than a frame and the order of fast typing.
    const std::u16string& PressedText() const { return m_pressedText; }
    // The part of PressedText typed before the first Enter press of this frame; all of it without one.
    std::u16string TextBeforeEnter() const { return m_pressedText.substr(0, m_beforeEnter); }
    // Counts the updates, so that a reader can tell whether it has already taken this frame's input.
    std::uint64_t FrameNumber() const { return m_frame; }
    // The application's activation listener: the mouse thread reads nothing while inactive.
    void OnActivate(bool active);

    const sInputState& State(int device) const { return m_states[device]; }
    const sInputState& Keyboard() const { return m_states[INPUT_KEYBOARD]; }
    const sInputState& Aliases() const { return m_states[INPUT_ALIASES]; }
    const sInputState& Mouse() const { return m_states[INPUT_MOUSE]; }
    // For the mouse: x, y the motion of this frame, z the wheel (120 per notch).
    const sInputVector& Delta(int device) const { return m_delta[device]; }
    // For the mouse: the cursor in logical pixels; z stays 0.
    const sInputVector& Position(int device) const { return m_position[device]; }
    bool AnyChange() const { return m_anyChange; }

private:
    void UpdateKeyboard();
    void UpdateMouse();

    // Set by the mouse thread when it has read input; a flag, so that a frame with none costs no system call.
    std::atomic<bool> m_newMouseInput{false};
    // Declared after the flag it sets, so it is stopped and deleted first.
    std::unique_ptr<cMouseThread> m_mouseThread;
    bool m_listening = false;
    sInputState m_states[INPUT_DEVICE_COUNT];
    sInputVector m_delta[INPUT_DEVICE_COUNT];
    sInputVector m_position[INPUT_DEVICE_COUNT];
    bool m_anyChange = false;
    std::u16string m_pressedText;
    std::size_t m_beforeEnter = 0;
    std::uint64_t m_frame = 0;
};
