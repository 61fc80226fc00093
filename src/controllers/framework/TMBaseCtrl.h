#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "controllers/framework/ActionPropertiesHelper.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMKernel.h"

namespace orlo {

// A handler of one event kind, run at most once per delivery pass.
class TTMEventHandlerObj {
public:
    explicit TTMEventHandlerObj(std::function<void()> handler);
    void Execute() const;

private:
    std::function<void()> handler_;
};

// The base of every controller: attached to one facade as a database participant and a
// subscriber of its event hub; turns a burst of hub events into one handler call per kind, in
// ascending kind order; binds numbered command slots to actions.
class TTMBaseCtrl : public QObject, public IDatabaseParticipant {
    Q_OBJECT
public:
    explicit TTMBaseCtrl(QObject* owner = nullptr);
    ~TTMBaseCtrl() override;

    ITMKernel* GetFacade() const { return facade_; }
    void SetFacade(ITMKernel* facade);

    void RegisterEventHandler(std::uint8_t kind, std::function<void()> handler);
    QAction* GetAction(std::int32_t number) const { return actions_->GetAction(number); }
    void SetAction(std::int32_t number, QAction* action) { actions_->SetAction(number, action); }
    TActionPropertiesHelper& GetActions() { return *actions_; }

    // IDatabaseParticipant: forwarded to the virtual operations below.
    void BeforeSave(TStream& stream) override { DoBeforeSave(stream); }
    void AfterSave(TStream& stream) override { DoAfterSave(stream); }
    void AfterLoad(TStream* stream, bool currentVersion) override { DoAfterLoad(stream, currentVersion); }
    void BeginUpdate() override { DoBeginUpdate(); }
    void EndUpdate() override { DoEndUpdate(); }

protected:
    virtual void FacadeChanged() {}
    virtual void CheckActionsEnabled(bool& /*enabled*/) {}
    virtual void HandleEvent(const TTMEvent* event);
    virtual void BeforeEvents();
    virtual void AfterEvents();
    virtual void DoBeforeSave(TStream&) {}
    virtual void DoAfterSave(TStream&) {}
    virtual void DoAfterLoad(TStream*, bool) {}
    virtual void DoBeginUpdate() {}
    virtual void DoEndUpdate() {}

    TTMEventListener& GetListener() { return listener_; }

private:
    ITMKernel* facade_ = nullptr;
    TTMEventListener listener_;
    std::set<std::uint8_t> pendingKinds_;
    std::map<std::uint8_t, TTMEventHandlerObj> handlers_;
    TActionPropertiesHelper* actions_; // owned as a child object
};

} // namespace orlo
