#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <QAction>

namespace orlo {

class TActionPropertiesHelper;

// One numbered command slot of a controller: the action bound to it and the controller's
// update and execute handlers.
class TActionPropertyItem {
public:
    using THandler = std::function<void(QAction* sender)>;

    TActionPropertyItem(TActionPropertiesHelper* owner, THandler onUpdate, THandler onExecute);
    ~TActionPropertyItem();
    TActionPropertyItem(const TActionPropertyItem&) = delete;
    TActionPropertyItem& operator=(const TActionPropertyItem&) = delete;

    QAction* GetAction() const { return action_; }
    void SetAction(QAction* action);
    void Execute(QAction* sender);
    void Update(QAction* sender);

private:
    void Unbind();

    TActionPropertiesHelper* owner_;
    THandler onUpdate_;
    THandler onExecute_;
    QPointer<QAction> action_;
    QMetaObject::Connection triggered_;
};

// The numbered command slots of one controller, with one switch (the enabled check) that can
// disable all of them at once. Update rules run when the event loop goes idle.
class TActionPropertiesHelper : public QObject {
    Q_OBJECT
public:
    explicit TActionPropertiesHelper(QObject* parent = nullptr);
    ~TActionPropertiesHelper() override;

    // Called with a flag that starts true; may set it to false.
    std::function<void(bool& enabled)> OnCheckEnabled;

    void RegisterAction(std::int32_t number, TActionPropertyItem::THandler onUpdate,
                        TActionPropertyItem::THandler onExecute);
    void SetAction(std::int32_t number, QAction* action);
    QAction* GetAction(std::int32_t number) const;
    bool IsEnabled() const;
    // Runs the update rule of every bound action (also done when the event loop goes idle).
    void UpdateActions();

private:
    std::map<std::int32_t, std::unique_ptr<TActionPropertyItem>> items_;
};

} // namespace orlo
