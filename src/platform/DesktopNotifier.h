#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace orlo {

// Desktop notifications through the freedesktop notification service on the session bus.
// Without a bus or without the service nothing is shown and nothing fails. The server is asked
// once what it can do: the actions are offered only when it shows actions, and texts are escaped
// when it reads markup. Calls never wait for the server.
class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr const char* SnoozeAction = "snooze-10-minutes";
    static constexpr const char* DoneAction = "done";

    explicit TDesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Shows a notification; `key` comes back with an action the user chose on it.
    void Notify(const QString& key, const QString& summary, const QString& body);

    bool CapabilitiesKnown() const { return capabilitiesKnown_; }
    bool SupportsActions() const { return capabilities_.contains(QStringLiteral("actions")); }

signals:
    // The user chose `action` (SnoozeAction or DoneAction) on the notification of `key`.
    void ActionInvoked(const QString& key, const QString& action);

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    struct TPending {
        QString Key;
        QString Summary;
        QString Body;
    };
    void Send(const TPending& pending);

    QDBusConnection bus_;
    bool capabilitiesKnown_ = false;
    QStringList capabilities_;
    std::vector<TPending> waiting_; // until the capabilities are known
    QHash<uint, QString> keys_; // notification id -> key
};

} // namespace orlo
