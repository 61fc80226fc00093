#pragma once

#include <QObject>

#include <functional>

namespace orlo {

class TShutdownSignals;

// Turns a shutdown signal into an orderly end at any moment of the run: every open dialog and
// message box is closed (so that the modal loops return), then the main window is closed, which
// saves and ends the program. A signal that comes before the main window exists (during a
// start-up message) is kept until it does.
class TOrderlyShutdown : public QObject {
    Q_OBJECT
public:
    explicit TOrderlyShutdown(TShutdownSignals& source, QObject* parent = nullptr);

    // How the main window is closed; runs at once (queued) when a signal came before.
    void SetCloseMainWindow(std::function<void()> close);
    bool SignalDriven() const { return signalDriven_; }

    // Closes every open dialog and message box, innermost first.
    static void CloseOpenDialogs();

private:
    void OnSignal();
    void CloseMainWindowSoon();

    std::function<void()> close_;
    bool signalDriven_ = false;
};

} // namespace orlo
