/*
 * Builds the formatting controls of a rich-text box: four combo boxes, one action per
 * TRichEditCommand, and a toolbar that lays them out and gives them to a TRichEditController. Both
 * tables are indexed by enum value, so their entries must follow the order of TRichEditBox and
 * TRichEditCommand. CreateRichEditBox and CreateRichEditActions let another window take these
 * parts one by one. CreateRichEditToolbar builds and binds the whole set.
 */
#include "forms/notepanel/RichEditToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFontComboBox>
#include <QToolBar>

#include "widgets/editors/ColorComboBox.h"

namespace orlo {
namespace {

// A box's object name, its untranslated caption and its fixed width in pixels; a width of 0 leaves
// the box at its own size.
struct TBoxInfo {
    const char* Name;
    const char* Caption;
    int Width;
};

// Indexed by TRichEditBox, so the rows follow FontName, Charset, Color, FontSize.
constexpr TBoxInfo Boxes[] = {
    {"NoteFontName", "Font", 94},
    {"NoteCharset", "Charset", 95},
    {"NoteColor", "Color", 0},
    {"NoteFontSize", "Font Size", 36},
};

// The object name and untranslated caption of one formatting action.
struct TCommandCaption {
    const char* Name;
    const char* Caption;
};

// In the order of TRichEditCommand.
constexpr TCommandCaption Commands[] = {
    {"ActionBold", "Bold"},
    {"ActionItalic", "Italic"},
    {"ActionUnderline", "Underline"},
    {"ActionAlignLeft", "Align Left"},
    {"ActionAlignCenter", "Align Center"},
    {"ActionAlignRight", "Align Right"},
    {"ActionBullets", "Bullets"},
    {"ActionFontSizeUp", "Font Size Up"},
    {"ActionFontSizeDown", "Font Size Down"},
};
static_assert(std::size(Commands) == static_cast<std::size_t>(TRichEditCommand::Count));

} // namespace

QWidget* CreateRichEditBox(TRichEditBox which, QWidget* parent)
{
    const TBoxInfo& info = Boxes[static_cast<std::size_t>(which)];
    QComboBox* box = nullptr;
    // QFontComboBox fills itself with the installed font families, and the colour box is the
    // program's own combo. The character-set and size boxes start empty.
    switch (which) {
    case TRichEditBox::FontName:
        box = new QFontComboBox(parent);
        break;
    case TRichEditBox::Color:
        box = new TColorComboBox(parent);
        break;
    case TRichEditBox::Charset:
    case TRichEditBox::FontSize:
        box = new QComboBox(parent);
        break;
    }
    box->setObjectName(QString::fromLatin1(info.Name));
    // Translated once and used as both the accessible name and the tool tip.
    const QString caption = QObject::tr(info.Caption);
    box->setAccessibleName(caption);
    box->setToolTip(caption);
    // The colour box has width 0, so it keeps its own size hint.
    if (info.Width > 0)
        box->setFixedWidth(info.Width);
    // Starts disabled, whoever owns the box.
    box->setEnabled(false); // until a rich-text box is there to format
    return box;
}

void AttachRichEditBoxes(TRichEditController& controller, QComboBox* fontName, QComboBox* charset,
                         TColorComboBox* color, QComboBox* fontSize)
{
    controller.SetFontNameCombo(fontName);
    controller.SetColorCombo(color);
    controller.SetFontSizeCombo(fontSize);
    controller.SetCharSetCombo(charset);
    // Narrow boxes still show their whole entries when open.
    for (QComboBox* box : {fontName, charset, static_cast<QComboBox*>(color), fontSize})
        if (box)
            box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    // Runs last, after every box has been set on the controller.
    controller.UpdateActions();
}

std::array<QAction*, static_cast<std::size_t>(TRichEditCommand::Count)> CreateRichEditActions(QObject* parent)
{
    // Starts as all nulls, and the loop fills each slot from the Commands row with the same index.
    std::array<QAction*, static_cast<std::size_t>(TRichEditCommand::Count)> actions{};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto* action = new QAction(QObject::tr(Commands[i].Caption), parent);
        action->setObjectName(QString::fromLatin1(Commands[i].Name));
        // The tool tip repeats the translated caption.
        action->setToolTip(action->text());
        actions[i] = action;
    }
    return actions;
}

QToolBar* CreateRichEditToolbar(TRichEditController& controller, QWidget* parent)
{
    // The title "Note" also becomes the toolbar's accessible name.
    auto* toolbar = new QToolBar(QObject::tr("Note"), parent);
    toolbar->setObjectName("RichEditToolbar");
    toolbar->setAccessibleName(toolbar->windowTitle());
    // The actions are parented to the toolbar, so they are destroyed with it.
    const auto actions = CreateRichEditActions(toolbar);
    for (std::size_t i = 0; i < actions.size(); ++i)
        controller.SetAction(static_cast<TRichEditCommand>(i), actions[i]);
    // Maps a command to its slot in the array.
    const auto action = [&actions](TRichEditCommand command) { return actions[static_cast<std::size_t>(command)]; };
    const auto box = [toolbar](TRichEditBox which) {
        // Each case of CreateRichEditBox builds a QComboBox or a subclass of it, so this cast
        // holds.
        return static_cast<QComboBox*>(CreateRichEditBox(which, toolbar));
    };
    auto* fontName = box(TRichEditBox::FontName);
    auto* charset = box(TRichEditBox::Charset);
    // The colour slot was built as a TColorComboBox, which the controller needs for its colour
    // combo.
    auto* color = static_cast<TColorComboBox*>(box(TRichEditBox::Color));
    auto* fontSize = box(TRichEditBox::FontSize);

    using C = TRichEditCommand;
    // The order of these calls is the order of the toolbar, from left to right.
    toolbar->addActions({action(C::Bold), action(C::Italic), action(C::Underline)});
    toolbar->addSeparator();
    toolbar->addWidget(fontName);
    toolbar->addWidget(charset);
    toolbar->addWidget(color);
    toolbar->addActions({action(C::FontSizeUp), action(C::FontSizeDown)});
    toolbar->addWidget(fontSize);
    toolbar->addSeparator();
    toolbar->addActions({action(C::AlignLeft), action(C::AlignCenter), action(C::AlignRight), action(C::Bullets)});
    // The boxes are given to the controller only after they are on the toolbar and after all
    // actions are set.
    AttachRichEditBoxes(controller, fontName, charset, color, fontSize);
    return toolbar;
}

} // namespace orlo
