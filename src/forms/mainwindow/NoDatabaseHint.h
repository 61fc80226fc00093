#pragma once

#include <QLabel>

namespace orlo {

class TTMFacade;

// Says in the task grid's place why no database is open (a failed load, a refused password),
// so that an empty grid is never taken for an empty database. It covers the grid's viewport
// and follows its size.
class TNoDatabaseHint : public QLabel {
    Q_OBJECT
public:
    explicit TNoDatabaseHint(QWidget& viewport);

    // The text for the facade's state: empty while a database is open.
    static QString TextFor(const TTMFacade& facade);
    // Shows the hint over `viewport` while the facade has no database, hides it otherwise.
    static void Update(QWidget& viewport, const TTMFacade& facade);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace orlo
