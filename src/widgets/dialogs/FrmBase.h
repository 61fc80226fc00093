#pragma once

#include <QDialog>
#include <QString>

class QSettings;

namespace orlo {

// A dialog that keeps its placement between runs: the file "<class name>.dsk" in the settings
// folder, section "Default". The folder is set once by the program (tests point it at a
// temporary folder); without a folder nothing is read or written.
class TFrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBase(QWidget* parent = nullptr);

    static void SetSettingsFolder(const QString& folder);
    static QString SettingsFolder();

    // The class name without its namespace, as the placement file is named.
    QString FormClassName() const;
    // Empty while no settings folder is set.
    QString PlacementFile() const;

    // A form hosted in a drop-down keeps no window placement of its own.
    void SetPlacementActive(bool active) { placementActive_ = active; }
    bool IsPlacementActive() const { return placementActive_; }

    // Reads and writes the placement file now (they also run when the form is first shown and
    // when it closes).
    void RestorePlacementNow();
    void SavePlacementNow();

    // OK and Cancel of this plain base simply close.
    virtual void ActionOk();
    virtual void ActionCancel();

protected:
    // Derived forms keep further values in the same file (their own sections).
    virtual void RestorePlacement(QSettings& settings);
    virtual void StorePlacement(QSettings& settings);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool placementActive_ = true;
    bool restored_ = false;
};

} // namespace orlo
