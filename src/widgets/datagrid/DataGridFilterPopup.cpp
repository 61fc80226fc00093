/*
 * Builds a column's filter drop-down from the entries the handler fills in, in the handler's
 * order. Each action calls the handler's UserFiltering with its own entry's value and text.
 */
#include "widgets/datagrid/DataGridFilterPopup.h"

#include <QMenu>

#include "widgets/datagrid/DataGridFilter.h"

namespace orlo {

QMenu* createFilterMenu(ITaskGridFilterHandler& handler, int column, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Closing the menu deletes it, and with it the connections made below.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<DataGridFilterValue> values;
    handler.GetFilterValues(column, values);
    for (const DataGridFilterValue& entry : values) {
        // "&" in a value is text, not a mnemonic.
        QAction* action = menu->addAction(QString(entry.text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        const DataGridFilterValue chosen = entry;
        // The lambdas hold the handler by reference, so the handler must outlive the menu.
        QObject::connect(action, &QAction::triggered, menu,
                         [&handler, column, chosen] { handler.UserFiltering(column, chosen.value, chosen.text); });
    }
    return menu;
}

} // namespace orlo
