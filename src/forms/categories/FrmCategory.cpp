/*
 * Shows a modal dialog that edits the name and image of a category data object owned by the
 * caller. The constructor builds a name field and an image combo box and calls Fill to load them,
 * then starts tracking edits. OK goes through accept, which copies the fields back into the data
 * object only when Validate passes; Cancel leaves the object as it was. Execute wraps construction
 * and exec for one call, and InstallCategoryDialog hands that call to the edit controller as its
 * dialog callback.
 */
#include "forms/categories/FrmCategory.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controllers/taskview/TaskImages.h"
#include "model/core/TMServices.h"

namespace orlo {

// `values`, not `data`: QWidget has a member of that name (GCC's -Wshadow).
TFrmCategory::TFrmCategory(TCategoryDataObject& values, TDialogMode mode, ITMUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), data_(values), mode_(mode), prompt_(prompt), eName_(new QLineEdit(this)),
      eImage_(new QComboBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("FrmCategory"));
    setWindowTitle(mode == TDialogMode::Create ? tr("Create Category") : tr("Edit Category"));
    setAccessibleName(windowTitle());

    eName_->setObjectName(QStringLiteral("eName"));
    // New names are capped at 100 characters; Fill may raise this cap for an existing, longer
    // name.
    eName_->setMaxLength(MaxNameLength);
    eName_->setAccessibleName(tr("Name"));
    eImage_->setObjectName(QStringLiteral("eImage"));
    eImage_->setAccessibleName(tr("Image"));
    eImage_->setIconSize(QSize(16, 16));

    auto* nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(eName_);
    auto* imageLabel = new QLabel(tr("&Image:"), this);
    imageLabel->setBuddy(eImage_);
    auto* form = new QFormLayout;
    form->addRow(nameLabel, eName_);
    form->addRow(imageLabel, eImage_);

    // Screen readers get the caption without its mnemonic marker, so "&Cancel" is announced as
    // "Cancel".
    for (QAbstractButton* button : buttons_->buttons())
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    connect(buttons_, &QDialogButtonBox::accepted, this, &TFrmCategory::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TFrmCategory::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    setMinimumWidth(320);

    // Fill runs before the change signals are connected. Its first addItem already makes the
    // combo's index change, and that must not count as a user edit.
    Fill();
    connect(eName_, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    connect(eImage_, &QComboBox::currentIndexChanged, this, [this] { modified_ = true; });
}

void TFrmCategory::Fill()
{
    // One entry per category image, its index as the value, no description.
    for (std::int32_t image = 0; image < CategoryImageCount; ++image) {
        // The item's data is the image index, so findData can map a stored ImageIndex back to its
        // row. The item has an icon and empty text.
        eImage_->addItem(TaskImages::Category(image), QString(), image);
        // Items have no visible text, so each gets an accessible text that counts from 1: image 0
        // is "Image 1".
        eImage_->setItemData(eImage_->count() - 1, tr("Image %1").arg(image + 1), Qt::AccessibleTextRole);
    }
    // Create mode ignores whatever data_ holds and starts from an empty name and the first image.
    if (mode_ == TDialogMode::Create) {
        eName_->clear();
        eImage_->setCurrentIndex(0);
        return;
    }
    // The stored name is a std::string and is read as UTF-8.
    const QString name = QString::fromStdString(data_.Name);
    // A longer name from an older file stays whole unless the user shortens it.
    eName_->setMaxLength(std::max<int>(MaxNameLength, static_cast<int>(name.size())));
    eName_->setText(name);
    const int entry = eImage_->findData(data_.ImageIndex);
    // A stored index with no matching item, such as -1 or one past the last image, makes findData
    // return -1 and selects the first image.
    eImage_->setCurrentIndex(entry >= 0 ? entry : 0);
}

bool TFrmCategory::Validate(bool focus)
{
    // A name of blanks alone would show as an empty row; it counts as empty.
    if (!eName_->text().trimmed().isEmpty())
        return true;
    prompt_.Information("You must fill 'Name'");
    if (focus)
        eName_->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFrmCategory::accept()
{
    // On failure the dialog stays open and data_ keeps its old values.
    if (!Validate(true))
        return;
    // The name is stored as typed, surrounding blanks included; only Validate looks at the trimmed
    // text.
    data_.Name = eName_->text().toStdString();
    data_.ImageIndex = eImage_->currentData().toInt();
    QDialog::accept();
}

bool TFrmCategory::Execute(TCategoryDataObject& data, TDialogMode mode, ITMUserPrompt& prompt, QWidget* parent)
{
    TFrmCategory dialog(data, mode, prompt, parent);
    // The dialog lives on the stack and is destroyed on return; data_ is written only on the
    // Accepted path.
    return dialog.exec() == QDialog::Accepted;
}

void InstallCategoryDialog(TTMCategoryEditController& controller, ITMUserPrompt& prompt)
{
    // The callback keeps a reference to `prompt`, so the prompt must outlive the controller's use
    // of it. The parent is whichever window is active when the dialog opens, and it may be null.
    controller.SetDialog([&prompt](TCategoryDataObject& data, TTMCategoryEditController::TDialogMode mode) {
        return TFrmCategory::Execute(data, mode, prompt, QApplication::activeWindow());
    });
}

} // namespace orlo
