#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace orlo {

// A list of check boxes read and written as a states text: one character per item in item
// order, "1" for a checked item, "0" for an unchecked one. The items flow in rows, so twelve
// months take little room. `EmptyText` names what no checked item means ("Every Month"); it
// shows under the items while none is checked.
class TStatesCheckList : public QListWidget {
    Q_OBJECT
public:
    TStatesCheckList(const QStringList& items, const QString& emptyText, QWidget* parent = nullptr);

    QString States() const;
    // Characters beyond the items are ignored; missing ones leave their items unchecked.
    void SetStates(const QString& states);
    bool HasCheckedItem() const;
    const QString& EmptyText() const { return emptyText_; }
    // The checked items' names ("January, March"), or the empty text when none is checked.
    QString DisplayText() const;

    // How many items a row holds; the list is as large as its rows need.
    void SetColumns(int columns);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    void StatesChanged();

private:
    QString emptyText_;
    int columns_ = 4;
};

} // namespace orlo
