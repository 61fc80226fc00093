#include "forms/mainwindow/UndoHistory.h"

#include <QAction>
#include <QKeySequence>

#include "controllers/framework/CommandSet.h"
#include "model/core/TMFacade.h"

namespace orlo {

TUndoHistoryPanel::TUndoHistoryPanel(TTMFacade& facade, QWidget* parent) : QListWidget(parent), facade_(facade)
{
    setObjectName("UndoHistory");
    setAccessibleName(tr("Undo History"));
    // A row is the state after its edit; the first row is the database as it was opened.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (filling_ || item == nullptr)
            return;
        facade_.GoToHistoryPosition(static_cast<std::size_t>(row(item)));
        Refresh();
    });
    Refresh();
}

void TUndoHistoryPanel::Refresh()
{
    filling_ = true;
    clear();
    addItem(tr("As opened"));
    const std::vector<std::string> edits = facade_.GetHistory().Descriptions();
    for (const std::string& edit : edits)
        addItem(QString::fromStdString(edit));
    const int current = static_cast<int>(facade_.GetHistory().Position());
    // Edits undone stay listed, greyed, until a new edit drops them.
    for (int i = current + 1; i < count(); ++i)
        item(i)->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    setCurrentRow(current);
    filling_ = false;
}

void BindUndoCommands(TCommandSet& commands, TTMFacade& facade)
{
    commands.Action(TCommand::Redo)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The captions name what would be undone or redone; a read-only database has no history.
    const auto name = [](QAction& action, const char* verb, bool can, const std::string& what) {
        action.setEnabled(can);
        action.setText(can ? QString("%1 %2").arg(verb, QString::fromStdString(what)) : QString(verb));
    };
    commands.Define(
        TCommand::Undo,
        [&facade, name](QAction& action) {
            name(action, "Undo", facade.IsOpen() && facade.CanUndo(), facade.GetHistory().UndoText());
        },
        [&facade] { facade.Undo(); });
    commands.Define(
        TCommand::Redo,
        [&facade, name](QAction& action) {
            name(action, "Redo", facade.IsOpen() && facade.CanRedo(), facade.GetHistory().RedoText());
        },
        [&facade] { facade.Redo(); });
}

} // namespace orlo
