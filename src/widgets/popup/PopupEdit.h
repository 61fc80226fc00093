#pragma once

#include <QLineEdit>

namespace orlo {

// A read-only text box with a drop-down button: the text says what a pop-up editor holds, the
// button (or Alt+Down, F4, a click in the box) asks for the pop-up. Whoever hosts the pop-up
// listens to popupRequested and writes the result back with setText.
class TPopupEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPopupEdit(QWidget* parent = nullptr);

    // Asks for the pop-up, as the button does.
    void DropDown();
    // Shows the pop-up's result and announces it, also when the text stays the same.
    void PostText(const QString& text);

signals:
    void popupRequested();
    void valuePosted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace orlo
