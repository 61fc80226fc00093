#pragma once

#include <QToolBar>

#include <array>

#include "controllers/notes/RichEditController.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QWidget;

namespace orlo {

class TColorComboBox;

// The toolbar boxes of a rich-text box: font name, character set, colour and size.
enum class TRichEditBox { FontName, Charset, Color, FontSize };

// One box with its object name, accessible name ("Font", "Charset", "Color", "Font Size") and
// width, not yet given to a controller.
QWidget* CreateRichEditBox(TRichEditBox which, QWidget* parent);

// Gives the boxes to the controller in the order it needs them (its rich-text box must be set).
void AttachRichEditBoxes(TRichEditController& controller, QComboBox* fontName, QComboBox* charset,
                         TColorComboBox* color, QComboBox* fontSize);

// The formatting commands as actions of their own ("Bold", "Italic", ... "Font Size Down"),
// for a window without the program's command list.
std::array<QAction*, static_cast<std::size_t>(TRichEditCommand::Count)> CreateRichEditActions(QObject* parent);

// A complete formatting toolbar for a rich-text box: "Bold", "Italic", "Underline", the font,
// character-set and colour boxes, "Font Size Up", "Font Size Down", the size box, "Align
// Left", "Align Center", "Align Right", "Bullets"; bound to the controller, whose rich-text box
// must already be set.
QToolBar* CreateRichEditToolbar(TRichEditController& controller, QWidget* parent);

} // namespace orlo
