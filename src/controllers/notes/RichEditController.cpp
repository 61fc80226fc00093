/*
 * Connects one QTextEdit with a fixed set of formatting commands and four toolbar boxes: font
 * name, colour, font size and character set. Each command number is registered with the action
 * helper, whose update callback goes to UpdateAction and whose execute callback goes to Execute.
 * The edit's cursor, format and selection signals all run SelectionChange, which resyncs every box
 * and then the actions. Changes made in the boxes reach the edit as char-format merges through
 * MergeFormat, which also emits Formatted. An event filter on the edit inserts the date and time
 * on F5 and refreshes enablement when the edit is enabled or disabled.
 */
#include "controllers/notes/RichEditController.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <cmath>

#include "controllers/framework/ActionPropertiesHelper.h"
#include "richtext/RichTextFormat.h"
#include "richtext/RtfCharsets.h"
#include "widgets/editors/ColorComboBox.h"

namespace orlo {
namespace {

// The size box lists every whole size from 5 to 44, which is 40 entries.
constexpr int SmallestListedSize = 5;
constexpr int LargestListedSize = 44;
// The character-set value merged into the format of every newly attached edit.
constexpr int DefaultCharset = 1;

std::int32_t Number(TRichEditCommand command)
{
    return static_cast<std::int32_t>(command);
}

bool IsCheckable(TRichEditCommand command)
{
    // Size up and size down are one-shot commands; every other command shows a checked state.
    return command != TRichEditCommand::FontSizeUp && command != TRichEditCommand::FontSizeDown;
}

Qt::Alignment Horizontal(Qt::Alignment alignment)
{
    // Vertical flags are stripped, so the alignment tests compare horizontal flags only.
    return alignment & Qt::AlignHorizontal_Mask;
}

// The character set named in the toolbar's list, or none.
const RtfCharset* CharsetByValue(int value)
{
    // The first charset in the toolbar list with the value wins.
    for (const RtfCharset& charset : RtfToolbarCharsets())
        if (charset.value == value)
            return &charset;
    return nullptr;
}

const RtfCharset* CharsetByName(const QString& name)
{
    for (const RtfCharset& charset : RtfToolbarCharsets())
        if (charset.name == name)
            return &charset;
    return nullptr;
}

} // namespace

TRichEditController::TRichEditController(QObject* owner)
    : QObject(owner), Now([] { return QDateTime::currentDateTime(); }), actions_(new TActionPropertiesHelper(this))
{
    // One action slot for each command from 0 to Count - 1; Count itself only marks the end.
    for (int i = 0; i < Number(TRichEditCommand::Count); ++i) {
        const auto command = static_cast<TRichEditCommand>(i);
        actions_->RegisterAction(
            i, [this, command](QAction* action) { UpdateAction(command, *action); },
            [this, command](QAction*) { Execute(command); });
    }
}

TRichEditController::~TRichEditController()
{
    // edit_ is a QPointer, so a box that is already destroyed is skipped.
    if (edit_)
        edit_->removeEventFilter(this);
}

void TRichEditController::SetRichEdit(QTextEdit* box)
{
    if (box == edit_)
        return;
    if (edit_)
        edit_->removeEventFilter(this);
    // The old box's three signal connections are dropped before the new box is wired up.
    for (QMetaObject::Connection& connection : editConnections_)
        disconnect(connection);
    edit_ = box; // a QPointer: forgotten when the box is destroyed
    editObject_ = box;
    if (box) {
        box->installEventFilter(this);
        // The default charset is merged into the new box's current format, so typing starts in it.
        QTextCharFormat format;
        SetCharset(format, DefaultCharset);
        box->mergeCurrentCharFormat(format);
        editConnections_[0] =
            connect(box, &QTextEdit::cursorPositionChanged, this, &TRichEditController::SelectionChange);
        editConnections_[1] =
            connect(box, &QTextEdit::currentCharFormatChanged, this, &TRichEditController::SelectionChange);
        editConnections_[2] = connect(box, &QTextEdit::selectionChanged, this, &TRichEditController::SelectionChange);
    }
    // Enablement and checked states now follow the new box, or show no box at all.
    UpdateActions();
}

void TRichEditController::SetFontNameCombo(QComboBox* box)
{
    // The old connection is always dropped first, so setting the same box twice does not connect
    // it twice.
    disconnect(fontNameConnection_);
    fontName_ = box;
    if (!box)
        return;
    fontNameConnection_ = connect(box, &QComboBox::activated, this, &TRichEditController::FontNameChange);
    SyncFontName();
}

void TRichEditController::SetColorCombo(TColorComboBox* box)
{
    disconnect(colorConnection_);
    color_ = box;
    // The colour box is connected only when an edit is already set, so it has to be set after
    // SetRichEdit.
    if (!edit_ || !box)
        return;
    colorConnection_ = connect(box, &TColorComboBox::colorChanged, this, &TRichEditController::ColorChange);
    SyncColor();
}

void TRichEditController::SetFontSizeCombo(QComboBox* box)
{
    // Setting the same box again returns early, leaving its list and connection as they were.
    if (box == fontSize_)
        return;
    disconnect(fontSizeConnection_);
    fontSize_ = box;
    if (!box)
        return;
    // Refilling emits no signals; the box shows a size only after the next selection change, since
    // nothing syncs it here.
    const QSignalBlocker quiet(box);
    box->clear();
    for (int size = SmallestListedSize; size <= LargestListedSize; ++size)
        box->addItem(QString::number(size));
    fontSizeConnection_ = connect(box, &QComboBox::activated, this, &TRichEditController::FontSizeChange);
}

void TRichEditController::SetCharSetCombo(QComboBox* box)
{
    if (box == charset_)
        return;
    disconnect(charsetConnection_);
    charset_ = box;
    if (!box)
        return;
    {
        const QSignalBlocker quiet(box);
        box->clear();
        for (const RtfCharset& charset : RtfToolbarCharsets())
            box->addItem(charset.name);
    }
    charsetConnection_ = connect(box, &QComboBox::activated, this, &TRichEditController::CharsetChange);
    SyncCharset();
}

void TRichEditController::SetAction(TRichEditCommand command, QAction* action)
{
    // Checkability is set before the update, so UpdateAction knows whether to set a checked state.
    if (action)
        action->setCheckable(IsCheckable(command));
    actions_->SetAction(Number(command), action);
    if (action)
        UpdateAction(command, *action);
}

QAction* TRichEditController::GetAction(TRichEditCommand command) const
{
    return actions_->GetAction(Number(command));
}

void TRichEditController::UpdateActions()
{
    actions_->UpdateActions();
    // The boxes are usable only with an edit that is enabled and not read-only.
    const bool usable = edit_ && edit_->isEnabled() && !edit_->isReadOnly();
    for (QComboBox* box : {fontName_.data(), static_cast<QComboBox*>(color_.data()), fontSize_.data(), charset_.data()})
        if (box)
            box->setEnabled(usable);
}

void TRichEditController::UpdateAction(TRichEditCommand command, QAction& action) const
{
    action.setEnabled(edit_ && edit_->isEnabled() && !edit_->isReadOnly());
    // IsChecked dereferences edit_, so it is called only when an edit exists.
    if (action.isCheckable())
        action.setChecked(edit_ && IsChecked(command));
}

QTextCharFormat TRichEditController::SelectionFormat() const
{
    return edit_ ? edit_->currentCharFormat() : QTextCharFormat();
}

// Requires a non-null edit_.
bool TRichEditController::IsChecked(TRichEditCommand command) const
{
    const QTextCharFormat format = SelectionFormat();
    const Qt::Alignment alignment = Horizontal(edit_->alignment());
    switch (command) {
    case TRichEditCommand::Bold:
        // Any weight from Bold upward, such as Black, counts as bold.
        return format.fontWeight() >= QFont::Bold;
    case TRichEditCommand::Italic:
        return format.fontItalic();
    case TRichEditCommand::Underline:
        return format.fontUnderline();
    case TRichEditCommand::AlignLeft:
        // Left is checked whenever no other horizontal flag is set, including when no alignment is
        // set.
        return !(alignment & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify));
    case TRichEditCommand::AlignCenter:
        return (alignment & Qt::AlignHCenter) != 0;
    case TRichEditCommand::AlignRight:
        return (alignment & Qt::AlignRight) != 0;
    case TRichEditCommand::Bullets:
        return edit_->textCursor().currentList() != nullptr;
    default:
        return false;
    }
}

void TRichEditController::MergeFormat(const QTextCharFormat& format)
{
    // Toolbar boxes take the input focus when clicked; the change is the user's edit of the
    // box, so the box has it back before the change arrives.
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->mergeCurrentCharFormat(format);
    emit Formatted();
}

namespace {

// Falls back to the document's default font when the format has no size, and rounds half away from
// zero: 10.5 gives 11. A size of zero or less gives 0.
int PointSize(const QTextCharFormat& format, const QTextEdit& edit)
{
    const double size =
        format.fontPointSize() > 0 ? format.fontPointSize() : edit.document()->defaultFont().pointSizeF();
    return static_cast<int>(std::lround(size > 0 ? size : 0));
}

} // namespace

void TRichEditController::Execute(TRichEditCommand command)
{
    // A missing, disabled or read-only edit ignores every command.
    if (!edit_ || !edit_->isEnabled() || edit_->isReadOnly())
        return;
    const QTextCharFormat current = SelectionFormat();
    QTextCharFormat change;
    const auto align = [this](Qt::Alignment alignment) {
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->setAlignment(alignment);
        emit Formatted();
    };
    switch (command) {
    case TRichEditCommand::Bold:
        // Toggles against the selection's current state: bold becomes normal, anything lighter
        // becomes bold.
        change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        MergeFormat(change);
        break;
    case TRichEditCommand::Italic:
        change.setFontItalic(!current.fontItalic());
        MergeFormat(change);
        break;
    case TRichEditCommand::Underline:
        change.setFontUnderline(!current.fontUnderline());
        MergeFormat(change);
        break;
    case TRichEditCommand::AlignLeft:
        align(Qt::AlignLeft);
        break;
    case TRichEditCommand::AlignCenter:
        align(Qt::AlignHCenter);
        break;
    case TRichEditCommand::AlignRight:
        align(Qt::AlignRight);
        break;
    case TRichEditCommand::Bullets: {
        edit_->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = edit_->textCursor();
        // The edit block makes removing or creating the list a single undo step.
        cursor.beginEditBlock();
        // If the cursor's paragraph is in a list, every selected paragraph leaves its list;
        // otherwise the selection becomes a disc list.
        if (cursor.currentList()) {
            // Every selected paragraph leaves its list.
            QTextBlock block = edit_->document()->findBlock(cursor.selectionStart());
            const QTextBlock last = edit_->document()->findBlock(cursor.selectionEnd());
            for (;; block = block.next()) {
                if (QTextList* list = block.textList()) {
                    list->remove(block);
                    QTextCursor at(block);
                    QTextBlockFormat format = at.blockFormat();
                    // The paragraph's indent is reset to 0 after it leaves the list.
                    format.setIndent(0);
                    at.setBlockFormat(format);
                }
                // Stops at the last selected paragraph, or at an invalid block past the document's
                // end.
                if (block == last || !block.isValid())
                    break;
            }
        } else {
            cursor.createList(QTextListFormat::ListDisc);
        }
        cursor.endEditBlock();
        emit Formatted();
        break;
    }
    case TRichEditCommand::FontSizeUp:
        // A 10-point selection becomes 11 points.
        change.setFontPointSize(PointSize(current, *edit_) + 1);
        MergeFormat(change);
        break;
    case TRichEditCommand::FontSizeDown: {
        const int size = PointSize(current, *edit_);
        // Sizes never go below 1 point: at 1 point the command does nothing.
        if (size > 1) {
            change.setFontPointSize(size - 1);
            MergeFormat(change);
        }
        break;
    }
    case TRichEditCommand::Count:
        break;
    }
    // Refreshes the checked states, which may have changed with the format.
    UpdateActions();
}

void TRichEditController::SelectionChange()
{
    SyncFontName();
    SyncColor();
    SyncFontSize();
    SyncCharset();
    UpdateActions();
}

void TRichEditController::SyncFontName()
{
    if (!edit_ || !fontName_)
        return;
    const QTextCharFormat format = SelectionFormat();
    // The first family of the format, or the document's default family when there is none.
    QString name = format.fontFamilies().toStringList().value(0);
    if (name.isEmpty())
        name = edit_->document()->defaultFont().family();
    // The Windows bitmap font is shown under the name of its TrueType successor.
    if (name == QLatin1String("MS Sans Serif"))
        name = QStringLiteral("Microsoft Sans Serif");
    const QSignalBlocker quiet(fontName_.data());
    const int index = fontName_->findText(name);
    if (index >= 0)
        fontName_->setCurrentIndex(index);
    // An editable box shows the name even when it is not listed. A non-editable box shows no
    // selection for an unlisted name.
    if (fontName_->isEditable())
        fontName_->setEditText(name);
    else if (index < 0)
        fontName_->setCurrentIndex(-1);
}

void TRichEditController::FontNameChange()
{
    if (!edit_ || !fontName_)
        return;
    // Text typed into an editable box is trimmed, and a blank name is ignored.
    const QString name = fontName_->isEditable() ? fontName_->currentText().trimmed() : fontName_->currentText();
    if (name.isEmpty())
        return;
    QTextCharFormat change;
    change.setFontFamilies(QStringList{name});
    MergeFormat(change);
}

void TRichEditController::SyncColor()
{
    if (!edit_ || !color_)
        return;
    const QBrush foreground = SelectionFormat().foreground();
    const QSignalBlocker quiet(color_.data());
    // Text with no explicit foreground shows the edit palette's text colour.
    color_->setColor(foreground.style() == Qt::NoBrush ? edit_->palette().color(QPalette::Text) : foreground.color());
}

void TRichEditController::ColorChange()
{
    if (!edit_ || !color_)
        return;
    QTextCharFormat change;
    change.setForeground(color_->color());
    MergeFormat(change);
}

void TRichEditController::SyncFontSize()
{
    if (!edit_ || !fontSize_)
        return;
    const QSignalBlocker quiet(fontSize_.data());
    // A size that is not listed, such as 4 or 50, leaves the box's current entry as it was.
    const int index = fontSize_->findText(QString::number(PointSize(SelectionFormat(), *edit_)));
    if (index >= 0)
        fontSize_->setCurrentIndex(index);
}

void TRichEditController::FontSizeChange()
{
    if (!edit_ || !fontSize_ || fontSize_->currentIndex() < 0)
        return;
    bool ok = false;
    const int size = fontSize_->currentText().toInt(&ok);
    if (!ok || size < 1)
        return;
    QTextCharFormat change;
    change.setFontPointSize(size);
    MergeFormat(change);
}

void TRichEditController::SyncCharset()
{
    if (!edit_ || !charset_)
        return;
    // A charset missing from the toolbar list or from the box leaves the box as it was.
    const RtfCharset* charset = CharsetByValue(CharsetOf(SelectionFormat()));
    if (!charset)
        return;
    const int index = charset_->findText(charset->name);
    if (index < 0)
        return;
    const QSignalBlocker quiet(charset_.data());
    charset_->setCurrentIndex(index);
}

void TRichEditController::CharsetChange()
{
    if (!edit_ || !charset_ || charset_->currentIndex() < 0)
        return;
    // The box text is mapped back to its charset by display name.
    const RtfCharset* charset = CharsetByName(charset_->currentText());
    if (!charset)
        return;
    QTextCharFormat change;
    SetCharset(change, charset->value);
    MergeFormat(change);
}

QString TRichEditController::DateTimeText(const QDateTime& moment)
{
    const QLocale locale;
    // The long time format without the time zone, which Qt's long format appends.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // Trimming removes the space left behind: "h:mm:ss AP t" becomes "h:mm:ss AP".
    timeFormat = timeFormat.trimmed();
    // The short date, a space, then the time, both in the default locale.
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), timeFormat);
}

void TRichEditController::InsertDateTime()
{
    // Through the clipboard, so that the moment can be pasted elsewhere too.
    QGuiApplication::clipboard()->setText(DateTimeText(Now()));
    // Replaces the clipboard's contents. Requires a non-null edit_, which the event filter checks
    // before calling.
    edit_->paste();
}

bool TRichEditController::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as a plain object: the box may be half destroyed already (its destruction
    // sends events too), and a QPointer<QTextEdit> would cast it.
    const bool onBox = watched == editObject_;
    if (onBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only F5 with no modifier other than the keypad flag inserts the date and time.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F5 && held == Qt::NoModifier && edit_ && !edit_->isReadOnly()) {
            InsertDateTime();
            // The key is consumed, so the edit never receives F5 itself.
            return true;
        }
    }
    // A box enabled or disabled by its owner shows at once in the commands and boxes.
    if (onBox && event->type() == QEvent::EnabledChange)
        UpdateActions();
    // Every other event reaches the edit unchanged.
    return QObject::eventFilter(watched, event);
}

} // namespace orlo
