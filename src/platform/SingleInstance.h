#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace orlo {

// One running instance per application root. The first instance listens on a local socket
// whose name is derived from the root; a second start finds it, asks it to come to the front
// and should then exit.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& applicationRoot, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when another instance answered (it was asked to show itself and, when given, told
    // the database file this start was asked to open); false when none runs.
    bool AskRunningInstance(const QString& databaseFile = QString());
    bool Listen();
    // Called in the first instance when a later start asks it to come to the front.
    std::function<void()> OnActivationRequested;
    // Called after that when the later start was given a database file (absolute path).
    std::function<void(const QString& databaseFile)> OnOpenRequested;

    const QString& ServerName() const { return name_; }
    static QString ServerNameFor(const QString& applicationRoot);

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace orlo
