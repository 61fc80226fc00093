/*
 * Modal "Find Tasks" dialog: an editable combo of recent search texts, a "Search in note" box and
 * four scope buttons whose ids 0 to 3 become TFindTaskParam::Scope. Execute builds the dialog,
 * loads the caller's parameters into it and copies the result back only on accept. Accepting adds
 * the text to the recent list and remembers it as the last text. RestorePlacement and
 * StorePlacement keep the text, the recent list, the scope and the note flag in a "State" group
 * beside the base placement.
 */
#include "forms/findandlayouts/FrmFind.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "settings/CfgSet.h"

namespace orlo {
namespace {

constexpr const char* StateSection = "State";

} // namespace

TFrmFind::TFrmFind(QWidget* parent)
    : TFrmBase(parent), text_(new QComboBox(this)), inNote_(new QCheckBox(tr("Search in note"), this)),
      scope_(new QButtonGroup(this)), ok_(nullptr)
{
    setObjectName("FrmFind");
    setWindowTitle(tr("Find Tasks"));
    text_->setEditable(true);
    // The combo never adds typed text by itself; accept alone maintains the recent list.
    text_->setInsertPolicy(QComboBox::NoInsert);
    text_->setMinimumWidth(280);
    text_->setAccessibleName(tr("Text:"));
    text_->lineEdit()->setAccessibleName(tr("Text:"));
    inNote_->setChecked(true);

    auto* scopeBox = new QGroupBox(tr("Scope"), this);
    scopeBox->setAccessibleName(tr("Scope"));
    auto* scopeLayout = new QVBoxLayout(scopeBox);
    const char* captions[] = {"All Tasks", "Done Tasks", "Undone Tasks", "Use filter settings"};
    for (int value = 0; value < 4; ++value) {
        auto* button = new QRadioButton(tr(captions[value]), scopeBox);
        button->setAccessibleName(tr(captions[value]));
        scope_->addButton(button, value);
        scopeLayout->addWidget(button);
    }
    scope_->button(0)->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmFind::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmFind::reject);
    // OK stays disabled while the text is empty, so the default button cannot accept an empty
    // search.
    const auto updateOk = [this] { ok_->setEnabled(!text_->currentText().isEmpty()); };
    connect(text_, &QComboBox::currentTextChanged, this, updateOk);
    updateOk();

    auto* form = new QFormLayout;
    form->addRow(tr("Text:"), text_);
    form->addRow(QString(), inNote_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(scopeBox);
    layout->addWidget(buttons);
}

void TFrmFind::SetParam(const TFindTaskParam& param)
{
    RestorePlacementNow();
    ShowRecent();
    // An empty parameter text falls back to the last accepted search; for example, after a search
    // for "report" an empty parameter shows "report" again.
    text_->setEditText(QString::fromStdString(param.Text.empty() ? lastText_ : param.Text));
    // All text is selected, so typing replaces it.
    text_->lineEdit()->selectAll();
}

void TFrmFind::SetScope(std::int32_t scope)
{
    // A scope outside 0 to 3 is treated as 0 ("All Tasks").
    if (QAbstractButton* button = scope_->button(scope >= 0 && scope <= 3 ? scope : 0))
        button->setChecked(true);
}

TFindTaskParam TFrmFind::Param() const
{
    TFindTaskParam param;
    param.Text = text_->currentText().toStdString();
    // checkedId returns -1 when no button is checked, and that is mapped to scope 0.
    param.Scope = scope_->checkedId() < 0 ? 0 : scope_->checkedId();
    param.InNote = inNote_->isChecked();
    return param;
}

void TFrmFind::ShowRecent()
{
    // Clearing the combo also wipes its edit text, so the typed text is saved first and put back
    // afterwards.
    const QString typed = text_->currentText();
    text_->clear();
    for (const std::string& entry : recent_)
        text_->addItem(QString::fromStdString(entry));
    text_->setEditText(typed);
}

void TFrmFind::accept()
{
    const std::string text = text_->currentText().toStdString();
    // Empty text leaves the dialog open and changes nothing.
    if (text.empty())
        return;
    // recent_ is replaced by the result of AddRecentSearchText, capped at RecentLimit, and is
    // refilled into the combo before the dialog closes.
    recent_ = AddRecentSearchText(recent_, text, RecentLimit);
    lastText_ = text;
    ShowRecent();
    TFrmBase::accept();
}

void TFrmFind::RestorePlacement(QSettings& settings)
{
    TFrmBase::RestorePlacement(settings);
    settings.beginGroup(QLatin1String(StateSection));
    lastText_ = settings.value("Text", QString()).toString().toStdString();
    recent_ = SplitCommaText(settings.value("MRU", QString()).toString().toStdString());
    // A stored list longer than RecentLimit keeps only its first RecentLimit entries.
    if (recent_.size() > RecentLimit)
        recent_.resize(RecentLimit);
    SetScope(settings.value("Scope", 0).toInt());
    // A missing key defaults to "Y", and any stored value other than "N" leaves the box checked.
    inNote_->setChecked(settings.value("Note", "Y").toString() != "N");
    settings.endGroup();
}

void TFrmFind::StorePlacement(QSettings& settings)
{
    TFrmBase::StorePlacement(settings);
    settings.beginGroup(QLatin1String(StateSection));
    settings.setValue("Text", QString::fromStdString(lastText_));
    settings.setValue("MRU", QString::fromStdString(JoinCommaText(recent_)));
    // The scope is saved through Param(), so a state with no button checked is stored as 0.
    settings.setValue("Scope", Param().Scope);
    settings.setValue("Note", inNote_->isChecked() ? "Y" : "N");
    settings.endGroup();
}

bool TFrmFind::Execute(TFindTaskParam& param, QWidget* parent)
{
    TFrmFind dialog(parent);
    dialog.SetParam(param);
    // On cancel, param is left exactly as the caller passed it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    param = dialog.Param();
    return true;
}

} // namespace orlo
