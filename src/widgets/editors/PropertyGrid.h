#pragma once

#include <QFrame>
#include <QVariant>

#include <map>

class QGridLayout;
class QLabel;

namespace orlo {

class TPopupEdit;

// A vertical property grid: one row per property, its caption on the left and its editor on the
// right, always shown. Rows are known by a tag that their owner chooses. Three kinds of editor:
// a drop-down list whose value is the chosen entry's number, a text box whose value changes only
// when Enter is pressed, and a read-only box whose value a pop-up editor sets. The editors are
// plain child widgets, so that screen readers and test robots reach them by their captions.
class TPropertyGrid : public QFrame {
    Q_OBJECT
public:
    enum class TEditor { DropDownList, Text, Popup };

    explicit TPropertyGrid(QWidget* parent = nullptr);

    void AddDropDownRow(int tag, const QString& caption, const QStringList& entries);
    void AddTextRow(int tag, const QString& caption, const QString& hint);
    void AddPopupRow(int tag, const QString& caption);

    bool HasRow(int tag) const { return rows_.count(tag) != 0; }
    TEditor EditorKind(int tag) const;
    // The row's value: the entry number, the applied text, or the pop-up box's text.
    QVariant Value(int tag) const;
    // Shows a value without announcing it.
    void SetValue(int tag, const QVariant& value);
    // The text being typed in a text row, applied or not.
    QString EditText(int tag) const;
    // Marks the row's caption (a property that holds a value).
    void SetHighlighted(int tag, bool highlighted);
    bool IsHighlighted(int tag) const;
    QWidget* Editor(int tag) const;
    TPopupEdit* PopupEditor(int tag) const;
    QString Caption(int tag) const;
    // The captions top to bottom.
    QStringList Captions() const;

signals:
    // The user changed a row: chose an entry, pressed Enter in a text row.
    void valueChanged(int tag);
    // The user opened the pop-up of a pop-up row.
    void popupRequested(int tag);

private:
    struct TRow {
        QLabel* Label;
        TEditor Kind;
        QWidget* Editor;
        QVariant Value;
    };
    TRow& AddRow(int tag, const QString& caption, TEditor kind, QWidget* editor);
    const TRow* Find(int tag) const;

    std::map<int, TRow> rows_;
    QGridLayout* layout_;
};

} // namespace orlo
