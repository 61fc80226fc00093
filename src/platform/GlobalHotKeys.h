#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

namespace orlo {

// Keys that work wherever the focus is on the desktop. In an X11 session each key is grabbed
// on the root window, also with Num Lock and Caps Lock on (the X server compares those
// modifiers too); in other sessions nothing is grabbed and IsSupported says so.
class TGlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    using THandler = std::function<void()>;
    struct TBinding {
        QKeySequence Key; // only its first key combination counts
        THandler Handler;
    };

    explicit TGlobalHotKeys(QObject* parent = nullptr);
    ~TGlobalHotKeys() override;
    TGlobalHotKeys(const TGlobalHotKeys&) = delete;
    TGlobalHotKeys& operator=(const TGlobalHotKeys&) = delete;

    // Whether this session lets a program grab keys for the whole desktop (an X11 session).
    static bool IsSupported();

    // Releases the keys held and grabs these; returns how many could be grabbed. A key that
    // another program holds already, or that this keyboard cannot type, is skipped.
    int Register(const std::vector<TBinding>& bindings);
    void Unregister();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X keysym of a key (letters as their lower-case symbol); 0 when there is none.
    static std::uint32_t KeySymOf(Qt::Key key);

private:
    struct TGrab {
        std::uint8_t KeyCode;
        std::uint16_t Modifiers;
        THandler Handler;
    };
    std::vector<TGrab> grabs_;
    bool filterInstalled_ = false;
};

} // namespace orlo
