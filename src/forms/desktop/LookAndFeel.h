#pragma once

#include <QString>

#include <cstdint>

class QApplication;

namespace orlo {

class TCommandSet;
class TTMApplicationPropManager;

// The look-and-feel kinds as the options store them.
enum class TLookAndFeelKind : std::int32_t {
    Flat = 0,
    Standard = 1,
    UltraFlat = 2,
    Office2003 = 3,
};

// The style sheet that gives a kind its frames on top of the Fusion style (empty for the
// standard, raised look). A kind out of range counts as UltraFlat, the default.
QString LookAndFeelStyleSheet(std::int32_t kind);

// The name of the Qt style the application was last given here (the platform's own until then).
QString AppliedLookAndFeelStyle();

// Applies the look of the whole application. With `nativeStyle` the platform's own style and
// palette (as the application had them before the first call) are used and the kind has no
// visible effect, as a native look draws its own frames; otherwise the Fusion style with the
// kind's palette and style sheet. Nothing is re-polished when the look is already applied.
void ApplyLookAndFeel(QApplication& app, std::int32_t kind, bool nativeStyle);

// The "Standard", "Flat" and "UltraFlat" commands: one exclusive, checkable group whose checked
// entry follows the "LookAndFeel" option (none for the Office 2003 kind, which only the
// options dialog chooses). Choosing one stores its kind in the options and applies it to the
// whole application at once (the options' "NativeStyle" flag still decides whether the
// native style wins). The options must outlive the command set.
void DefineLookAndFeelCommands(TCommandSet& commands, TTMApplicationPropManager& options);

} // namespace orlo
