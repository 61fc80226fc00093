/*
 * Options dialog with five tab pages. The constructor builds the pages, then LoadControls fills
 * them from the application options and the facade. ActionOk writes them back in a fixed order and
 * saves the settings file. Password protection is edited in workingPassword_ and reaches the
 * facade only on OK. The SMTP test runs on a worker thread with the page's values copied into a
 * fresh options object; it reports back by posting to the dialog's thread, and the destructor
 * cancels and joins it.
 */
#include "forms/options/FrmOptions.h"

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "forms/options/FrmSetPassword.h"
#include "forms/options/HotKeyChoice.h"
#include "model/core/TMFacade.h"
#include "platform/TMPasswordStore.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {
namespace {

// Settings key for the index of the page last left open; RestorePlacement reads it and
// StorePlacement writes it.
constexpr const char* ActivePageKey = "Options/ActivePage";
// AuthenticationChanged replaces this port with the implicit-TLS port only when "Login(TLS)" is
// chosen.
constexpr int SMTPDefaultPort = 25;
constexpr int SMTPImplicitTLSPort = 465;

const char* const LoginNoteText =
    "With \"Login\" the password may travel unencrypted unless the server offers STARTTLS. "
    "Prefer \"Login(TLS)\" or port 465.";
const char* const KeyringNoteText = "The system keyring is not available: the password is kept for this run only.";
const char* const HotKeysNoteText = "Global hot keys need an X11 session.";

// One caption per hot-key row. The array's size is HotKeyRows, so the caption count must match the
// row count at compile time.
constexpr std::array<const char*, TFrmOptions::HotKeyRows> HotKeyCaptions = {"Restore", "Minimize", "Create new task"};
// The modifier boxes in the order shown, with their bits.
constexpr std::array<const char*, 4> ModifierCaptions = {"Ctrl", "Shift", "Alt", "Win"};
// Same order as ModifierCaptions: box m of a row stands for bit ModifierBits[m], and a choice's
// modifiers are the OR of the bits of its checked boxes.
constexpr std::array<int, 4> ModifierBits = {THotKeyChoice::Ctrl, THotKeyChoice::Shift, THotKeyChoice::Alt,
                                             THotKeyChoice::Win};

QCheckBox* NewCheckBox(const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setAccessibleName(caption);
    return box;
}

// Word-wrapped, with its text also as the accessible name.
QLabel* NewNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    return label;
}

// A label in front of a control that names it for assistive technology too.
void AddRow(QFormLayout& form, const QString& caption, QWidget* control)
{
    // The label is parented to the control's parent widget, so it lives on the same page.
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    QString name = caption;
    // A doubled "&" shows as a literal "&" in the label, so the accessible name gets it single:
    // "Format Estimated&&Actual Time:" becomes "Format Estimated&Actual Time:".
    control->setAccessibleName(name.replace("&&", "&"));
    form.addRow(label, control);
}

} // namespace

TFrmOptions::TFrmOptions(TOptionsDialogSetup setup, QWidget* parent)
    : TFrmBase(parent), setup_(std::move(setup)), pages_(new QTabWidget(this))
{
    setWindowTitle("Options");
    pages_->setAccessibleName("Options pages");
    pages_->addTab(BuildGeneralPage(), "General");
    pages_->addTab(BuildAppearancePage(), "Appearance");
    pages_->addTab(BuildTasksListPage(), "Tasks List");
    pages_->addTab(BuildSMTPPage(), "SMTP");
    pages_->addTab(BuildHotKeysPage(), "Global Hotkeys");
    pages_->setCurrentIndex(SMTP); // the first time; later the page last left open

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Ok is the default button, so Enter accepts the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ActionOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { ActionCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);

    // Runs last because it writes to controls on every page.
    LoadControls();
}

TFrmOptions::~TFrmOptions()
{
    // A test still running is told to stop; its results go nowhere once the dialog is gone.
    testCancel_ = true;
    // join waits for the worker to return. The worker sees testCancel_ only through the test
    // function it runs.
    if (testThread_.joinable())
        testThread_.join();
}

QWidget* TFrmOptions::BuildGeneralPage()
{
    auto* page = new QWidget(this);
    autoRun_ = NewCheckBox("Automatically load program when I log in", page);
    minimized_ = NewCheckBox("Run program minimized", page);
    protection_ = NewCheckBox("Password protection", page);
    changePassword_ = new QPushButton("Change Password...", page);
    changePassword_->setAccessibleName("Change Password...");
    autoSave_ = new QSpinBox(page);
    // Minutes from 1 to 60; the undo limit below takes 0 to 10000 edits.
    autoSave_->setRange(1, 60);
    autoSave_->setAccessibleName("Autosave every");
    undoLimit_ = new QSpinBox(page);
    undoLimit_->setRange(0, 10000);
    undoLimit_->setAccessibleName("Undo up to");
    minimizeByEsc_ = NewCheckBox("Minimize by the 'Esc' button", page);
    minimizeToTray_ = NewCheckBox("Minimize to tray", page);
    associateFiles_ = NewCheckBox("Open database files (.otdb) with this program", page);
    notifications_ = NewCheckBox("Show desktop notifications for reminders", page);

    auto* password = new QHBoxLayout;
    password->addWidget(protection_);
    password->addWidget(changePassword_);
    password->addStretch();
    // "Autosave every [2] min": a number between its words.
    const auto numberRow = [page](const char* before, QSpinBox* box, const char* after) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(before, page);
        // The buddy lets the label's mnemonic move the focus to the box.
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        row->addWidget(new QLabel(after, page));
        row->addStretch();
        return row;
    };
    QHBoxLayout* autoSave = numberRow("Autosave every  ", autoSave_, "min ");
    QHBoxLayout* undo = numberRow("Undo up to  ", undoLimit_, "edits ");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(autoRun_);
    layout->addWidget(minimized_);
    layout->addLayout(password);
    layout->addLayout(autoSave);
    layout->addLayout(undo);
    layout->addWidget(minimizeByEsc_);
    layout->addWidget(minimizeToTray_);
    layout->addWidget(associateFiles_);
    layout->addWidget(notifications_);
    layout->addStretch();

    // Connected here, but LoadControls blocks this signal while it sets the stored state, so
    // loading never asks for a password.
    connect(protection_, &QCheckBox::toggled, this, &TFrmOptions::ProtectionToggled);
    connect(changePassword_, &QPushButton::clicked, this, &TFrmOptions::ChangePassword);
    return page;
}

QWidget* TFrmOptions::BuildAppearancePage()
{
    auto* page = new QWidget(this);
    lookAndFeel_ = new QComboBox(page);
    // The index is the stored look-and-feel value, and LoadControls clamps it to 0..3.
    lookAndFeel_->addItems({"Flat", "Standard", "Ultra Flat", "Office2003"});
    nativeStyle_ = NewCheckBox("Native Style", page);
    auto* form = new QFormLayout;
    AddRow(*form, "Look and Feel:", lookAndFeel_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(nativeStyle_);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::BuildTasksListPage()
{
    auto* page = new QWidget(this);
    rowHeight_ = new QSpinBox(page);
    // 0 stands for automatic row height, as the row's label says.
    rowHeight_->setRange(0, 40);
    crossOut_ = NewCheckBox("Strike out completed tasks", page);
    plainNote_ = NewCheckBox("Show note as plain text", page);
    roundEA_ = new QComboBox(page);
    // The stored value is this index, clamped to 0..2 on load.
    roundEA_->addItems({"Default", "In Hours", "In Days"});
    auto* form = new QFormLayout;
    AddRow(*form, "Grid Row Height (0 - AutoHeight):", rowHeight_);
    form->addRow(crossOut_);
    form->addRow(plainNote_);
    AddRow(*form, "Format Estimated&&Actual Time:", roundEA_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::BuildSMTPPage()
{
    auto* page = new QWidget(this);
    host_ = new QLineEdit(page);
    user_ = new QLineEdit(page);
    password_ = new QLineEdit(page);
    // Hides the typed characters.
    password_->setEchoMode(QLineEdit::Password);
    port_ = new QSpinBox(page);
    // The full TCP port range.
    port_->setRange(1, 65535);
    senderName_ = new QLineEdit(page);
    senderEMail_ = new QLineEdit(page);
    authentication_ = new QComboBox(page);
    // Index 0 is none, 1 is Login and 2 is Login(TLS). AuthenticationChanged and the test both go
    // by these indices.
    authentication_->addItems({"None", "Login", "Login(TLS)"});
    loginNote_ = NewNote(LoginNoteText, page);
    keyringNote_ = NewNote(KeyringNoteText, page);
    test_ = new QPushButton("Test...", page);
    test_->setAccessibleName("Test...");
    testStatus_ = new QLabel(page);
    testStatus_->setAccessibleName("Test status");
    testStatus_->setWordWrap(true);

    auto* port = new QWidget(page);
    auto* portLayout = new QHBoxLayout(port);
    portLayout->setContentsMargins(0, 0, 0, 0);
    // Reparented into the holder widget, so the box and its "(Default: 25)" note share one form
    // row.
    port_->setParent(port);
    portLayout->addWidget(port_);
    portLayout->addWidget(new QLabel("(Default: 25)", port));
    portLayout->addStretch();

    auto* form = new QFormLayout;
    AddRow(*form, "Host:", host_);
    // The port row shows its note beside the box.
    auto* portLabel = new QLabel("Port:", page);
    portLabel->setBuddy(port_);
    port_->setAccessibleName("Port:");
    form->addRow(portLabel, port);
    AddRow(*form, "Authentication:", authentication_);
    // A row with an empty label puts the note under the field column.
    form->addRow(QString(), loginNote_);
    AddRow(*form, "User:", user_);
    AddRow(*form, "Password:", password_);
    form->addRow(QString(), keyringNote_);
    AddRow(*form, "Sender Name:", senderName_);
    AddRow(*form, "Sender E-Mail:", senderEMail_);

    auto* test = new QHBoxLayout;
    test->addWidget(test_);
    test->addWidget(testStatus_, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(test);
    layout->addStretch();

    // Fires for user choices and for any change made in code while the signal is not blocked.
    connect(authentication_, &QComboBox::currentIndexChanged, this, &TFrmOptions::AuthenticationChanged);
    connect(test_, &QPushButton::clicked, this, &TFrmOptions::StartTest);
    return page;
}

QWidget* TFrmOptions::BuildHotKeysPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout;
    QStringList keyNames = HotKeyNames();
    // For example, names ["A", "B"] become ["", "A", "B"], so "A" has index 1 and index 0 means no
    // key. LoadControls and StoreHotKeys both pass the index as the key number.
    keyNames.prepend(QString()); // item 0: no key, so an item's index is its key number
    for (int row = 0; row < HotKeyRows; ++row) {
        THotKeyRow& keys = hotKeys_.at(std::size_t(row));
        const QString caption = HotKeyCaptions.at(std::size_t(row));
        keys.Enabled = NewCheckBox(caption, page);
        grid->addWidget(keys.Enabled, row, 0);
        for (std::size_t m = 0; m < ModifierCaptions.size(); ++m) {
            keys.Modifiers.at(m) = NewCheckBox(ModifierCaptions.at(m), page);
            // Every row uses the same four modifier captions, so the description says which row a
            // box belongs to.
            keys.Modifiers.at(m)->setAccessibleDescription(caption);
            grid->addWidget(keys.Modifiers.at(m), row, int(m) + 1);
        }
        keys.Key = new QComboBox(page);
        keys.Key->addItems(keyNames);
        keys.Key->setMaxVisibleItems(20);
        keys.Key->setAccessibleName(caption + " key");
        grid->addWidget(keys.Key, row, 5);
        // row is captured by value, so each check box updates only its own row.
        connect(keys.Enabled, &QCheckBox::toggled, this, [this, row] { UpdateHotKeyRow(row); });
    }
    hotKeysNote_ = NewNote(HotKeysNoteText, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(hotKeysNote_);
    layout->addStretch();
    return page;
}

// Returns the box in the given row that stands for the modifier bit, or null when the bit is none
// of ModifierBits.
QCheckBox* TFrmOptions::HotKeyModifierBox(int row, int bit) const
{
    for (std::size_t m = 0; m < ModifierBits.size(); ++m)
        if (ModifierBits.at(m) == bit)
            return hotKeys_.at(std::size_t(row)).Modifiers.at(m);
    return nullptr;
}

void TFrmOptions::LoadControls()
{
    const TTMApplicationPropManager& options = setup_.Options;
    autoRun_->setChecked(options.GetAutoRun());
    minimized_->setChecked(options.GetMinimizeOnStartUp());
    autoSave_->setValue(options.GetAutoSaveMin());
    undoLimit_->setValue(options.GetUndoLimit());
    minimizeByEsc_->setChecked(options.GetMinimizeByEsc());
    minimizeToTray_->setChecked(options.GetMinimizeToTray());
    associateFiles_->setChecked(options.GetAssociateFiles());
    notifications_->setChecked(options.GetShowNotifications());

    // The password belongs to the open database; nothing to protect (or nothing that could be
    // saved) leaves the controls off.
    const bool database = setup_.Facade && setup_.Facade->IsOpen() && !setup_.Facade->IsReadOnly();
    // Copied even when protection is off. ProtectionToggled then reuses this password instead of
    // asking for a new one.
    if (setup_.Facade)
        workingPassword_ = setup_.Facade->GetPassword();
    {
        // Blocking toggled keeps ProtectionToggled from prompting for a password while the stored
        // state is loaded.
        const QSignalBlocker block(protection_);
        protection_->setChecked(setup_.Facade && setup_.Facade->IsPasswordProtected());
    }
    protection_->setEnabled(database);
    changePassword_->setEnabled(database && protection_->isChecked());

    // Out-of-range stored values take the nearest end; for example, 7 becomes 3 ("Office2003").
    lookAndFeel_->setCurrentIndex(std::clamp(options.GetLookAndFeel(), 0, 3));
    nativeStyle_->setChecked(options.GetNativeStyle());

    rowHeight_->setValue(options.GetGridRowHeight());
    crossOut_->setChecked(options.GetCrossOutDone());
    plainNote_->setChecked(options.GetNoteAsPlainText());
    roundEA_->setCurrentIndex(std::clamp(options.GetRoundEA(), 0, 2));

    host_->setText(QString::fromStdString(options.GetSMTPHost()));
    user_->setText(QString::fromStdString(options.GetSMTPUser()));
    password_->setText(QString::fromStdString(options.GetSMTPPassword()));
    port_->setValue(options.GetSMTPPort());
    senderName_->setText(QString::fromStdString(options.GetSMTPSenderName()));
    senderEMail_->setText(QString::fromStdString(options.GetSMTPSenderEMail()));
    // The note shows when there is no password store or the store does not persist.
    keyringNote_->setVisible(!setup_.PasswordStore || !setup_.PasswordStore->IsPersistent());
    {
        // Loading the stored type is no choice of the user: the port stays as stored.
        const QSignalBlocker block(authentication_);
        authentication_->setCurrentIndex(std::clamp(options.GetSMTPType(), 0, 2));
    }
    // Stored Login(TLS) with port 25 is an example: AuthenticationChanged would set 465, and the
    // next line puts 25 back. The call still updates the enabling of user and password and the
    // login note.
    const int port = port_->value();
    AuthenticationChanged(authentication_->currentIndex());
    port_->setValue(port);

    const auto& keys = options.GetHotKeys();
    for (int row = 0; row < HotKeyRows; ++row) {
        THotKeyRow& controls = hotKeys_.at(std::size_t(row));
        // Rows beyond the stored list start with the default choice and unchecked.
        const bool stored = std::size_t(row) < keys.size();
        const THotKeyChoice choice = stored ? HotKeyChoiceFromText(keys.at(std::size_t(row)).Key) : THotKeyChoice{};
        controls.Enabled->setChecked(stored && keys.at(std::size_t(row)).Enabled);
        for (std::size_t m = 0; m < ModifierBits.size(); ++m)
            controls.Modifiers.at(m)->setChecked((choice.Modifiers & ModifierBits.at(m)) != 0);
        // The index is the key number because of the empty item 0.
        controls.Key->setCurrentIndex(choice.Key);
        // Called directly because setChecked emits toggled only when the state changes.
        UpdateHotKeyRow(row);
    }
    hotKeysNote_->setVisible(!setup_.HotKeysSupported);
}

std::optional<std::string> TFrmOptions::AskNewPassword()
{
    // A function given in the setup replaces the password dialog.
    if (setup_.AskNewPassword)
        return setup_.AskNewPassword();
    return TFrmSetPassword::AskNewPassword(setup_.Prompt, this);
}

void TFrmOptions::ProtectionToggled(bool checked)
{
    // Asks only when no password is held yet. On cancel the box is unchecked under a blocker, so
    // this slot does not run again.
    if (checked && workingPassword_.empty()) {
        if (const auto password = AskNewPassword()) {
            workingPassword_ = *password;
        } else {
            const QSignalBlocker block(protection_);
            protection_->setChecked(false);
        }
    }
    // Enabled only while protection is both available and on.
    changePassword_->setEnabled(protection_->isEnabled() && protection_->isChecked());
}

void TFrmOptions::ChangePassword()
{
    if (const auto password = AskNewPassword())
        workingPassword_ = *password;
}

void TFrmOptions::AuthenticationChanged(int index)
{
    user_->setEnabled(index > 0);
    password_->setEnabled(index > 0);
    loginNote_->setVisible(index == 1);
    // The port changes only while it is still the default, so a custom port such as 587 is kept.
    if (index == 2 && port_->value() == SMTPDefaultPort)
        port_->setValue(SMTPImplicitTLSPort);
}

void TFrmOptions::UpdateHotKeyRow(int row)
{
    THotKeyRow& controls = hotKeys_.at(std::size_t(row));
    const bool enabled = controls.Enabled->isChecked();
    for (QCheckBox* box : controls.Modifiers)
        box->setEnabled(enabled);
    controls.Key->setEnabled(enabled);
}

void TFrmOptions::StartTest()
{
    // Ignored while a test runs or when the setup gives no test function.
    if (TestRunning() || !setup_.TestSMTP)
        return;
    // A finished worker that has not been joined must be joined first, because assigning to a
    // joinable std::thread terminates the program.
    if (testThread_.joinable())
        testThread_.join();
    // The values on the page, not the stored options.
    auto page = std::make_shared<TTMApplicationPropManager>();
    page->SetSMTPHost(host_->text().trimmed().toStdString());
    page->SetSMTPPort(port_->value());
    page->SetSMTPUser(user_->text().toStdString());
    page->SetSMTPPassword(password_->text().toStdString());
    page->SetSMTPType(authentication_->currentIndex());
    page->SetSMTPSenderName(senderName_->text().toStdString());
    page->SetSMTPSenderEMail(senderEMail_->text().trimmed().toStdString());
    // The CA file has no control on the page, so it comes from the stored options.
    page->SetSMTPCAFile(setup_.Options.GetSMTPCAFile());

    testDone_ = false;
    testCancel_ = false;
    test_->setEnabled(false);
    testStatus_->clear();
    // The function is copied into the worker, so the worker does not read setup_.
    const auto test = setup_.TestSMTP;
    testThread_ = std::thread([this, test, page] {
        // Posted to the dialog: when it is gone first, Qt drops what is still queued.
        const auto post = [this](const QString& text, bool done) {
            // The queued call runs the lambda on the dialog's thread, where its widgets may be
            // touched.
            QMetaObject::invokeMethod(
                this,
                [this, text, done] {
                    if (done)
                        FinishTest(text);
                    else
                        testStatus_->setText(text);
                },
                Qt::QueuedConnection);
        };
        std::string result;
        try {
            // Progress texts are posted with done false; the result is posted once at the end with
            // done true.
            result = test(
                *page, [&post](const std::string& text) { post(QString::fromStdString(text), false); }, testCancel_);
        } catch (const std::exception& error) {
            // An exception's message becomes the result, so the test still finishes and the button
            // comes back.
            result = error.what();
        }
        post(QString::fromStdString(result), true);
    });
}

void TFrmOptions::FinishTest(const QString& result)
{
    testDone_ = true;
    testStatus_->setText(result);
    // Re-enables the button that StartTest disabled.
    test_->setEnabled(true);
}

void TFrmOptions::StoreSMTPOptions()
{
    TTMApplicationPropManager& options = setup_.Options;
    const std::string password = password_->text().toStdString();
    // The password goes to the keyring (or stays in memory for this run), never to a file.
    if (setup_.PasswordStore && password != options.GetSMTPPassword())
        setup_.PasswordStore->Save(TTMPasswordStore::SMTPPasswordKey, password);
    options.SetSMTPHost(host_->text().trimmed().toStdString());
    options.SetSMTPUser(user_->text().toStdString());
    options.SetSMTPPassword(password);
    options.SetSMTPPort(port_->value());
    options.SetSMTPType(authentication_->currentIndex());
    options.SetSMTPSenderName(senderName_->text().toStdString());
    options.SetSMTPSenderEMail(senderEMail_->text().trimmed().toStdString());
}

void TFrmOptions::StoreHotKeys()
{
    TTMApplicationPropManager& options = setup_.Options;
    std::vector<THotKey> keys = options.GetHotKeys();
    // Only a stored list with at least HotKeyRows entries is updated; with a shorter list none of
    // the rows' choices are written.
    if (keys.size() < std::size_t(HotKeyRows))
        return;
    for (int row = 0; row < HotKeyRows; ++row) {
        const THotKeyRow& controls = hotKeys_.at(std::size_t(row));
        THotKeyChoice choice;
        choice.Key = controls.Key->currentIndex();
        for (std::size_t m = 0; m < ModifierBits.size(); ++m)
            if (controls.Modifiers.at(m)->isChecked())
                choice.Modifiers |= ModifierBits.at(m);
        // Entries past HotKeyRows are kept as they were.
        keys.at(std::size_t(row)) = {HotKeyTextFromChoice(choice), controls.Enabled->isChecked()};
    }
    options.SetHotKeys(std::move(keys));
}

void TFrmOptions::ActionOk()
{
    TTMApplicationPropManager& options = setup_.Options;
    // 1. The general options; their change callback applies them.
    options.SetAutoRun(autoRun_->isChecked());
    options.SetMinimizeOnStartUp(minimized_->isChecked());
    options.SetMinimizeToTray(minimizeToTray_->isChecked());
    options.SetMinimizeByEsc(minimizeByEsc_->isChecked());
    options.SetGridRowHeight(rowHeight_->value());
    options.SetAutoSaveMin(autoSave_->value());
    options.SetUndoLimit(undoLimit_->value());
    options.SetRoundEA(roundEA_->currentIndex());
    options.SetAssociateFiles(associateFiles_->isChecked());
    options.SetShowNotifications(notifications_->isChecked());

    // 2. The protection, saved at once so that the file's header holds it. The password is
    // kept also when protection is switched off.
    if (setup_.Facade && protection_->isEnabled()) {
        setup_.Facade->SetPasswordProtected(protection_->isChecked());
        setup_.Facade->SetPassword(workingPassword_);
        if (setup_.SaveDatabase)
            setup_.SaveDatabase();
    }

    // 3. Appearance and SMTP.
    options.SetLookAndFeel(lookAndFeel_->currentIndex());
    options.SetNativeStyle(nativeStyle_->isChecked());
    StoreSMTPOptions();

    // 4. The task list.
    options.SetCrossOutDone(crossOut_->isChecked());
    options.SetNoteAsPlainText(plainNote_->isChecked());

    // 5. The hot keys, grabbed again once their file is written.
    StoreHotKeys();

    // 6. The settings file.
    options.SaveSettings();
    if (setup_.ReloadHotKeys)
        setup_.ReloadHotKeys();
    accept();
}

void TFrmOptions::RestorePlacement(QSettings& settings)
{
    TFrmBase::RestorePlacement(settings);
    // The default is the SMTP page, and a stored index outside the page range is ignored.
    const int page = settings.value(ActivePageKey, int(SMTP)).toInt();
    if (page >= 0 && page < pages_->count())
        pages_->setCurrentIndex(page);
}

void TFrmOptions::StorePlacement(QSettings& settings)
{
    TFrmBase::StorePlacement(settings);
    settings.setValue(ActivePageKey, pages_->currentIndex());
}

bool TFrmOptions::Execute(TOptionsDialogSetup setup, QWidget* parent)
{
    // The dialog lives on the stack, so its destructor has stopped and joined any test before
    // Execute returns.
    TFrmOptions dialog(std::move(setup), parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace orlo
