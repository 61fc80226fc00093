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
// Followed by the file name, percent-encoded so that any name fits on the line.
const QByteArray OpenRequest = "open ";

void HandleRequest(const QByteArray& request, const TSingleInstance& instance)
{
    if (!request.startsWith(ActivateRequest))
        return;
    if (instance.OnActivationRequested)
        instance.OnActivationRequested();
    const QByteArray rest = request.mid(ActivateRequest.size()).trimmed();
    if (rest.startsWith(OpenRequest) && instance.OnOpenRequested) {
        const QString file = QString::fromUtf8(QByteArray::fromPercentEncoding(rest.mid(OpenRequest.size())));
        if (!file.isEmpty())
            instance.OnOpenRequested(file);
    }
}
} // namespace

QString TSingleInstance::ServerNameFor(const QString& applicationRoot)
{
    // Per user and per root: copies in different folders run side by side.
    const QByteArray key = (QString::number(::getuid()) + ':' + QDir::cleanPath(applicationRoot)).toUtf8();
    return "orlotask-" +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

TSingleInstance::TSingleInstance(const QString& applicationRoot, QObject* parent)
    : QObject(parent), name_(ServerNameFor(applicationRoot))
{}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskRunningInstance(const QString& databaseFile)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    QByteArray request = ActivateRequest;
    if (!databaseFile.isEmpty())
        request += OpenRequest + databaseFile.toUtf8().toPercentEncoding() + '\n';
    socket.write(request);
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
            // The whole request is read once the later start hangs up (it may come in pieces).
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                HandleRequest(socket->readAll(), *this);
                socket->deleteLater();
            });
            if (socket->state() == QLocalSocket::UnconnectedState) {
                HandleRequest(socket->readAll(), *this);
                socket->deleteLater();
            }
        }
    });
    return true;
}

} // namespace orlo
