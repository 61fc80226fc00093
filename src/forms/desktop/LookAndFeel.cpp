/*
 * Switches the application's Qt style, palette and style sheet between the platform's own look and
 * Fusion-based looks for four kinds, and defines three checkable commands that choose among those
 * kinds. The first ApplyLookAndFeel records the native style and palette and seeds the record of
 * the last style set. The Use helpers change a setting only when it differs from the current one.
 * DefineLookAndFeelCommands ties the commands to the "LookAndFeel" option and applies the look as
 * soon as a command is chosen.
 */
#include "forms/desktop/LookAndFeel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "controllers/framework/CommandSet.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

namespace {

// Flat: buttons and bars without raised bevels; a thin line shows where a button is.
const char* const FlatSheet = R"(
QToolBar { border: none; }
QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px; }
QToolButton:hover { border-color: palette(mid); }
QToolButton:pressed, QToolButton:checked { border-color: palette(dark); background: palette(midlight); }
QPushButton { border: 1px solid palette(mid); border-radius: 2px; padding: 4px 12px; background: palette(button); }
QPushButton:hover { border-color: palette(dark); }
QPushButton:pressed { background: palette(midlight); }
QPushButton:default { border-color: palette(highlight); }
QPushButton:disabled { color: palette(mid); }
)";

// UltraFlat: no frames at all until the mouse is over a control, which is then filled.
const char* const UltraFlatSheet = R"(
QMenuBar { border: none; }
QToolBar { border: none; spacing: 1px; }
QStatusBar::item { border: none; }
QToolButton { border: none; padding: 3px; }
QToolButton:hover { background: palette(midlight); }
QToolButton:pressed, QToolButton:checked { background: palette(mid); }
QPushButton { border: 1px solid palette(midlight); padding: 4px 12px; background: palette(base); }
QPushButton:hover { background: palette(midlight); }
QPushButton:pressed { background: palette(mid); }
QPushButton:default { border-color: palette(highlight); }
QPushButton:disabled { color: palette(mid); }
QDockWidget::title { background: palette(window); padding: 3px; }
)";

// The style name and palette that the application had natively.
struct TNativeLook {
    QString StyleName;
    QPalette Palette;
};

// The platform's own look, taken before this unit first changes anything.
const TNativeLook& NativeLook(const QApplication& app)
{
    // A function-local static is built on the first call only; later calls return that first
    // snapshot whatever `app` they are given.
    static const TNativeLook look{app.style()->name(), QApplication::palette()};
    return look;
}

// The style last set here. The application's style cannot tell: while a style sheet is set,
// it is the sheet's style, which wraps the real one and has no name.
QString& AppliedStyle()
{
    // Empty until ApplyLookAndFeel first seeds it with the native style name.
    static QString name;
    return name;
}

// A light blue palette reminiscent of the office suites of that time.
QPalette Office2003Palette(const QPalette& base)
{
    // A copy of `base` with six roles replaced; the other roles, such as text colours, are kept
    // from `base`.
    QPalette palette = base;
    palette.setColor(QPalette::Window, QColor(0xD6, 0xE4, 0xF5));
    palette.setColor(QPalette::Button, QColor(0xC4, 0xDA, 0xF7));
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xEE, 0xFB));
    palette.setColor(QPalette::Mid, QColor(0x8D, 0xB2, 0xE3));
    palette.setColor(QPalette::Dark, QColor(0x4A, 0x74, 0xB5));
    palette.setColor(QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
    return palette;
}

void UseStyle(const QString& name)
{
    // The comparison ignores case, so asking for "fusion" while "Fusion" is applied changes
    // nothing.
    if (AppliedStyle().compare(name, Qt::CaseInsensitive) == 0)
        return;
    // An unknown name makes the factory return null; the style and the recorded name then stay as
    // they were. QApplication takes ownership of a style it is given.
    if (QStyle* style = QStyleFactory::create(name)) {
        QApplication::setStyle(style);
        AppliedStyle() = name;
    }
}

void UsePalette(const QPalette& palette)
{
    // The palette is set only when it differs from the current one.
    if (QApplication::palette() != palette)
        QApplication::setPalette(palette);
}

void UseStyleSheet(QApplication& app, const QString& sheet)
{
    // The sheet is set only when it differs from the current one.
    if (app.styleSheet() != sheet)
        app.setStyleSheet(sheet);
}

// Maps a kind to its menu command. Office2003 and any other value fall into the default branch,
// which is the UltraFlat command.
TCommand CommandOf(TLookAndFeelKind kind)
{
    switch (kind) {
    case TLookAndFeelKind::Flat:
        return TCommand::LookAndFeelFlat;
    case TLookAndFeelKind::Standard:
        return TCommand::LookAndFeelStandard;
    default:
        return TCommand::LookAndFeelUltraFlat;
    }
}

} // namespace

QString AppliedLookAndFeelStyle()
{
    return AppliedStyle();
}

QString LookAndFeelStyleSheet(std::int32_t kind)
{
    // Office2003 uses Flat's frames; its own look comes from its palette.
    switch (static_cast<TLookAndFeelKind>(kind)) {
    case TLookAndFeelKind::Standard:
        return {};
    case TLookAndFeelKind::Flat:
    case TLookAndFeelKind::Office2003:
        return QString::fromLatin1(FlatSheet);
    case TLookAndFeelKind::UltraFlat:
        break;
    }
    return QString::fromLatin1(UltraFlatSheet);
}

void ApplyLookAndFeel(QApplication& app, std::int32_t kind, bool nativeStyle)
{
    const TNativeLook& native = NativeLook(app);
    // With the native name seeded, a later request for the style already in use is skipped by
    // UseStyle. For example, if the native style is already Fusion, the first Fusion request does
    // nothing.
    if (AppliedStyle().isEmpty())
        AppliedStyle() = native.StyleName;
    if (nativeStyle) {
        // The sheet is cleared first so that no Fusion-era frames stay on top of the native style.
        UseStyleSheet(app, {});
        UseStyle(native.StyleName);
        UsePalette(native.Palette);
        return;
    }
    UseStyle(QStringLiteral("Fusion"));
    // The palette comes from the style just set, which is Fusion when the factory could create it.
    const QPalette standard = QApplication::style()->standardPalette();
    UsePalette(kind == static_cast<std::int32_t>(TLookAndFeelKind::Office2003) ? Office2003Palette(standard)
                                                                               : standard);
    // The sheet is set after the palette, and its palette() references are drawn from the
    // application palette.
    UseStyleSheet(app, LookAndFeelStyleSheet(kind));
}

void DefineLookAndFeelCommands(TCommandSet& commands, TTMApplicationPropManager& options)
{
    // Optional exclusivity: the Office 2003 kind leaves all three unchecked.
    auto* group = new QActionGroup(&commands);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TLookAndFeelKind kind :
         {TLookAndFeelKind::Standard, TLookAndFeelKind::Flat, TLookAndFeelKind::UltraFlat}) {
        const TCommand command = CommandOf(kind);
        const auto value = static_cast<std::int32_t>(kind);
        QAction* action = commands.Action(command);
        action->setCheckable(true);
        group->addAction(action);
        // The starting check comes from the stored option.
        action->setChecked(options.GetLookAndFeel() == value);
        // The first callback refreshes the command's enabled state and check mark from the option;
        // the second runs when the command is chosen.
        commands.Define(
            command,
            [&options, value](QAction& own) {
                own.setEnabled(true);
                own.setChecked(options.GetLookAndFeel() == value);
            },
            [&options, action, value] {
                // Choosing the checked entry again unchecks it in an optional group: keep it.
                action->setChecked(true);
                // The option is stored before the look is applied, so the stored and the visible
                // kind agree.
                options.SetLookAndFeel(value);
                // In an application without widgets the cast yields null; the kind is then stored
                // but not applied.
                if (auto* app = qobject_cast<QApplication*>(QApplication::instance()))
                    ApplyLookAndFeel(*app, value, options.GetNativeStyle());
            });
    }
}

} // namespace orlo
