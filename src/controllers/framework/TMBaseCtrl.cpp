/*
 * Attaches a controller to one facade, both as a database participant and through a listener on
 * the facade's event manager. Events that arrive between the begin and end of a delivery burst
 * only record their kinds. When the burst ends, each recorded kind runs its registered handler
 * once. The action helper's enabled check and the listener's three callbacks are routed to virtual
 * methods, so subclasses change behaviour by overriding them rather than rewiring.
 */
#include "controllers/framework/TMBaseCtrl.h"

#include "model/core/TMContract.h"

namespace orlo {

TTMEventHandlerObj::TTMEventHandlerObj(std::function<void()> handler) : handler_(std::move(handler))
{
    // An empty handler is refused at registration, although Execute still guards against one.
    TMRequire(static_cast<bool>(handler_), "TMBaseCtrl", "an event handler needs a handler");
}

void TTMEventHandlerObj::Execute() const
{
    if (handler_)
        handler_();
}

TTMBaseCtrl::TTMBaseCtrl(QObject* owner) : QObject(owner), actions_(new TActionPropertiesHelper(this))
{
    actions_->OnCheckEnabled = [this](bool& enabled) { CheckActionsEnabled(enabled); };
    listener_.OnEvent = [this](const TTMEvent& event) { HandleEvent(&event); };
    listener_.OnBeginEvents = [this] { BeforeEvents(); };
    listener_.OnEndEvents = [this] { AfterEvents(); };
}

TTMBaseCtrl::~TTMBaseCtrl()
{
    // The helper is a child object and would otherwise call back into this half-destroyed
    // controller while Qt deletes it.
    actions_->OnCheckEnabled = nullptr;
}

void TTMBaseCtrl::SetFacade(ITMKernel* facade)
{
    // Setting the same facade again returns early, so the controller is never added as a
    // participant twice and FacadeChanged does not run twice.
    if (facade == facade_)
        return;
    // The old facade is fully detached (participant and event manager) before the new one is
    // attached.
    if (facade_) {
        facade_->RemoveParticipant(this);
        listener_.SetEventManager(nullptr);
    }
    facade_ = facade;
    if (facade_) {
        facade_->AddParticipant(this);
        listener_.SetEventManager(&facade_->GetEventManager());
    }
    FacadeChanged();
}

void TTMBaseCtrl::RegisterEventHandler(std::uint8_t kind, std::function<void()> handler)
{
    // A second registration for the same kind replaces the first; there is one handler per kind.
    handlers_.insert_or_assign(kind, TTMEventHandlerObj(std::move(handler)));
}

void TTMBaseCtrl::HandleEvent(const TTMEvent* event)
{
    // Only the kind is kept, so several events of one kind in a burst collapse into a single
    // entry.
    if (event)
        pendingKinds_.insert(event->Kind);
}

void TTMBaseCtrl::BeforeEvents()
{
    pendingKinds_.clear();
}

void TTMBaseCtrl::AfterEvents()
{
    // Loops over a copy, so a handler that raises further events and so changes pendingKinds_
    // cannot invalidate the loop. The std::set orders kinds ascending, so kinds 7 and 2 run as 2
    // then 7. Kinds with no handler are skipped.
    const std::set<std::uint8_t> kinds = pendingKinds_;
    for (const std::uint8_t kind : kinds) {
        const auto it = handlers_.find(kind);
        if (it != handlers_.end())
            it->second.Execute();
    }
}

} // namespace orlo
