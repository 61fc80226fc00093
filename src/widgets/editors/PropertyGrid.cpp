/*
 * Builds a two-column grid of caption labels and editors, keyed in rows_ by tags the caller
 * chooses. Each Add…Row method creates its editor and hands it to AddRow for placement. It then
 * sets the row's starting Value and connects the editor's user signal so that the new value is
 * stored and valueChanged(tag) is emitted. SetValue works the other way: it stores and shows a
 * value with the editor's signals blocked. Value returns the stored copy, not the editor's
 * content, so text typed but not yet applied shows only in EditText.
 */
#include "widgets/editors/PropertyGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "widgets/popup/PopupEdit.h"

namespace orlo {

TPropertyGrid::TPropertyGrid(QWidget* parent) : QFrame(parent), layout_(new QGridLayout(this))
{
    setFrameShape(QFrame::StyledPanel);
    layout_->setColumnStretch(1, 1);
    // With no rows yet, row 0 takes all spare height; AddRow then moves this stretch to the line
    // below the last row.
    layout_->setRowStretch(0, 1); // moves down as rows are added: the space below the rows
    layout_->setVerticalSpacing(2);
}

TPropertyGrid::TRow& TPropertyGrid::AddRow(int tag, const QString& caption, TEditor kind, QWidget* editor)
{
    // The new row goes on the line after the rows added so far.
    const int line = static_cast<int>(rows_.size());
    auto* label = new QLabel(caption, this);
    label->setBuddy(editor);
    editor->setParent(this);
    editor->setAccessibleName(caption);
    // For example, tag 7 gives the name "PropertyRow7".
    editor->setObjectName(QStringLiteral("PropertyRow%1").arg(tag));
    layout_->setRowStretch(line, 0);
    layout_->addWidget(label, line, 0);
    layout_->addWidget(editor, line, 1);
    layout_->setRowStretch(line + 1, 1);
    // The returned reference stays valid after later insertions, because std::map does not move
    // its elements.
    return rows_.insert_or_assign(tag, TRow{label, kind, editor, QVariant()}).first->second;
}

void TPropertyGrid::AddDropDownRow(int tag, const QString& caption, const QStringList& entries)
{
    auto* box = new QComboBox;
    box->addItems(entries);
    TRow& row = AddRow(tag, caption, TEditor::DropDownList, box);
    // Entry 0 is the starting value, matching the entry a combo box shows after addItems.
    row.Value = 0;
    // activated fires only for the user's choices, so a programmatic setCurrentIndex in SetValue
    // does not reach here.
    connect(box, &QComboBox::activated, this, [this, tag](int entry) {
        rows_.at(tag).Value = entry;
        emit valueChanged(tag);
    });
}

void TPropertyGrid::AddTextRow(int tag, const QString& caption, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setToolTip(hint);
    edit->setPlaceholderText(hint);
    edit->setClearButtonEnabled(true);
    TRow& row = AddRow(tag, caption, TEditor::Text, edit);
    row.Value = QString();
    // Typing alone applies nothing; Enter hands the text over.
    connect(edit, &QLineEdit::returnPressed, this, [this, tag, edit] {
        // The row is looked up by tag when the signal fires, and takes the text as it stands at
        // that moment.
        rows_.at(tag).Value = edit->text();
        emit valueChanged(tag);
    });
}

void TPropertyGrid::AddPopupRow(int tag, const QString& caption)
{
    auto* edit = new TPopupEdit;
    TRow& row = AddRow(tag, caption, TEditor::Popup, edit);
    row.Value = QString();
    connect(edit, &TPopupEdit::popupRequested, this, [this, tag] { emit popupRequested(tag); });
    // The pop-up host posts its result into the box; that is the row's new value.
    connect(edit, &TPopupEdit::valuePosted, this, [this, tag, edit] {
        rows_.at(tag).Value = edit->text();
        emit valueChanged(tag);
    });
}

const TPropertyGrid::TRow* TPropertyGrid::Find(int tag) const
{
    const auto it = rows_.find(tag);
    return it == rows_.end() ? nullptr : &it->second;
}

TPropertyGrid::TEditor TPropertyGrid::EditorKind(int tag) const
{
    const TRow* row = Find(tag);
    // An unknown tag reports Text.
    return row ? row->Kind : TEditor::Text;
}

QVariant TPropertyGrid::Value(int tag) const
{
    const TRow* row = Find(tag);
    return row ? row->Value : QVariant();
}

void TPropertyGrid::SetValue(int tag, const QVariant& value)
{
    const auto it = rows_.find(tag);
    if (it == rows_.end())
        return;
    TRow& row = it->second;
    row.Value = value;
    // The editor's signals are blocked so that showing the value announces nothing to listeners.
    const QSignalBlocker quiet(row.Editor);
    switch (row.Kind) {
    case TEditor::DropDownList:
        static_cast<QComboBox*>(row.Editor)->setCurrentIndex(value.toInt());
        break;
    case TEditor::Text:
    case TEditor::Popup:
        // Pop-up rows are cast to QLineEdit too, since TPopupEdit derives from it.
        static_cast<QLineEdit*>(row.Editor)->setText(value.toString());
        // The cursor goes to position 0 so that a long text shows its beginning.
        static_cast<QLineEdit*>(row.Editor)->setCursorPosition(0);
        break;
    }
}

QString TPropertyGrid::EditText(int tag) const
{
    const TRow* row = Find(tag);
    // A drop-down row, or an unknown tag, has no edit text.
    if (!row || row->Kind == TEditor::DropDownList)
        return {};
    return static_cast<QLineEdit*>(row->Editor)->text();
}

void TPropertyGrid::SetHighlighted(int tag, bool highlighted)
{
    const TRow* row = Find(tag);
    if (!row)
        return;
    QFont font = row->Label->font();
    font.setBold(highlighted);
    row->Label->setFont(font);
    // A highlighted caption is bold and drawn in the palette's Link colour.
    row->Label->setForegroundRole(highlighted ? QPalette::Link : QPalette::WindowText);
}

bool TPropertyGrid::IsHighlighted(int tag) const
{
    const TRow* row = Find(tag);
    // The highlight is read back from the label's bold font.
    return row && row->Label->font().bold();
}

QWidget* TPropertyGrid::Editor(int tag) const
{
    const TRow* row = Find(tag);
    return row ? row->Editor : nullptr;
}

TPopupEdit* TPropertyGrid::PopupEditor(int tag) const
{
    const TRow* row = Find(tag);
    return row && row->Kind == TEditor::Popup ? static_cast<TPopupEdit*>(row->Editor) : nullptr;
}

QString TPropertyGrid::Caption(int tag) const
{
    const TRow* row = Find(tag);
    return row ? row->Label->text() : QString();
}

QStringList TPropertyGrid::Captions() const
{
    QStringList captions;
    // Walks the layout rather than rows_, because the map is ordered by tag while the layout is
    // ordered top to bottom.
    for (int line = 0; line < layout_->rowCount(); ++line)
        if (QLayoutItem* item = layout_->itemAtPosition(line, 0))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                captions << label->text();
    return captions;
}

} // namespace orlo
