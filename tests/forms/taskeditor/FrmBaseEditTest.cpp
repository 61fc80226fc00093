/*
 * Tests the base edit dialog through a small subclass with one name field that must not be empty.
 * The subclass supplies the hooks the base calls: clearing for a new record, loading from and
 * saving to a TNameData, validating with an optional focus, and two flags a test flips to refuse
 * Enter or Escape. Each test points the base's settings folder at a temporary folder and clears it
 * afterwards, so placement files land only there. The cases cover the caption, the OK button's
 * link to Modified, validation, keys, closing a popup host and remembered geometry.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include "TestDoubles.h"
#include "widgets/dialogs/FrmBaseEdit.h"

namespace orlo {
namespace {

// The edited record. Deriving from IFrmEditData lets SetData take it and DataAs<TNameData> hand it
// back.
struct TNameData : IFrmEditData {
    QString Name;
};

// A form with one field: a name that must not be empty.
class TFrmNameEdit : public TFrmBaseEdit {
    Q_OBJECT
public:
    // The field and buttons exist before WatchForChanges, so edits to name mark the form modified.
    // SetData comes last, because the load hooks it leads to use name.
    TFrmNameEdit(TMode mode, TNameData* edited) : TFrmBaseEdit(nullptr, mode, QStringLiteral("Name"))
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        layout->addWidget(name);
        layout->addWidget(CreateButtons(this));
        WatchForChanges(name);
        SetData(edited);
    }

    QLineEdit* name;
    // Read by the Can… overrides on each key press, so a test may change them after construction.
    bool acceptByEnter = true;
    bool cancelByEsc = true;

protected:
    void InitControls() override { name->clear(); }
    void LoadFromData() override { name->setText(DataAs<TNameData>()->Name); }
    void SaveToData() override { DataAs<TNameData>()->Name = name->text(); }
    // Only turns ok off, never on, and moves focus only when asked.
    void Validate(bool& ok, QString& message, bool focus) override
    {
        if (name->text().isEmpty()) {
            ok = false;
            message = QStringLiteral("You must fill 'Name'");
            if (focus)
                name->setFocus();
        }
    }
    bool CanAcceptByEnter() const override { return acceptByEnter; }
    bool CanCancelByEsc() const override { return cancelByEsc; }
};

// Counts ClosePopup calls, so a test can see the form close its host rather than itself.
class THost : public IPopupEditHost {
public:
    void ClosePopup() override { ++closed; }
    int closed = 0;
};

class FrmBaseEditTest : public ::testing::Test {
protected:
    void SetUp() override { TFrmBase::SetSettingsFolder(QString::fromStdString(folder.Path().string())); }
    void TearDown() override { TFrmBase::SetSettingsFolder(QString()); }
    test::TTempDir folder;
};

TEST_F(FrmBaseEditTest, captionNamesTheModeAndEditModeLoadsTheData)
{
    TNameData data;
    data.Name = QStringLiteral("Groceries");
    // Edit mode loads "Groceries" into the field. A New form given the same data still starts
    // empty.
    TFrmNameEdit editForm(TFrmBaseEdit::TMode::Edit, &data);
    EXPECT_EQ(editForm.windowTitle(), QStringLiteral("Name [ Edit ]"));
    EXPECT_EQ(editForm.name->text(), QStringLiteral("Groceries"));
    TFrmNameEdit newForm(TFrmBaseEdit::TMode::New, &data);
    EXPECT_EQ(newForm.windowTitle(), QStringLiteral("Name [ New ]"));
    EXPECT_TRUE(newForm.name->text().isEmpty());
}

TEST_F(FrmBaseEditTest, okIsEnabledExactlyWhileModified)
{
    TNameData data;
    TFrmNameEdit form(TFrmBaseEdit::TMode::Edit, &data);
    // Loading data does not count as a change, so OK starts disabled. Typing enables both the
    // button and the action.
    EXPECT_FALSE(form.Modified());
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.name->setText(QStringLiteral("x"));
    EXPECT_TRUE(form.Modified());
    EXPECT_TRUE(form.OkButton()->isEnabled());
    EXPECT_TRUE(form.OkAction()->isEnabled());
    // Calling SetData again resets the modified state.
    form.SetData(&data); // re-initialised: unmodified again
    EXPECT_FALSE(form.OkButton()->isEnabled());
}

TEST_F(FrmBaseEditTest, failedValidationShowsTheMessageAndKeepsTheDataUntouched)
{
    TNameData data;
    data.Name = QStringLiteral("kept");
    TFrmNameEdit form(TFrmBaseEdit::TMode::Edit, &data);
    QStringList messages;
    // Messages are collected through the hook instead of a message box.
    form.ShowMessage = [&messages](const QString& text) { messages << text; };
    form.name->clear();
    form.ActionOk();
    EXPECT_EQ(messages, QStringList{QStringLiteral("You must fill 'Name'")});
    EXPECT_FALSE(form.Accepted());
    // A failed OK writes nothing back. The valid second OK sets the result to Accepted and stores
    // the new name.
    EXPECT_EQ(data.Name, QStringLiteral("kept"));

    form.name->setText(QStringLiteral("new name"));
    form.ActionOk();
    EXPECT_TRUE(form.Accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(data.Name, QStringLiteral("new name"));
}

TEST_F(FrmBaseEditTest, enterAndEscapeFollowTheFormsRules)
{
    struct TCase {
        const char* label;
        int key;
        bool acceptByEnter;
        bool cancelByEsc;
        bool closes;
        bool accepted;
    };
    // Each case says whether the key closes the form, and whether it accepts it and writes the
    // name back.
    const TCase cases[] = {
        {"Enter accepts", Qt::Key_Return, true, true, true, true},
        {"Enter refused by the form", Qt::Key_Return, false, true, false, false},
        {"keypad Enter accepts", Qt::Key_Enter, true, true, true, true},
        {"Escape cancels", Qt::Key_Escape, true, true, true, false},
        {"Escape refused by the form", Qt::Key_Escape, true, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TNameData data;
        TFrmNameEdit form(TFrmBaseEdit::TMode::New, &data);
        form.acceptByEnter = c.acceptByEnter;
        form.cancelByEsc = c.cancelByEsc;
        form.show();
        form.name->setText(QStringLiteral("task"));
        // The result is set to -1 first, so any close shows up as a change from it.
        form.setResult(-1);
        // The keypad Enter needs KeypadModifier to arrive as that key.
        QTest::keyClick(form.name, static_cast<Qt::Key>(c.key),
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(form.result() != -1, c.closes);
        EXPECT_EQ(form.Accepted(), c.accepted);
        EXPECT_EQ(data.Name == QStringLiteral("task"), c.accepted);
    }
}

TEST_F(FrmBaseEditTest, hostedFormClosesItsHostInsteadOfItself)
{
    TNameData data;
    TFrmNameEdit form(TFrmBaseEdit::TMode::New, &data);
    THost host;
    // Hosted, OK and Cancel each call ClosePopup once, and Accepted follows the action taken.
    form.SetHostEdit(&host);
    EXPECT_TRUE(form.IsHosted());
    form.name->setText(QStringLiteral("x"));
    form.ActionOk();
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(form.Accepted());
    form.ActionCancel();
    EXPECT_EQ(host.closed, 2);
    EXPECT_FALSE(form.Accepted());
    form.SetHostEdit(nullptr);
    EXPECT_FALSE(form.IsHosted());
}

// The geometry goes under Default/Geometry in a file named after the class with .dsk in the
// settings folder, and is there by the time the first form is gone. A new form of the class shows
// at the same size, 432 by 321.
TEST_F(FrmBaseEditTest, placementIsKeptInTheClassNamedFileBetweenRuns)
{
    TNameData data;
    const QString file = QString::fromStdString(folder.File("TFrmNameEdit.dsk"));
    {
        TFrmNameEdit form(TFrmBaseEdit::TMode::New, &data);
        EXPECT_EQ(form.PlacementFile(), file);
        form.show();
        form.resize(432, 321);
        form.ActionCancel();
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(QStringLiteral("Default/Geometry")));
    TFrmNameEdit again(TFrmBaseEdit::TMode::New, &data);
    again.show();
    EXPECT_EQ(again.size(), QSize(432, 321));
}

TEST_F(FrmBaseEditTest, withoutSettingsFolderNothingIsWritten)
{
    // An empty folder gives an empty PlacementFile, and the temporary folder stays empty.
    TFrmBase::SetSettingsFolder(QString());
    TNameData data;
    TFrmNameEdit form(TFrmBaseEdit::TMode::New, &data);
    EXPECT_TRUE(form.PlacementFile().isEmpty());
    form.show();
    form.ActionCancel();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

} // namespace
} // namespace orlo

#include "FrmBaseEditTest.moc"
