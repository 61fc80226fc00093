#include "model/core/TMEventManager.h"

#include <algorithm>

namespace orlo {

TTMEventManager::~TTMEventManager()
{
    // Queued events are dropped undelivered; listeners forget this hub so that they never
    // touch it again.
    for (TTMEventListener* listener : listeners_)
        listener->hub_ = nullptr;
}

void TTMEventManager::PostEvent(std::uint8_t kind, const std::string& text, std::int32_t value)
{
    (dispatching_ ? deferred_ : pending_).push_back(TTMEvent{text, kind, value});
    FlushEvents();
}

void TTMEventManager::BeginUpdate()
{
    ++updateCount_;
}

void TTMEventManager::EndUpdate()
{
    --updateCount_;
    FlushEvents();
}

void TTMEventManager::FlushEvents()
{
    while (!dispatching_ && updateCount_ == 0 && !pending_.empty()) {
        DeliverPass();
        // Events posted during the pass form the next one.
        std::move(deferred_.begin(), deferred_.end(), std::back_inserter(pending_));
        deferred_.clear();
    }
}

void TTMEventManager::DeliverPass()
{
    dispatching_ = true;
    // Handlers may add or remove listeners; walk a snapshot and skip those removed meanwhile.
    const std::vector<TTMEventListener*> snapshot = listeners_;
    try {
        for (TTMEventListener* l : snapshot)
            if (IsListening(l) && l->Enabled && l->OnBeginEvents)
                l->OnBeginEvents();
        for (const TTMEvent& event : pending_)
            for (TTMEventListener* l : snapshot)
                if (IsListening(l))
                    l->DeliverEvent(event);
        for (TTMEventListener* l : snapshot)
            if (IsListening(l) && l->Enabled && l->OnEndEvents)
                l->OnEndEvents();
    } catch (...) {
        // A failing handler ends the pass: the delivered events are dropped, later ones wait
        // for the next flush.
        pending_.clear();
        dispatching_ = false;
        throw;
    }
    pending_.clear();
    dispatching_ = false;
}

void TTMEventManager::AddListener(TTMEventListener* listener)
{
    if (listener && !IsListening(listener))
        listeners_.push_back(listener);
}

void TTMEventManager::RemoveListener(TTMEventListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool TTMEventManager::IsListening(const TTMEventListener* listener) const
{
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

TTMEventListener::~TTMEventListener()
{
    if (hub_)
        hub_->RemoveListener(this);
}

void TTMEventListener::SetEventManager(TTMEventManager* hub)
{
    if (hub_ == hub)
        return;
    if (hub_)
        hub_->RemoveListener(this);
    hub_ = hub;
    if (hub_)
        hub_->AddListener(this);
}

void TTMEventListener::DeliverEvent(const TTMEvent& event)
{
    if (Enabled && OnEvent)
        OnEvent(event);
}

} // namespace orlo
