/*
 * Catches SIGTERM, SIGINT and SIGHUP with a handler that writes the signal number as one byte into
 * a socket pair. A QSocketNotifier on the other end reads that byte in the event loop and emits
 * shutdownRequested.
 */
#include "platform/ShutdownSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orlo {
namespace {

// At file scope because the C handler cannot reach the object; the handler writes end 0 and the
// notifier reads end 1.
int signalPipe[2] = {-1, -1};

extern "C" void OnSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe calls here.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TShutdownSignals::TShutdownSignals(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and the signals keep their previous
    // behaviour.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(signalPipe[1], &byte, 1) == 1)
            emit shutdownRequested(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

TShutdownSignals::~TShutdownSignals()
{
    // The default actions come back, so a later signal ends the process directly.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace orlo
