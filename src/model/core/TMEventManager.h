#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace orlo {

// Event kinds posted through the hub; controllers register handlers by these numbers.
enum TTMEventKind : std::uint8_t {
    FilterChanged = 15,
    FilterPresetDeleted = 17,
    FilterPresetReplaced = 18,
    FilterPresetAdded = 19,
};

struct TTMEvent {
    std::string Text;
    std::uint8_t Kind = 0;
    std::int32_t Value = 0;
};

class TTMEventListener;

// The change-event hub. Outside an update bracket a posted event is delivered at once; inside
// one, events queue and are delivered in one pass when the outermost bracket closes. Events
// posted while a pass runs are delivered in a further pass right after it.
class TTMEventManager {
public:
    TTMEventManager() = default;
    ~TTMEventManager();
    TTMEventManager(const TTMEventManager&) = delete;
    TTMEventManager& operator=(const TTMEventManager&) = delete;

    void PostEvent(std::uint8_t kind, const std::string& text, std::int32_t value = 0);
    void BeginUpdate();
    void EndUpdate();
    void FlushEvents();

    void AddListener(TTMEventListener* listener);
    void RemoveListener(TTMEventListener* listener);

    int GetUpdateCount() const { return updateCount_; }
    bool IsDispatching() const { return dispatching_; }
    std::size_t PendingCount() const { return pending_.size() + deferred_.size(); }

private:
    bool IsListening(const TTMEventListener* listener) const;
    void DeliverPass();

    std::vector<TTMEventListener*> listeners_; // not owned, no duplicates
    std::deque<TTMEvent> pending_;
    std::deque<TTMEvent> deferred_;
    int updateCount_ = 0;
    bool dispatching_ = false;
};

// A subscriber of the hub. A disabled listener receives nothing.
class TTMEventListener {
public:
    TTMEventListener() = default;
    ~TTMEventListener();
    TTMEventListener(const TTMEventListener&) = delete;
    TTMEventListener& operator=(const TTMEventListener&) = delete;

    std::function<void(const TTMEvent&)> OnEvent;
    std::function<void()> OnBeginEvents;
    std::function<void()> OnEndEvents;
    bool Enabled = true;

    void SetEventManager(TTMEventManager* hub);
    TTMEventManager* GetEventManager() const { return hub_; }
    void DeliverEvent(const TTMEvent& event);

private:
    friend class TTMEventManager;
    TTMEventManager* hub_ = nullptr;
};

} // namespace orlo
