#pragma once

class QMenu;
class QWidget;

// The drop-down of a column's filter button: the entries the filter handler gives, in its
// order; choosing one hands it back to the handler.

namespace orlo {

class ITaskGridFilterHandler;

QMenu* createFilterMenu(ITaskGridFilterHandler& handler, int column, QWidget* parent);

} // namespace orlo
