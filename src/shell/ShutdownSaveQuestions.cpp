/*
 * Shows the shutdown save questions as Qt dialogs parented to the widget given at construction. A
 * warning box with three buttons maps the click to a TShutdownSaveChoice, a save dialog asks for a
 * file name, and a critical box shows errors. Run drives these calls, and an empty file name from
 * the dialog counts as cancelled.
 */
#include "shell/ShutdownSaveQuestions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "model/core/TMProduct.h"

namespace orlo {

TShutdownSaveChoice TShutdownSaveQuestions::AskAfterFailedSave(const std::string& reason)
{
    QMessageBox box(QMessageBox::Warning, ProductName,
                    QObject::tr("The database could not be saved:\n%1\n\nTry again, save a copy elsewhere, or discard "
                                "the changes made since the last save?")
                        .arg(QString::fromStdString(reason)),
                    QMessageBox::NoButton, parent_);
    // Retry is also set as the default button, so pressing Enter retries.
    QPushButton* retry = box.addButton(QObject::tr("Retry"), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(QObject::tr("Save Elsewhere..."), QMessageBox::ActionRole);
    QPushButton* discard = box.addButton(QObject::tr("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(retry);
    box.exec();
    // The clicked button is compared by pointer. Any other way the box ends, such as being closed
    // without a click, returns Closed, and Run then decides between asking again and writing the
    // recovery copy.
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == retry)
        return TShutdownSaveChoice::Retry;
    if (clicked == elsewhere)
        return TShutdownSaveChoice::SaveElsewhere;
    if (clicked == discard)
        return TShutdownSaveChoice::Discard;
    return TShutdownSaveChoice::Closed;
}

std::string TShutdownSaveQuestions::AskFileToSaveTo()
{
    // getSaveFileName returns an empty string when the user cancels, and Run treats that as no
    // copy wanted.
    return QFileDialog::getSaveFileName(parent_, QObject::tr("Save the database as"), QString(),
                                        QObject::tr("Orlotask databases (*.otdb);;All files (*)"))
        .toStdString();
}

void TShutdownSaveQuestions::Error(const std::string& text)
{
    QMessageBox::critical(parent_, ProductName, QString::fromStdString(text));
}

} // namespace orlo
