/*
 * Gives every dialog a window size and place that is kept in an INI file named after its class, in
 * a folder shared by all dialogs of the program. The placement is read when the form is first
 * shown as a window and written by done() while the window is still visible. A restored_ flag
 * makes the read happen once per object. Derived forms extend RestorePlacement and StorePlacement,
 * which receive the already opened QSettings.
 */
#include "widgets/dialogs/FrmBase.h"

#include <QDir>
#include <QSettings>
#include <QShowEvent>

namespace orlo {
namespace {

// A function-local static, created on first use, so every TFrmBase reads and writes the same
// folder.
QString& Folder()
{
    static QString folder;
    return folder;
}

constexpr const char* PlacementSection = "Default";

} // namespace

TFrmBase::TFrmBase(QWidget* parent) : QDialog(parent) {}

void TFrmBase::SetSettingsFolder(const QString& folder)
{
    Folder() = folder;
}

QString TFrmBase::SettingsFolder()
{
    return Folder();
}

QString TFrmBase::FormClassName() const
{
    const QString name = QString::fromLatin1(metaObject()->className());
    // Example: "orlo::TFrmInputText" finds "::" at 4, mid(6) gives "TFrmInputText", so the file is
    // "TFrmInputText.dsk".
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

QString TFrmBase::PlacementFile() const
{
    if (Folder().isEmpty())
        return {};
    return QDir(Folder()).filePath(FormClassName() + QLatin1String(".dsk"));
}

void TFrmBase::RestorePlacementNow()
{
    // Set before the checks, so a form with no folder or inactive placement is not tried again on
    // each later show.
    restored_ = true;
    const QString file = PlacementFile();
    if (file.isEmpty() || !placementActive_)
        return;
    QSettings settings(file, QSettings::IniFormat);
    RestorePlacement(settings);
}

void TFrmBase::SavePlacementNow()
{
    const QString file = PlacementFile();
    if (file.isEmpty() || !placementActive_)
        return;
    QSettings settings(file, QSettings::IniFormat);
    StorePlacement(settings);
    settings.sync();
}

void TFrmBase::ActionOk()
{
    done(QDialog::Accepted);
}

void TFrmBase::ActionCancel()
{
    done(QDialog::Rejected);
}

void TFrmBase::RestorePlacement(QSettings& settings)
{
    settings.beginGroup(QLatin1String(PlacementSection));
    const QByteArray geometry = settings.value(QLatin1String("Geometry")).toByteArray();
    settings.endGroup();
    // A missing file or key gives an empty array, and the form keeps its default geometry.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void TFrmBase::StorePlacement(QSettings& settings)
{
    settings.beginGroup(QLatin1String(PlacementSection));
    settings.setValue(QLatin1String("Geometry"), saveGeometry());
    settings.endGroup();
}

void TFrmBase::showEvent(QShowEvent* event)
{
    // A window comes to the screen once per run of the dialog; a drop-down shows it each time.
    if (!restored_ && isWindow())
        RestorePlacementNow();
    QDialog::showEvent(event);
}

void TFrmBase::done(int result)
{
    // Only a visible top-level window has a geometry worth keeping; embedded forms and hidden
    // dialogs save nothing.
    if (isWindow() && isVisible())
        SavePlacementNow();
    QDialog::done(result);
}

} // namespace orlo
