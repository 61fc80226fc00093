#pragma once

#include "widgets/report/GridReport.h"

class QTreeView;

namespace orlo {

class DataGrid;

// The task grid as it is shown, as a table to print: the visible columns in their order and
// widths; every group row (with its summaries when the grid shows them) and every data row in
// the grid's order, collapsed groups included; the note line under each row while notes are
// shown; done tasks struck out; the footer summaries while the footer is shown.
TReportTable GridReportTable(const DataGrid& grid, const QString& caption);

// A tree view as a table to print: its shown columns in their order and widths, every node in
// tree order (collapsed ones included), indented by depth.
TReportTable TreeReportTable(const QTreeView& tree, const QString& caption);

} // namespace orlo
