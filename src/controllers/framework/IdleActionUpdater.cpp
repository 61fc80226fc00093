/*
 * Keeps one process-wide list of command helpers and runs all their update rules each time the
 * event dispatcher emits aboutToBlock. Helpers add and remove themselves; the connection is made
 * by the first Add that finds both an application and a dispatcher.
 */
#include "controllers/framework/IdleActionUpdater.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>

#include "controllers/framework/ActionPropertiesHelper.h"

namespace orlo {

TIdleActionUpdater& TIdleActionUpdater::Instance()
{
    static TIdleActionUpdater instance;
    return instance;
}

void TIdleActionUpdater::Add(TActionPropertiesHelper* helper)
{
    helpers_.push_back(helper);
    // Helpers added before an application or dispatcher exists are run only after a later Add
    // manages to connect.
    ConnectToEventLoop();
}

void TIdleActionUpdater::Remove(TActionPropertiesHelper* helper)
{
    // std::erase removes every copy of the pointer from the list.
    std::erase(helpers_, helper);
}

void TIdleActionUpdater::ConnectToEventLoop()
{
    if (connected_ || !QCoreApplication::instance())
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TIdleActionUpdater::UpdateAll);
        connected_ = true;
    }
}

void TIdleActionUpdater::UpdateAll()
{
    // An update rule that spins the event loop (a message box, say) must not re-enter.
    if (updating_)
        return;
    updating_ = true;
    // The guard clears the flag on every exit from this method, including an exception thrown by a
    // rule.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{updating_};
    // Iterates a copy because a rule may create or destroy helpers. Each helper is checked against
    // the live list, so one removed during the pass is not called.
    const std::vector<TActionPropertiesHelper*> snapshot = helpers_;
    for (TActionPropertiesHelper* helper : snapshot)
        if (std::find(helpers_.begin(), helpers_.end(), helper) != helpers_.end())
            helper->UpdateActions();
}

} // namespace orlo
