#pragma once

#include "platform/TMKeyring.h"

#include <QObject>
#include <QString>

#include <chrono>

namespace QKeychain {
class Job;
}

namespace orlo {

// The system keyring (the desktop's secret service) through QtKeychain. Each call waits for
// the keyring in a local event loop (user input excluded) for at most `timeout`, and reports a
// keyring that does not answer in time as unavailable. Never falls back to storing the secret
// in a file. Needs a QCoreApplication; owner's thread only.
class TTMQtKeychain : public ITMKeyring {
public:
    explicit TTMQtKeychain(QString service, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    TKeyringResult Read(const std::string& key) override;
    TKeyringResult Write(const std::string& key, const std::string& secret) override;
    TKeyringResult Remove(const std::string& key) override;

private:
    TKeyringResult Run(QKeychain::Job* job);

    QString service_;
    std::chrono::milliseconds timeout_;
    // Parent of the jobs: one that never answers is deleted with this object at the latest.
    QObject jobs_;
};

} // namespace orlo
