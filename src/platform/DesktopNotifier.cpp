/*
 * Shows desktop notifications over D-Bus and maps the server's notification ids back to the
 * caller's keys. The constructor subscribes to the server's action and close signals and asks for
 * its capabilities without waiting. Until that reply arrives, Notify queues requests in waiting_,
 * and the reply handler sends them through Send. Send builds the Notify call from the capabilities
 * and records the returned id in keys_, which OnActionInvoked reads to emit ActionInvoked and
 * OnClosed prunes.
 */
#include "platform/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace orlo {
namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// The server's own default display time.
constexpr int DefaultTimeout = -1;
} // namespace

TDesktopNotifier::TDesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus)
{
    if (!bus_.isConnected()) {
        // With no bus the capabilities count as known at once, so nothing is ever queued.
        capabilitiesKnown_ = true;
        return;
    }
    bus_.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError())
            capabilities_ = reply.value();
        capabilitiesKnown_ = true;
        // The queue is moved out and then cleared, so waiting_ is empty whatever state the
        // moved-from vector is left in.
        const std::vector<TPending> waiting = std::move(waiting_);
        waiting_.clear();
        // Without a service there is nobody to tell: the waiting notifications are dropped.
        if (!reply.isError())
            for (const TPending& pending : waiting)
                Send(pending);
        call->deleteLater();
    });
}

void TDesktopNotifier::Notify(const QString& key, const QString& summary, const QString& body)
{
    if (!bus_.isConnected())
        return;
    // Queued because the action list and the body escaping in Send both depend on the
    // capabilities.
    if (!capabilitiesKnown_) {
        waiting_.push_back({key, summary, body});
        return;
    }
    Send({key, summary, body});
}

void TDesktopNotifier::Send(const TPending& pending)
{
    QStringList actions;
    if (SupportsActions())
        actions << QString::fromLatin1(SnoozeAction) << tr("Snooze 10 minutes") << QString::fromLatin1(DoneAction)
                << tr("Done");
    const QString body =
        capabilities_.contains(QStringLiteral("body-markup")) ? pending.Body.toHtmlEscaped() : pending.Body;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Arguments follow the notification spec's Notify method: app name, a replaces-id of 0 for a
    // new notification, no icon, summary, body, actions, no hints, timeout.
    call << QCoreApplication::applicationName() << 0U << QString() << pending.Summary << body << actions
         << QVariantMap() << DefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    const QString key = pending.Key;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // The reply is the id the server assigned; a failed call leaves no entry, so actions on
        // that notification are never reported.
        if (!reply.isError())
            keys_.insert(reply.value(), key);
        finished->deleteLater();
    });
}

void TDesktopNotifier::OnActionInvoked(uint id, const QString& action)
{
    const auto found = keys_.constFind(id);
    if (found == keys_.constEnd())
        return; // another program's notification
    const QString key = found.value();
    emit ActionInvoked(key, action);
}

void TDesktopNotifier::OnClosed(uint id, uint)
{
    // A closed notification's id is dropped, so keys_ holds only ids the server has not reported
    // closed.
    keys_.remove(id);
}

} // namespace orlo
