/*
 * Keeps a current and a previous table for the keyboard, the key aliases and the mouse, and
 * refreshes them when Update is called. Between updates a worker thread waits for mouse
 * notifications and gathers motion and presses into totals and latches, which UpdateMouse drains
 * under the same lock. Keyboard reads and typed characters are taken on the caller's side, without
 * that thread. Init has to run first, since it opens the devices, starts the thread and registers
 * the activation listener that pauses it.
 */
#include "engine/foundation/app/input_manager.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/core/delegate.h"
#include "engine/platform/input.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// This counts the repeats after the first try, so ReadWithRetries makes up to six calls.
constexpr int kReadRetries = 5;

// A failed read is retried (the device is taken back each time) up to five times.
template <class Read>
bool ReadWithRetries(Read read)
{
    for (int attempt = 0; attempt <= kReadRetries; ++attempt) {
        if (read()) {
            return true;
        }
    }
    return false;
}

// The range includes `last`: with 3, the four bytes 0 to 3 are compared and the rest of the 256 is
// ignored.
bool TablesDiffer(const sInputState& state, int last)
{
    return std::memcmp(state.current, state.previous, static_cast<std::size_t>(last) + 1) != 0;
}

// Adding and removing both build the delegate here, because RemoveListener finds its entry by
// comparing delegates for equality.
cDelegateRef<bool> ActivationListener(cInputManager* manager)
{
    return cDelegateRef<bool>(MakeMemberDelegate(manager, &cInputManager::OnActivate));
}
} // namespace

cMouseThread::cMouseThread(std::atomic<bool>& newInput) : m_newInput(newInput)
{
    platform::input::SetMouseNotification(&m_notification);
}

cMouseThread::~cMouseThread()
{
    // The thread has to end while the event, the lock and the totals that Run uses still exist,
    // and before the notification pointer is withdrawn.
    Stop();
    platform::input::SetMouseNotification(nullptr);
}

void cMouseThread::OnStop()
{
    // Run may be sitting in its wait; setting the event ends that wait early, and Run then sees
    // the stop request.
    m_notification.Set();
}

// Does one wait and at most one read. The lock is taken after the wait, so a frame update is not
// held up while the thread is idle.
bool cMouseThread::Run()
{
    if (!m_notification.Wait(200) || IsStopRequested()) {
        return true;
    }
    if (m_paused.load()) {
        return true;
    }
    cLockGuard guard(m_lock);
    if (platform::input::IsCursorInWindow()) {
        ReadMouse();
    } else {
        m_cursorOutside = true;
    }
    // The flag is set even when the cursor is outside and nothing was read, so the next
    // UpdateMouse still reports a change.
    m_newInput.store(true);
    return true;
}

void cMouseThread::ReadMouse()
{
    m_cursorOutside = false;
    platform::input::sMouseState state;
    // When all tries fail, the totals and latches keep what earlier reads put there.
    if (!ReadWithRetries([&] { return platform::input::ReadMouse(state); })) {
        return;
    }
    m_accumulated[0] += static_cast<float>(state.dx);
    m_accumulated[1] += static_cast<float>(state.dy);
    m_accumulated[2] += static_cast<float>(state.dz);
    // Latched bytes are only set here; the frame update clears them.
    for (int i = 0; i < 4; ++i) {
        if (state.buttons[i] != 0) {
            m_latched[i] = platform::input::kKeyDown;
        }
    }
}

cInputManager::cInputManager()
{
    // The last byte of the keyboard table, index 255, is left out of the change test.
    m_states[INPUT_KEYBOARD].lastIndex = 254;
    // KEY_ALIAS_ANY sits at index 255, so it is outside the range compared for the aliases.
    m_states[INPUT_ALIASES].lastIndex = 3;
    m_states[INPUT_MOUSE].lastIndex = 3;
}

cInputManager::~cInputManager()
{
    // The application may already be gone, so it is looked up with Existing and not created again
    // just to remove a listener.
    if (m_listening && cWin32Application::Existing() != nullptr) {
        cWin32Application::Existing()->RemoveListener(ActivationListener(this));
    }
    // The thread reads the mouse, so it must be gone before the devices are closed.
    m_mouseThread.reset();
    platform::input::Close();
}

bool cInputManager::Init(bool /*useGameControllers*/)
{
    platform::input::Open();
    // A new thread replaces an earlier one; the old one is stopped by its destructor.
    m_mouseThread.reset();
    // The reset above must come first: assigning directly would build the new thread before
    // destroying the old one, whose destructor would then clear the notification the new one had
    // just registered.
    m_mouseThread = std::make_unique<cMouseThread>(m_newMouseInput);
    int x = 0;
    int y = 0;
    // Gives Position a real value before the first Update.
    platform::input::CursorPosition(x, y);
    m_position[INPUT_MOUSE] = sInputVector{static_cast<float>(x), static_cast<float>(y), 0.0F};
    m_mouseThread->Resume();
    // AddListener ignores an equal delegate, so a second Init does not register twice.
    cWin32Application::Instance().AddListener(ActivationListener(this));
    m_listening = true;
    return true;
}

void cInputManager::UpdateKeyboard()
{
    sInputState& keys = m_states[INPUT_KEYBOARD];
    std::uint8_t fresh[platform::input::kKeyCount];
    const bool read = ReadWithRetries([&] { return platform::input::ReadKeyboard(fresh); });
    // The shift happens whether or not the read succeeded. A key that goes down now has 0 in
    // previous and non-zero in current, which is what WasPressed tests.
    std::memcpy(keys.previous, keys.current, sizeof(keys.current));
    // After a failed read this frame repeats the last one: no key seems pressed or released.
    if (read) {
        std::memcpy(keys.current, fresh, sizeof(keys.current));
    }

    sInputState& aliases = m_states[INPUT_ALIASES];
    std::memcpy(aliases.previous, aliases.current, sizeof(aliases.current));
    keys.changed = TablesDiffer(keys, keys.lastIndex);
    auto either = [&](int a, int b) -> std::uint8_t { return keys.current[a] != 0 || keys.current[b] != 0 ? 1 : 0; };
    aliases.current[KEY_ALIAS_ENTER] = either(platform::input::SC_ENTER, platform::input::SC_NUMPADENTER);
    aliases.current[KEY_ALIAS_ALT] = either(platform::input::SC_LALT, platform::input::SC_RALT);
    aliases.current[KEY_ALIAS_CTRL] = either(platform::input::SC_LCONTROL, platform::input::SC_RCONTROL);
    aliases.current[KEY_ALIAS_SHIFT] = either(platform::input::SC_LSHIFT, platform::input::SC_RSHIFT);
    std::uint8_t any = 0;
    // A key such as a letter sets KEY_ALIAS_ANY without making the aliases count as changed; the
    // keyboard's own flag reports it.
    for (std::uint8_t byte : keys.current) {
        any |= byte;
    }
    aliases.current[KEY_ALIAS_ANY] = any != 0 ? 1 : 0;
    aliases.changed = TablesDiffer(aliases, aliases.lastIndex);
}

// Joins three sources of motion: a direct read, the thread's totals and a second read for the
// buttons still held. If these give 3, 5 and 2 on the x axis, the frame's delta is 10.
void cInputManager::UpdateMouse()
{
    sInputState& mouse = m_states[INPUT_MOUSE];
    // Reading and clearing are one atomic step, so a flag the thread sets after it is kept for the
    // next frame.
    mouse.changed = m_newMouseInput.exchange(false);
    float motion[3] = {};
    if (m_mouseThread) {
        cMouseThread& thread = *m_mouseThread;
        cLockGuard guard(thread.m_lock);
        platform::input::sMouseState state;
        if (ReadWithRetries([&] { return platform::input::ReadMouse(state); })) {
            motion[0] = static_cast<float>(state.dx);
            motion[1] = static_cast<float>(state.dy);
            motion[2] = static_cast<float>(state.dz);
            // Presses the thread has not seen yet count too.
            for (int i = 0; i < 4; ++i) {
                if (state.buttons[i] != 0) {
                    thread.m_latched[i] = platform::input::kKeyDown;
                }
            }
        }
        std::memcpy(mouse.previous, mouse.current, sizeof(mouse.current));
        for (int i = 0; i < 4; ++i) {
            // The shift leaves just the top bit, so 0x80 becomes 1 and 0 stays 0.
            mouse.current[i] = thread.m_latched[i] >> 7;
        }
        // The accumulated motion is counted here once and then dropped, also while the cursor is
        // outside, so that it does not come back in every following frame.
        for (int axis = 0; axis < 3; ++axis) {
            motion[axis] += static_cast<float>(static_cast<int>(thread.m_accumulated[axis]));
            thread.m_accumulated[axis] = 0;
        }
        if (!thread.m_paused.load() && platform::input::IsCursorInWindow()) {
            // Buttons still held stay latched for the next frame.
            std::memset(thread.m_latched, 0, sizeof(thread.m_latched));
            // The lock that ReadMouse requires is already held here. A click that ended within the
            // frame is not latched again, so the next frame sees 0 after 1, a release.
            thread.ReadMouse();
            // The fresh read's motion belongs to this frame; taken out of the total, it is not counted
            // again in the next one. Its wheel motion waits for the next frame.
            motion[0] += thread.m_accumulated[0];
            motion[1] += thread.m_accumulated[1];
            thread.m_accumulated[0] = 0;
            thread.m_accumulated[1] = 0;
            // Wheel motion left in the total, say 120, is added to motion[2] by the loop above in
            // the next frame; this frame is marked as changed already.
            if (thread.m_accumulated[2] != 0) {
                mouse.changed = true;
            }
        }
    }
    m_delta[INPUT_MOUSE] = sInputVector{motion[0], motion[1], motion[2]};
}

bool cInputManager::Update(float /*step*/)
{
    ++m_frame;
    UpdateKeyboard();
    std::u16string typed = platform::input::TakeTypedCharacters();
    // Without a mark, find returns npos and the minimum gives the full length. The position stays
    // valid after the erase, since no mark comes before the first one: "ab", mark, "c" gives 2 and
    // the text "abc".
    m_beforeEnter = std::min(typed.find(platform::input::kEnterMark), typed.size());
    typed.erase(std::remove(typed.begin(), typed.end(), platform::input::kEnterMark), typed.end());
    m_pressedText = std::move(typed);
    UpdateMouse();
    int x = 0;
    int y = 0;
    platform::input::CursorPosition(x, y);
    m_position[INPUT_MOUSE] = sInputVector{static_cast<float>(x), static_cast<float>(y), 0.0F};
    m_anyChange = false;
    for (const sInputState& state : m_states) {
        m_anyChange = m_anyChange || state.changed;
    }
    return true;
}

// Works from the table of the last Update, so a held key yields its characters again in every
// frame it stays down.
bool cInputManager::GetTypedText(std::u16string& text) const
{
    text.clear();
    const sInputState& keys = m_states[INPUT_KEYBOARD];
    for (int scanCode = 0; scanCode < platform::input::kKeyCount; ++scanCode) {
        if (keys.current[scanCode] != 0) {
            text += platform::input::KeyCharacters(scanCode, keys.current);
        }
    }
    return !text.empty();
}

// Sets an atomic flag without taking the lock, so a read already under way in the thread is
// finished. Before Init there is no thread and the call does nothing.
void cInputManager::OnActivate(bool active)
{
    if (m_mouseThread) {
        m_mouseThread->m_paused.store(!active);
    }
}
