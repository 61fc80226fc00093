/*
 * Binds numbered command slots to QActions and runs their handlers, with one controller-wide
 * enabled check in front of both. RegisterAction creates a slot with an update and an execute
 * handler, and SetAction attaches an action whose triggered signal calls Execute. UpdateActions
 * calls Update on each bound action; the idle updater runs it, and every helper joins that updater
 * on construction and leaves it on destruction. When OnCheckEnabled clears its flag, Execute does
 * nothing and Update disables the action without consulting the slot's own handler.
 */
#include "controllers/framework/ActionPropertiesHelper.h"

#include <QAction>

#include "controllers/framework/IdleActionUpdater.h"
#include "model/core/TMContract.h"

namespace orlo {

TActionPropertyItem::TActionPropertyItem(TActionPropertiesHelper* owner, THandler onUpdate, THandler onExecute)
    : owner_(owner), onUpdate_(std::move(onUpdate)), onExecute_(std::move(onExecute))
{}

TActionPropertyItem::~TActionPropertyItem()
{
    // Dropping the triggered connection means the lambda, which captures this, cannot run once the
    // item is gone.
    Unbind();
}

void TActionPropertyItem::Unbind()
{
    QObject::disconnect(triggered_);
    action_ = nullptr;
}

void TActionPropertyItem::SetAction(QAction* action)
{
    // Rebinding first cuts the old action's connection; without it both the old and the new action
    // would call Execute.
    Unbind();
    action_ = action;
    // A null action leaves the slot unbound. The connection's context is the action itself, so it
    // also ends when the action is destroyed.
    if (action)
        triggered_ = QObject::connect(action, &QAction::triggered, action, [this, action] { Execute(action); });
}

void TActionPropertyItem::Execute(QAction* sender)
{
    if (owner_ && owner_->IsEnabled() && onExecute_)
        onExecute_(sender);
}

void TActionPropertyItem::Update(QAction* sender)
{
    // The controller-wide switch overrides the slot's rule: a disabled controller disables the
    // action and skips onUpdate_ entirely.
    if (owner_ && !owner_->IsEnabled() && sender) {
        sender->setEnabled(false);
        return;
    }
    if (onUpdate_)
        onUpdate_(sender);
}

TActionPropertiesHelper::TActionPropertiesHelper(QObject* parent) : QObject(parent)
{
    TIdleActionUpdater::Instance().Add(this);
}

TActionPropertiesHelper::~TActionPropertiesHelper()
{
    TIdleActionUpdater::Instance().Remove(this);
}

void TActionPropertiesHelper::RegisterAction(std::int32_t number, TActionPropertyItem::THandler onUpdate,
                                             TActionPropertyItem::THandler onExecute)
{
    // Each number owns exactly one slot, so a second registration under the same number is refused
    // rather than replacing the first.
    TMRequire(!items_.contains(number), "ActionPropertiesHelper", "command number registered twice");
    items_[number] = std::make_unique<TActionPropertyItem>(this, std::move(onUpdate), std::move(onExecute));
}

void TActionPropertiesHelper::SetAction(std::int32_t number, QAction* action)
{
    const auto it = items_.find(number);
    if (it != items_.end())
        it->second->SetAction(action);
}

QAction* TActionPropertiesHelper::GetAction(std::int32_t number) const
{
    const auto it = items_.find(number);
    return it == items_.end() ? nullptr : it->second->GetAction();
}

bool TActionPropertiesHelper::IsEnabled() const
{
    bool enabled = true;
    // With no OnCheckEnabled set, every slot counts as enabled.
    if (OnCheckEnabled)
        OnCheckEnabled(enabled);
    return enabled;
}

void TActionPropertiesHelper::UpdateActions()
{
    for (auto& [number, item] : items_)
        if (QAction* action = item->GetAction())
            item->Update(action);
}

} // namespace orlo
