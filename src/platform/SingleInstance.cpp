#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace orlo {
namespace {
constexpr int TimeoutMs = 2000;
const QByteArray ActivateRequest = "activate\n";
} // namespace

QString TSingleInstance::ServerNameFor(const QString& applicationRoot)
{
    // Per user and per root: copies in different folders run side by side.
    const QByteArray key = (QString::number(::getuid()) + ':' + QDir::cleanPath(applicationRoot)).toUtf8();
    return "orlotask-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

TSingleInstance::TSingleInstance(const QString& applicationRoot, QObject* parent)
    : QObject(parent), name_(ServerNameFor(applicationRoot))
{
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(TimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket file left by a killed instance: nobody answered, so it is stale.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(ActivateRequest.trimmed()) && OnActivationRequested)
                    OnActivationRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

} // namespace orlo
