/*
 * Grabs desktop-wide hot keys on the X11 root window and runs their handlers on a press. Register
 * maps each binding's first key combination to a keysym, then to a keycode of the current keyboard
 * map. It grabs that keycode once per lock combination and rolls back keys it cannot grab in full.
 * nativeEventFilter, installed on the first Register, compares key presses with grabs_ and queues
 * the matching handler. Unregister, called by Register and the destructor, releases every grab.
 */
#include "platform/GlobalHotKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace orlo {
namespace {

xcb_connection_t* Connection()
{
    // Null under any other Qt platform; callers treat that as no hot key support.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The lock modifiers the server compares as well: Caps Lock and (on nearly every keyboard map)
// Num Lock on Mod2. A key is grabbed once for each of their combinations.
constexpr std::uint16_t LockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t IgnoredModifiers = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// Alt maps to Mod1 and Meta to Mod4; any other Qt modifier is dropped.
std::uint16_t X11Modifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t result = 0;
    if (modifiers & Qt::ShiftModifier)
        result |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        result |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        result |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        result |= XCB_MOD_MASK_4;
    return result;
}

struct TKeySymsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

} // namespace

TGlobalHotKeys::TGlobalHotKeys(QObject* parent) : QObject(parent) {}

TGlobalHotKeys::~TGlobalHotKeys()
{
    // Keys are released before the filter is removed; the instance check covers a destructor that
    // runs after the application object is gone.
    Unregister();
    if (filterInstalled_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TGlobalHotKeys::IsSupported()
{
    return Connection() != nullptr;
}

std::uint32_t TGlobalHotKeys::KeySymOf(Qt::Key key)
{
    // Letters are tested before the Latin-1 range, which also holds Key_A..Key_Z: Qt::Key_C gives
    // 'c' here, not the upper-case keysym.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint32_t>(key - Qt::Key_A) + 'a';
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return static_cast<std::uint32_t>(key); // Latin-1 keys share their code with the keysym
    // Function keys run consecutively in both tables: Key_F3 gives 0xffbe + 2 = 0xffc0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + static_cast<std::uint32_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_ScrollLock:
        return 0xff14;
    case Qt::Key_NumLock:
        return 0xff7f;
    case Qt::Key_CapsLock:
        return 0xffe5;
    default:
        return 0;
    }
}

int TGlobalHotKeys::Register(const std::vector<TBinding>& bindings)
{
    // Earlier grabs are released even when no X connection is found below.
    Unregister();
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return 0;
    // The filter is installed once and kept for later Register calls; the destructor removes it.
    if (!filterInstalled_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
    const std::unique_ptr<xcb_key_symbols_t, TKeySymsDeleter> symbols(xcb_key_symbols_alloc(connection));
    const xcb_window_t root = RootWindow(connection);
    int grabbed = 0;
    for (const TBinding& binding : bindings) {
        if (binding.Key.isEmpty() || !binding.Handler)
            continue;
        const QKeyCombination combination = binding.Key[0];
        const std::uint32_t keySym = KeySymOf(combination.key());
        if (keySym == 0)
            continue;
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols.get(), keySym);
        if (codes == nullptr)
            continue;
        // Only the first keycode that produces the keysym is grabbed; the list comes from xcb and
        // is freed with free.
        const xcb_keycode_t code = codes[0];
        std::free(codes);
        if (code == XCB_NO_SYMBOL)
            continue;
        const std::uint16_t modifiers = X11Modifiers(combination.keyboardModifiers());
        bool all = true;
        for (const std::uint16_t variant : LockVariants) {
            // Checked requests make a failed grab show up right away in xcb_request_check.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, modifiers | variant, code,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                std::free(error); // held by another program: this key is left out
                all = false;
            }
        }
        // All four variants are ungrabbed, including those that succeeded, so no key stays held
        // for only some lock states.
        if (!all) {
            for (const std::uint16_t variant : LockVariants)
                xcb_ungrab_key(connection, code, root, modifiers | variant);
            continue;
        }
        // Modifiers are stored without lock bits; the filter strips those bits from the event
        // before comparing.
        grabs_.push_back({code, modifiers, binding.Handler});
        ++grabbed;
    }
    xcb_flush(connection);
    return grabbed;
}

void TGlobalHotKeys::Unregister()
{
    xcb_connection_t* connection = grabs_.empty() ? nullptr : Connection();
    if (connection != nullptr) {
        const xcb_window_t root = RootWindow(connection);
        for (const TGrab& grab : grabs_)
            for (const std::uint16_t variant : LockVariants)
                xcb_ungrab_key(connection, grab.KeyCode, root, grab.Modifiers | variant);
        xcb_flush(connection);
    }
    grabs_.clear();
}

bool TGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || grabs_.empty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks a synthetic event and is masked off, so sent key presses match too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Lock bits, mouse button bits and other modifiers are dropped: Ctrl pressed with Num Lock on
    // gives Control|Mod2, which becomes Control and matches a Ctrl grab.
    const std::uint16_t state = press->state & static_cast<std::uint16_t>(~IgnoredModifiers) &
                                (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    for (const TGrab& grab : grabs_) {
        if (grab.KeyCode == press->detail && grab.Modifiers == state) {
            // Run after the event has been handled: a handler may open a modal dialog.
            QMetaObject::invokeMethod(this, grab.Handler, Qt::QueuedConnection);
            // Returning true swallows the press; the first matching grab wins.
            return true;
        }
    }
    return false;
}

} // namespace orlo
