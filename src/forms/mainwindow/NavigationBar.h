#pragma once

#include <QToolBox>

namespace orlo {

class TMainBars;

// The "Navigation Bar" panel: the groups "General", "Task Operations" and "Category
// Operations", each a column of buttons that run the commands (and follow their enabling).
class TNavigationBar : public QToolBox {
    Q_OBJECT
public:
    TNavigationBar(TMainBars& bars, QWidget* parent = nullptr);
};

} // namespace orlo
