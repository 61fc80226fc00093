#pragma once

#include "widgets/editors/PropertyGrid.h"

namespace orlo {

class ITMKernel;
class TCommandSet;
class TMainBars;

// Builds the filter bar of the main window: the property grid (returned, for the "Filters Bar"
// panel), its controller with the date and check-list pop-up editors, the presets box and the
// "Save Filter As" sub-menu of the bars, and the filter commands. Everything is owned by
// `window`.
TPropertyGrid* CreateFilterBar(ITMKernel& facade, TCommandSet& commands, TMainBars& bars, QWidget* window);

} // namespace orlo
