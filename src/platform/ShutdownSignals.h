#pragma once

#include <QObject>

class QSocketNotifier;

namespace orlo {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered on the UI thread, so that the
// program shuts down in order (saving its database) instead of dying mid-way.
class TShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit TShutdownSignals(QObject* parent = nullptr);
    ~TShutdownSignals() override;

signals:
    void shutdownRequested(int signalNumber);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orlo
