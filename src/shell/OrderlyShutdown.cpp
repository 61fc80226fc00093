#include "shell/OrderlyShutdown.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "platform/ShutdownSignals.h"

namespace orlo {

TOrderlyShutdown::TOrderlyShutdown(TShutdownSignals& source, QObject* parent) : QObject(parent)
{
    connect(&source, &TShutdownSignals::shutdownRequested, this, [this](int) { OnSignal(); });
}

void TOrderlyShutdown::SetCloseMainWindow(std::function<void()> close)
{
    close_ = std::move(close);
    if (signalDriven_)
        CloseMainWindowSoon();
}

void TOrderlyShutdown::OnSignal()
{
    signalDriven_ = true;
    CloseOpenDialogs();
    CloseMainWindowSoon();
}

void TOrderlyShutdown::CloseMainWindowSoon()
{
    // Queued: the modal loops just told to end return first.
    if (close_)
        QTimer::singleShot(0, this, [this] {
            if (close_)
                close_();
        });
}

void TOrderlyShutdown::CloseOpenDialogs()
{
    // The modal ones first, innermost first, so that each loop ends; then any modeless one.
    for (int guard = 0; guard < 64; ++guard) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            break;
        dialog->reject();
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
}

} // namespace orlo
