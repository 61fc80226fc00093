#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTextEdit>

#include <array>
#include <cstdint>
#include <functional>

#include "widgets/editors/ColorComboBox.h"

class QAction;
class QTextCharFormat;

namespace orlo {

class TActionPropertiesHelper;

// The formatting commands a rich-text box offers.
enum class TRichEditCommand : std::int32_t {
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Bullets,
    FontSizeUp,
    FontSizeDown,
    Count
};

// Binds one rich-text box to formatting commands and to the font name, colour, size and
// character-set boxes of a toolbar: the commands act on the box's selection and show its state
// (checked, enabled), the boxes follow the selection and change it. F5 in the box inserts the
// date and time. Nothing given to it is owned; a box or command destroyed meanwhile is simply
// forgotten. Set the rich-text box first, then the commands and boxes.
class TRichEditController : public QObject {
    Q_OBJECT
public:
    explicit TRichEditController(QObject* owner = nullptr);
    ~TRichEditController() override;

    void SetRichEdit(QTextEdit* box);
    QTextEdit* GetRichEdit() const { return edit_; }

    // Any QComboBox works; a QFontComboBox offers the installed fonts.
    void SetFontNameCombo(QComboBox* box);
    void SetColorCombo(TColorComboBox* box);
    // Filled here with the sizes 5 to 44.
    void SetFontSizeCombo(QComboBox* box);
    // Filled here with the eighteen character-set names.
    void SetCharSetCombo(QComboBox* box);

    // Takes over the command's execution and its enabled and checked state; the state is kept
    // up to date here (when the selection or the box changes and when the event loop goes
    // idle), so a command list that shares the action must leave its state alone.
    void SetAction(TRichEditCommand command, QAction* action);
    QAction* GetAction(TRichEditCommand command) const;
    void Execute(TRichEditCommand command);
    void UpdateActions();

    // The boxes follow the selection.
    void SyncFontName();
    void SyncColor();
    void SyncFontSize();
    void SyncCharset();

    // The moment F5 inserts (the current local time unless a test sets it).
    std::function<QDateTime()> Now;
    // The text F5 inserts: the short date, a blank, the long time, in the user's locale.
    static QString DateTimeText(const QDateTime& moment);

signals:
    // The user changed the formatting of the box through a command or a toolbar box.
    void Formatted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChange();
    void FontNameChange();
    void ColorChange();
    void FontSizeChange();
    void CharsetChange();
    void InsertDateTime();
    void UpdateAction(TRichEditCommand command, QAction& action) const;
    bool IsChecked(TRichEditCommand command) const;
    // Applies a character format to the selection (to what is typed next when nothing is
    // selected), as the user's own edit: the box gets the input focus back first.
    void MergeFormat(const QTextCharFormat& format);
    QTextCharFormat SelectionFormat() const;

    QPointer<QTextEdit> edit_;
    QObject* editObject_ = nullptr; // the same box, only ever compared
    QPointer<QComboBox> fontName_;
    QPointer<TColorComboBox> color_;
    QPointer<QComboBox> fontSize_;
    QPointer<QComboBox> charset_;
    TActionPropertiesHelper* actions_; // child object
    std::array<QMetaObject::Connection, 3> editConnections_{};
    QMetaObject::Connection fontNameConnection_;
    QMetaObject::Connection colorConnection_;
    QMetaObject::Connection fontSizeConnection_;
    QMetaObject::Connection charsetConnection_;
};

} // namespace orlo
