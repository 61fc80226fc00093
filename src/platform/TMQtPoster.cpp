/*
 * Wraps a receiver in a function that queues each task onto the receiver's thread.
 */
#include "platform/TMQtPoster.h"

#include <QMetaObject>
#include <QObject>

namespace orlo {

std::function<void(std::function<void()>)> MakeQtPoster(QObject* receiver)
{
    return [receiver](std::function<void()> task) {
        QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
    };
}

} // namespace orlo
