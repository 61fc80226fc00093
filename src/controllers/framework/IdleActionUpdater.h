#pragma once

#include <QObject>

#include <vector>

namespace orlo {

class TActionPropertiesHelper;

// Runs the update rules of every command slot whenever the event loop is about to wait for
// new events, so that commands reflect the model without each change having to say so.
class TIdleActionUpdater : public QObject {
    Q_OBJECT
public:
    static TIdleActionUpdater& Instance();

    void Add(TActionPropertiesHelper* helper);
    void Remove(TActionPropertiesHelper* helper);
    // Runs every update rule now.
    void UpdateAll();

private:
    TIdleActionUpdater() = default;
    void ConnectToEventLoop();

    std::vector<TActionPropertiesHelper*> helpers_;
    bool connected_ = false;
    bool updating_ = false;
};

} // namespace orlo
